// Small text rules shared by the tag readers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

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
