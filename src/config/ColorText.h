// Colour texts of the settings file: the name of a named or system colour ("clRed",
// "clBtnFace"), or "$" and eight upper-case hexadecimal digits. Colours are 32-bit values in
// the 00BBGGRR layout; system colours are 0x80000000 plus the system-colour index.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000, clRed = 0x0000FF, clWhite = 0xFFFFFF;
inline constexpr TColor clWindow = 0x80000005, clWindowText = 0x80000008, clBtnFace = 0x8000000F;
inline constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;

std::string ColorToText(TColor color);
// Names (letter case ignored), "$hex", "0xhex" and decimal integers; nullopt for anything else.
std::optional<TColor> TextToColor(std::string_view text);

} // namespace qv
