// Small text rules shared by the tag readers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/TextCodec.h"

namespace qv {

// A text field that its format calls ISO-8859-1 (ID3v1, Lyrics3, ID3v2 encoding 0). Many
// writers store UTF-8 there instead, so valid UTF-8 is kept (a sequence cut off by the end of
// a fixed-width field is dropped); anything else is read as ISO-8859-1.
inline std::string Latin1TagText(std::string_view raw) {
    if (IsValidUtf8(raw)) return std::string(raw);
    std::size_t lead = raw.size();
    while (lead > 0 && raw.size() - lead < 3 && (static_cast<unsigned char>(raw[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead > 0 && static_cast<unsigned char>(raw[lead - 1]) >= 0xC0) {
        const std::string_view whole = raw.substr(0, lead - 1);
        if (IsValidUtf8(whole)) return std::string(whole);
    }
    return Latin1ToUtf8(raw);
}

// Characters of code 32 or less (spaces, control characters, the zero fill of tag fields)
// removed at both ends, or at the right end only. Safe on UTF-8: such bytes are never part of
// a multi-byte sequence.
inline std::string_view TrimControl(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32)
        s.remove_suffix(1);
    return s;
}
inline std::string_view TrimControlRight(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32)
        s.remove_suffix(1);
    return s;
}

// The text up to its first zero byte.
inline std::string_view UpToNul(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

// A whole text of decimal digits (an optional sign in front) as a number; nullopt when it is
// anything else or does not fit in 32 bits.
inline std::optional<std::int64_t> DecimalNumber(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s.size() > 10) return std::nullopt;
    std::int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > 0x7FFFFFFF) return std::nullopt;
    return negative ? -v : v;
}

} // namespace qv
