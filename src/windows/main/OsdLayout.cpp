/*
 * Computes the rectangles of the OSD texts, in video coordinates, from their measured sizes.
 */
#include "windows/main/OsdLayout.h"

namespace qv {
namespace {

void Widen(std::int32_t& cx, std::int32_t& cy, bool outline) {
    if (!outline) return;
    // An outline adds 15 to the width and 10 to the height, so 100x20 becomes 115x30.
    cx += 15;
    cy += 10;
}

} // namespace

TRect OsdTimeRect(std::int32_t cx, std::int32_t cy, bool outline, std::int32_t areaH) {
    Widen(cx, cy, outline);
    // Left 10, right cx + 10, bottom 10 above the area's bottom.
    return {10, areaH - cy - 10, cx, cy};
}

TRect OsdEventRect(std::int32_t cx, std::int32_t cy, bool outline, std::int32_t areaW) {
    Widen(cx, cy, outline);
    // Centred by integer halving: an area 640 wide and a text 115 wide give a left edge of 262.
    const std::int32_t left = (areaW - cx) / 2;
    return {left, 10, cx, cy};
}

} // namespace qv
