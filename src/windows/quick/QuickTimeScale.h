// The time scale the quick view draws above its position bar: small ticks every 5 pixels and a
// few labels in minutes:seconds (hours:minutes for files of an hour or more). Pure geometry, so
// that the layout is decided and tested without a painter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

struct TTimeScaleLabel {
    int x = 0, y = 0; // top-left corner of the text
    std::string text;
    bool operator==(const TTimeScaleLabel&) const = default;
};

struct TTimeScale {
    int tickTop = 0, tickBottom = 0; // each tick is a vertical line from tickTop to tickBottom
    std::vector<int> ticks;          // their x
    std::vector<TTimeScaleLabel> labels;
};

// The scale over width pixels whose base line is y, for a file of durationMs, with the text
// "0:00" measuring labelWidth x labelHeight in the painter's font. A font that measures nothing
// (labelWidth 0) gives no scale at all: the label spacing is counted in label widths.
TTimeScale TimeScaleLayout(int y, int width, std::int64_t durationMs, int labelWidth, int labelHeight);

} // namespace qv
