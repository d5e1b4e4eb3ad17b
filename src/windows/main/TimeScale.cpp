/*
 * Computes tick marks and time labels for a scale of a given width and duration; it returns an
 * empty scale when the width or the label size is not positive.
 */
#include "windows/main/TimeScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qv {
namespace {

// Halves to even, as every rounding of the player.
std::int64_t Round(double v) {
    return static_cast<std::int64_t>(std::nearbyint(v));
}

} // namespace

TTimeScale TimeScaleLayout(std::int32_t y, std::int32_t width, std::int64_t durationMs, std::int32_t labelW,
                           std::int32_t labelH) {
    TTimeScale s;
    if (labelW <= 0 || labelH <= 0 || width <= 0) return s;
    s.TickTop = y + 1;
    s.TickBottom = y + 4;
    // Width 300 gives n = 60, so ticks stand every 5 pixels from 10 to 300.
    const std::int64_t n = Round(width / 5.0);
    for (std::int64_t i = 2; i <= n; ++i)
        s.Ticks.push_back(static_cast<std::int32_t>(5 * i));

    const std::int64_t ms = std::max<std::int64_t>(durationMs, 0);
    // Under an hour the labels count seconds; from an hour on, minutes, so "m:ss" then reads as
    // hours and minutes.
    const std::int64_t length = ms < 3600000 ? ms / 1000 : ms / 60000;
    std::int64_t d = std::max<std::int64_t>(width / (5 * std::int64_t{labelW}), 1);
    // Lengths under 60 units always get four divisions.
    if (length < 60) d = 4;
    const std::int64_t step = Round(static_cast<double>(length) / static_cast<double>(d));
    const std::int64_t spacing = Round(static_cast<double>(width) / static_cast<double>(d));
    for (std::int64_t e = 0; e <= d; ++e) {
        const std::int64_t v = e * step;
        char text[32];
        std::snprintf(text, sizeof text, "%lld:%2.2lld", static_cast<long long>(v / 60),
                      static_cast<long long>(v % 60));
        std::int64_t x = spacing * e;
        // The first label sits at x = 5 and the others are centred on their spots; with width 300,
        // labelW 40 and 600000 ms there is one division, so "10:00" goes to 280, then back to 260
        // to fit.
        if (x > 0)
            x -= labelW / 2;
        else
            x = 5;
        if (x + labelW > width) x = width - labelW;
        s.Labels.push_back({static_cast<std::int32_t>(x), y - labelH, text});
    }
    return s;
}

} // namespace qv
