/*
 * Converts font style bits to and from words, copies fields between TFontDesc and the two
 * paint-style records, and reads and writes those records in a settings-file section. A read goes
 * through ReadFontPart for the four keys both records share, using the font's current values as
 * defaults. It then reads the record's own keys and copies the record back into the font. A write
 * builds the key/value list from FontPart plus the record's extra keys and passes it to
 * ini::WriteStrings in one call. The overloads without a file forward to SettingsFile.
 */
#include "config/TextStyles.h"

#include <utility>
#include <vector>

#include "config/APIIni.h"
#include "config/PluginSettPath.h"
#include "platform/IniFile.h"

namespace qv {
namespace {

// The order of this table fixes the order of words in FontStyleToText's output, for example BOLD
// before ITALIC.
constexpr std::pair<std::uint8_t, std::string_view> kStyleWords[] = {
    {fsBold, "BOLD"}, {fsItalic, "ITALIC"}, {fsUnderline, "UNDER"}, {fsStrikeOut, "STRIKE"}};

TColor ReadColor(const std::string& file, std::string_view section, std::string_view key, TColor dflt) {
    // The default colour goes in as text, so a missing key returns the default's text and parses
    // back to it.
    std::string text = IniStr(section, key, ColorToText(dflt), true, file);
    // Text that TextToColor cannot parse falls back to dflt rather than to black or zero.
    return TextToColor(text).value_or(dflt);
}

// The keys common to both records.
void ReadFontPart(const std::string& file, std::string_view section, const TFontDesc& font, std::string& name,
                  std::int32_t& size, std::uint8_t& style, TColor& color) {
    name = IniStr(section, "FNT_NAME", font.Name, true, file);
    size = IniInt(section, "FNT_SIZE", file, true, font.Size);
    // The style round-trips through words, so a missing key gives back font.Style. Words that do
    // not match exactly are ignored: "bold" in lower case reads as 0.
    style = TextToFontStyle(IniStr(section, "FNT_STYLE", FontStyleToText(font.Style), true, file));
    color = ReadColor(file, section, "FNT_COLOR", font.Color);
}

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries FontPart(std::string_view name, std::int32_t size, std::uint8_t style, TColor color) {
    // The four shared keys come first; each writer appends its own keys after them.
    return {{"FNT_NAME", std::string(name)},
            {"FNT_SIZE", std::to_string(size)},
            {"FNT_STYLE", FontStyleToText(style)},
            {"FNT_COLOR", ColorToText(color)}};
}

} // namespace

std::string FontStyleToText(std::uint8_t bits) {
    std::string out;
    for (const auto& [bit, word] : kStyleWords) {
        if (!(bits & bit)) continue;
        // Every word is at least five characters long, so this test is true only while out is
        // still empty. For bits 5 the result is "BOLD", then "BOLD+UNDER".
        if (out.size() < 2)
            out = word;
        else
            out += "+" + std::string(word);
    }
    return out;
}

std::uint8_t TextToFontStyle(std::string_view text) {
    std::uint8_t bits = 0;
    for (const auto& [bit, word] : kStyleWords)
        if (text.find(word) != std::string_view::npos) bits |= bit;
    return bits;
}

void ApplyTextStyle(const TTextPaintStyle& style, TFontDesc& font) {
    // Aggregate order is Name, Size, Style, Color. BkColor has no place in a font, so it is not
    // copied.
    font = {style.FontName, style.Size, style.Style, style.Color};
}

void ApplyOSDStyle(const TOSDPaintStyle& style, TFontDesc& font) {
    font = {style.FontName, style.Size, style.Style, style.Color};
}

void CaptureTextStyle(const TFontDesc& font, TTextPaintStyle& style) {
    // This is the inverse of ApplyTextStyle. BkColor keeps whatever it held.
    style.FontName = font.Name;
    style.Size = font.Size;
    style.Style = font.Style;
    style.Color = font.Color;
}

void CaptureOSDStyle(const TFontDesc& font, TOSDPaintStyle& style) {
    // SideColor and Flags are left as they were.
    style.FontName = font.Name;
    style.Size = font.Size;
    style.Style = font.Style;
    style.Color = font.Color;
}

void ReadTextStyle(const std::string& file, std::string_view section, TFontDesc& font,
                   TTextPaintStyle& style) {
    ReadFontPart(file, section, font, style.FontName, style.Size, style.Style, style.Color);
    // The font has no background, so the default here is clWindow rather than a value taken from
    // the font.
    style.BkColor = ReadColor(file, section, "BKG_COLOR", clWindow);
    // The font is updated last, so it ends up holding exactly the values just read.
    ApplyTextStyle(style, font);
}

void ReadOSDStyle(const std::string& file, std::string_view section, TFontDesc& font, TOSDPaintStyle& style) {
    ReadFontPart(file, section, font, style.FontName, style.Size, style.Style, style.Color);
    style.SideColor = ReadColor(file, section, "SID_COLOR", clWindow);
    // Flags is cleared before the bits are ORed in, so bits from an earlier value do not survive.
    // Both flags default to set when their keys are absent.
    style.Flags = 0;
    if (IniBool(section, "FNT_SIDE", file, true, true)) style.Flags |= osdSide;
    if (IniBool(section, "FNT_TRANSPARENT", file, true, true)) style.Flags |= osdTransparent;
    ApplyOSDStyle(style, font);
}

void WriteTextStyle(const std::string& file, std::string_view section, const TTextPaintStyle& style) {
    Entries e = FontPart(style.FontName, style.Size, style.Style, style.Color);
    e.emplace_back("BKG_COLOR", ColorToText(style.BkColor));
    ini::WriteStrings(file, section, e);
}

void WriteOSDStyle(const std::string& file, std::string_view section, const TOSDPaintStyle& style) {
    Entries e = FontPart(style.FontName, style.Size, style.Style, style.Color);
    e.emplace_back("SID_COLOR", ColorToText(style.SideColor));
    // The flags are written as "1"/"0", which are read back through IniBool.
    e.emplace_back("FNT_SIDE", (style.Flags & osdSide) ? "1" : "0");
    e.emplace_back("FNT_TRANSPARENT", (style.Flags & osdTransparent) ? "1" : "0");
    ini::WriteStrings(file, section, e);
}

void ReadTextStyle(std::string_view section, TFontDesc& font, TTextPaintStyle& style) {
    // This overload uses the process-wide SettingsFile, not a window's own file.
    ReadTextStyle(SettingsFile, section, font, style);
}

void ReadOSDStyle(std::string_view section, TFontDesc& font, TOSDPaintStyle& style) {
    ReadOSDStyle(SettingsFile, section, font, style);
}

void WriteTextStyle(std::string_view section, const TTextPaintStyle& style) {
    WriteTextStyle(SettingsFile, section, style);
}

void WriteOSDStyle(std::string_view section, const TOSDPaintStyle& style) {
    WriteOSDStyle(SettingsFile, section, style);
}

} // namespace qv
