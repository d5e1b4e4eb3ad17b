// Small number and text helpers shared by the format readers.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace qv {

// Nearest integer, halves to even (the rounding of every derived figure), clamped to the 32-bit
// range so that a hostile header cannot make the conversion undefined; NaN gives 0.
inline std::int32_t RoundToInt32(double v) {
    if (std::isnan(v)) return 0;
    double r = std::nearbyint(v);
    if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

// A whole text as a signed decimal number that fits 32 bits, or 0 ("3" gives 3, "3a", "" and
// "99999999999" give 0).
inline std::int32_t DecimalOrZero(std::string_view s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return 0;
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return 0;
        v = v * 10 + (s[i] - '0');
        if (v > 2147483648LL) return 0;
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<std::int32_t>(v);
}

} // namespace qv
