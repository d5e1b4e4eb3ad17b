#include "windows/quick/QuickTimeScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qv {
namespace {

// Nearest integer, halves to even (the rounding of every such value of the player).
std::int64_t RoundEven(double v) {
    return static_cast<std::int64_t>(std::nearbyint(v));
}

} // namespace

TTimeScale TimeScaleLayout(int y, int width, std::int64_t durationMs, int labelWidth, int labelHeight) {
    TTimeScale scale;
    if (labelWidth <= 0 || width <= 0) return scale;
    scale.tickTop = y + 1;
    scale.tickBottom = y + 4;
    const std::int64_t n = RoundEven(width / 5.0);
    for (std::int64_t i = 2; i <= n; ++i)
        scale.ticks.push_back(static_cast<int>(5 * i));

    // The scale counts seconds for a file under an hour, minutes for a longer one: the labels
    // read minutes:seconds or hours:minutes.
    const std::int64_t duration = std::max<std::int64_t>(0, durationMs);
    const std::int64_t length = duration < 3600000 ? duration / 1000 : duration / 60000;
    int intervals = std::max(1, width / (5 * labelWidth));
    if (length < 60) intervals = 4;
    const std::int64_t step = RoundEven(static_cast<double>(length) / intervals);
    const std::int64_t spacing = RoundEven(static_cast<double>(width) / intervals);
    for (int e = 0; e <= intervals; ++e) {
        const std::int64_t value = e * step;
        char text[48];
        std::snprintf(text, sizeof text, "%lld:%2.2lld", static_cast<long long>(value / 60),
                      static_cast<long long>(value % 60));
        std::int64_t x = spacing * e;
        if (x > 0) x -= labelWidth / 2;
        if (x == 0) x = 5;
        if (x + labelWidth > width) x = width - labelWidth;
        scale.labels.push_back({static_cast<int>(x), y - labelHeight, text});
    }
    return scale;
}

} // namespace qv
