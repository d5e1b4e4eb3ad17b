// Where the on-screen display draws over the video, without widgets. The time (kind 0) stands in
// the bottom-left corner, 10 pixels in; an event text (kind 1: "Play", "Pause", "Stop", the
// volume) stands centred at the top of the picture, 10 pixels down, and goes after 2 s. An
// outlined text takes 15 pixels more width and 10 more height than its measured size.
#pragma once

#include <cstdint>

#include "windows/main/RemoteGeometry.h"

namespace qv {

enum TOsdKind : int { okTime = 0, okEvent = 1, okInfo = 2 };

// How long an event text stays.
inline constexpr int kOsdEventMs = 2000;

// The rectangle of a text of measured size cx x cy over an area of areaW x areaH (the video's).
TRect OsdTimeRect(std::int32_t cx, std::int32_t cy, bool outline, std::int32_t areaH);
TRect OsdEventRect(std::int32_t cx, std::int32_t cy, bool outline, std::int32_t areaW);

} // namespace qv
