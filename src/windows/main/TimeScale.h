// The time scale above the position bar, without widgets: small ticks every 5 pixels and labels
// spread over the width. A file under an hour is labelled in minutes:seconds, a longer one in
// hours:minutes; a file under a minute gets four intervals, a longer one as many as labels of the
// width of "0:00" fit five times over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

struct TTimeScaleLabel {
    std::int32_t X = 0; // the left edge
    std::int32_t Y = 0; // the top
    std::string Text;
    bool operator==(const TTimeScaleLabel&) const = default;
};

struct TTimeScale {
    std::int32_t TickTop = 0, TickBottom = 0; // each tick is a vertical line from top to bottom
    std::vector<std::int32_t> Ticks;          // their x
    std::vector<TTimeScaleLabel> Labels;
};

// The scale over width pixels whose base line is y, for a file of durationMs; labelW and labelH
// are the measured size of "0:00" (nothing at all when it cannot be measured: 0).
TTimeScale TimeScaleLayout(std::int32_t y, std::int32_t width, std::int64_t durationMs, std::int32_t labelW,
                           std::int32_t labelH);

} // namespace qv
