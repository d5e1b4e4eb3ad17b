// The font styles windows keep in the settings file: a plain font description (the windows map
// it to their toolkit's font), the text-style and on-screen-display-style records, and their
// sections.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/ColorText.h"

namespace qv {

// Font style bits.
enum : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFontDesc {
    std::string Name = "Sans Serif";
    std::int32_t Size = 9; // points
    std::uint8_t Style = 0;
    TColor Color = clWindowText;
};

struct TTextPaintStyle {
    std::string FontName;
    std::int32_t Size = 0;
    std::uint8_t Style = 0;
    TColor Color = 0;
    TColor BkColor = 0;
};

// OSD flags.
enum : std::uint8_t { osdSide = 1, osdTransparent = 2 };

struct TOSDPaintStyle {
    std::string FontName;
    std::int32_t Size = 0;
    std::uint8_t Style = 0;
    TColor Color = 0;
    TColor SideColor = 0; // the outline's colour
    std::uint8_t Flags = 0;
};

// "BOLD+ITALIC+UNDER+STRIKE" for the bits that are set, in that order; "" for a plain font.
std::string FontStyleToText(std::uint8_t bits);
// Every bit whose word occurs in the text (letter case significant).
std::uint8_t TextToFontStyle(std::string_view text);

void ApplyTextStyle(const TTextPaintStyle& style, TFontDesc& font);
void ApplyOSDStyle(const TOSDPaintStyle& style, TFontDesc& font);
void CaptureTextStyle(const TFontDesc& font, TTextPaintStyle& style);
void CaptureOSDStyle(const TFontDesc& font, TOSDPaintStyle& style);

// Read a style from a section of the settings file `file` with the font's current values as
// defaults, then apply it to the font. A colour text that is not a colour keeps the default.
void ReadTextStyle(const std::string& file, std::string_view section, TFontDesc& font,
                   TTextPaintStyle& style);
void ReadOSDStyle(const std::string& file, std::string_view section, TFontDesc& font, TOSDPaintStyle& style);
void WriteTextStyle(const std::string& file, std::string_view section, const TTextPaintStyle& style);
void WriteOSDStyle(const std::string& file, std::string_view section, const TOSDPaintStyle& style);
// The same on the process's settings file (windows use their context's: SettingsContext.h).
void ReadTextStyle(std::string_view section, TFontDesc& font, TTextPaintStyle& style);
void ReadOSDStyle(std::string_view section, TFontDesc& font, TOSDPaintStyle& style);
void WriteTextStyle(std::string_view section, const TTextPaintStyle& style);
void WriteOSDStyle(std::string_view section, const TOSDPaintStyle& style);

} // namespace qv
