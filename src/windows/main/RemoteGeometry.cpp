/*
 * Computes the remote panel's rectangles and bar values from its client size as plain arithmetic,
 * with no widgets involved. RemoteLayout places the top row leftwards from the right border, then
 * lays out the buttons below the title. The bar functions convert between values and pixels:
 * position spans w - 20 pixels from x = 10, volume 100 pixels ending 10 before the right edge.
 */
#include "windows/main/RemoteGeometry.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

std::int32_t Round(double v) {
    return static_cast<std::int32_t>(std::nearbyint(v)); // halves to even
}

// Right and bottom are exclusive edges, so W and H come out as plain differences.
TRect FromEdges(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    return {left, top, right - left, bottom - top};
}

} // namespace

TRemoteLayout RemoteLayout(std::int32_t w, std::int32_t h, std::int32_t border, const TButtonSizes& sizes) {
    TRemoteLayout l;
    l.ControlState = {w - border - 26, border, 22, 22};
    l.PlayList = {l.ControlState.X - 22, border, 22, 22};
    // The width drops to 0 rather than going negative when PlayList.X is under 10.
    l.Title = {border, border, std::max(l.PlayList.X - 10, 0), 22};
    const std::int32_t row = l.Title.Bottom() + 1;
    std::int32_t x = border + 2;
    // Each button follows the last after a one-pixel gap; with default sizes and border 0, they
    // sit at x 2, 33, 64, 95 and 126, so Display starts at 162.
    for (int i = 0; i < 5; ++i) {
        l.Buttons[i] = {x, row, sizes.W[i], sizes.H};
        x += sizes.W[i] + 1;
    }
    l.Display = {x + 5, row, 129, 25};
    l.PositionInput = FromEdges(4, h - 17, w - 4, h - 3);
    l.VolumeInput = FromEdges(w - 116, h - 52, w - 4, h - 38);
    return l;
}

TRect PositionTrack(std::int32_t w, std::int32_t h) {
    return FromEdges(10, h - 15, w - 10, h - 5);
}

std::int32_t PositionThumbX(std::int32_t w, bool opened, std::int32_t seekPercent) {
    // With w = 220 and 50 percent, the centre is 10 + 100 = 110.
    return opened ? 10 + Round((w - 20) / 100.0 * seekPercent) : 10;
}

TRect VolumeTrack(std::int32_t w, std::int32_t h) {
    return FromEdges(w - 110, h - 50, w - 10, h - 40);
}

std::int32_t VolumeThumbX(std::int32_t w, std::int32_t volume) {
    return w - 110 + volume;
}

TRect PositionThumb(std::int32_t, std::int32_t h, std::int32_t x) {
    return FromEdges(x - 6, h - 16, x + 6, h - 4);
}

TRect VolumeThumb(std::int32_t, std::int32_t h, std::int32_t x) {
    return {x - 6, h - 51, 12, 12};
}

TRect ThemedPositionThumb(std::int32_t h, std::int32_t x, std::int32_t cx, std::int32_t cy) {
    return {x - cx / 2, (h - 15) - cy / 2 + 4, cx, cy};
}

TRect ThemedVolumeThumb(std::int32_t h, std::int32_t x, std::int32_t cx, std::int32_t cy) {
    return {x - cx / 2, (h - 50) - cy / 2 + 4, cx, cy};
}

TRect PositionBarStrip(std::int32_t w, std::int32_t h) {
    return {0, h - 20, w, 20};
}

TRect VolumeBarStrip(std::int32_t w, std::int32_t h) {
    return FromEdges(w - 115, h - 55, w, h - 35);
}

std::int32_t PositionPercentAt(std::int32_t w, std::int32_t x) {
    // A track of 0 pixels or fewer would divide by zero or invert, so it yields 0.
    if (w <= 20) return 0;
    // This inverts PositionThumbX: with w = 220 and x = 110, it gives 50.
    return std::clamp(Round((x - 10) / ((w - 20) / 100.0)), 0, 100);
}

std::int32_t VolumeAt(std::int32_t w, std::int32_t x) {
    // With w = 300, x = 190 gives 0 and x = 290 gives 100.
    return std::clamp(x - (w - 110), 0, 100);
}

} // namespace qv
