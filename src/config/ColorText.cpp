/*
 * Converts colours to and from the settings file's text form. ColorToText tries the name table,
 * then the clDefault name, and otherwise writes "$" with eight hexadecimal digits; TextToColor
 * trims the text, tries the same names with ASCII case ignored, then takes an optional sign and a
 * "$", "0x" or decimal number. Text written by ColorToText reads back to the same value.
 */
#include "config/ColorText.h"

#include <array>
#include <cstdio>

#include "platform/TextCodec.h"

namespace qv {
namespace {

struct NamedColor {
    std::string_view name;
    TColor value;
};

// Searched in order by both directions; the first entry with a matching value or name wins.
constexpr std::array<NamedColor, 48> kNames = {{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clScrollBar", 0x80000000},
    {"clBackground", 0x80000001},
    {"clActiveCaption", 0x80000002},
    {"clInactiveCaption", 0x80000003},
    {"clMenu", 0x80000004},
    {"clWindow", 0x80000005},
    {"clWindowFrame", 0x80000006},
    {"clMenuText", 0x80000007},
    {"clWindowText", 0x80000008},
    {"clCaptionText", 0x80000009},
    {"clActiveBorder", 0x8000000A},
    {"clInactiveBorder", 0x8000000B},
    {"clAppWorkSpace", 0x8000000C},
    {"clHighlight", 0x8000000D},
    {"clHighlightText", 0x8000000E},
    {"clBtnFace", 0x8000000F},
    {"clBtnShadow", 0x80000010},
    {"clGrayText", 0x80000011},
    {"clBtnText", 0x80000012},
    {"clInactiveCaptionText", 0x80000013},
    {"clBtnHighlight", 0x80000014},
    {"cl3DDkShadow", 0x80000015},
    {"cl3DLight", 0x80000016},
    {"clInfoText", 0x80000017},
    {"clInfoBk", 0x80000018},
    {"clGradientActiveCaption", 0x8000001B},
    {"clGradientInactiveCaption", 0x8000001C},
    {"clNone", 0x1FFFFFFF},
}};
constexpr NamedColor kDefaultName = {"clDefault", 0x20000000};

// Bare digits only; nullopt for empty text, any other character or a value above 32 bits. The
// 64-bit sum is checked after every digit, and the largest it reaches before a check, 0xFFFFFFFF *
// 16 + 15, still fits, so the check cannot be passed by a wrap.
std::optional<std::uint64_t> ParseDigits(std::string_view s, unsigned base) {
    if (s.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : s) {
        unsigned d;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else
            return std::nullopt;
        v = v * base + d;
        if (v > 0xFFFFFFFFull) return std::nullopt;
    }
    return v;
}

} // namespace

std::string ColorToText(TColor color) {
    for (const NamedColor& n : kNames)
        if (n.value == color) return std::string(n.name);
    if (color == kDefaultName.value) return std::string(kDefaultName.name);
    char buf[16];
    // For example 0x123456 gives "$00123456".
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(color));
    return buf;
}

std::optional<TColor> TextToColor(std::string_view text) {
    text = Trim(text);
    for (const NamedColor& n : kNames)
        if (AsciiIEquals(n.name, text)) return n.value;
    if (AsciiIEquals(kDefaultName.name, text)) return kDefaultName.value;
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::optional<std::uint64_t> v;
    if (!text.empty() && text.front() == '$')
        v = ParseDigits(text.substr(1), 16);
    else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        v = ParseDigits(text.substr(2), 16);
    else
        v = ParseDigits(text, 10);
    if (!v) return std::nullopt;
    // ParseDigits keeps the value within 32 bits, so the cast loses nothing; a minus sign then
    // wraps modulo 2^32, "-1" and "-$1" both giving 0xFFFFFFFF.
    std::uint32_t u = static_cast<std::uint32_t>(*v);
    return negative ? 0u - u : u;
}

} // namespace qv
