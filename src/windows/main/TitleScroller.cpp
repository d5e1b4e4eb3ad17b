/*
 * Moves the title one pixel left per tick and wraps it to the panel's right edge; pause_ tracks
 * the phase: -1 on the first pass, 0 while scrolling, 1 and up while resting.
 */
#include "windows/main/TitleScroller.h"

namespace qv {

void TTitleScroller::SetText(std::int32_t textWidth, std::int32_t panelWidth) {
    width_ = textWidth;
    panel_ = panelWidth;
    x_ = panelWidth;
    pause_ = -1;
}

bool TTitleScroller::Tick() {
    bool moved = false;
    if (pause_ > 0) {
        ++pause_;
    } else {
        --x_;
        moved = true;
        if (Narrow()) {
            // From -1 this only ends the first pass (pause_ becomes 0); from 0 it starts a rest.
            if (x_ == kRestX) ++pause_;
            if (x_ < 0) x_ = panel_;
        } else if (x_ < -width_) {
            x_ = panel_;
        }
    }
    // A rest ends after 40 increments: 1 grows to 41, which resets to 0.
    if (pause_ > kRestTicks) pause_ = 0;
    return moved;
}

std::vector<std::int32_t> TTitleScroller::DrawPositions() const {
    std::vector<std::int32_t> at{x_};
    // The copy one panel width to the left is drawn only while scrolling and while x_ is still
    // left of the panel's right edge.
    if (Narrow() && pause_ == 0 && x_ - panel_ < 0) at.push_back(x_ - panel_);
    return at;
}

} // namespace qv
