// The title line's scroll (InfoTimer, every 30 ms), without widgets: where the title's picture
// stands on the title panel and when it rests.
//
// A title narrower than the panel comes in from the right edge, passes x = 15 once without
// stopping, and from then on circles round (drawn a second time one panel width to the left, so
// that it leaves on the left as it comes in on the right) and rests 40 ticks (1.2 s) each time
// its start reaches x = 15. A title at least as wide as the panel runs through once and starts
// again at the right edge, without rests. (A title exactly as wide as the panel runs through as a
// wide one: as a narrow one it would never come back.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

class TTitleScroller {
public:
    // The scroll runs for texts longer than this many characters (it is never started for a
    // shorter one, but a running scroll keeps going for the shorter texts set later).
    static constexpr int kMinScrollChars = 5;
    static constexpr int kTickMs = 30;
    static constexpr int kRestTicks = 40;
    static constexpr int kRestX = 15;
    static bool StartsFor(std::size_t chars) { return chars > kMinScrollChars; }

    // A new title of textWidth pixels on a panel panelWidth wide: it starts at the right edge
    // with a first pass.
    void SetText(std::int32_t textWidth, std::int32_t panelWidth);
    // The panel's width changed (the title keeps its place).
    void SetPanelWidth(std::int32_t panelWidth) { panel_ = panelWidth; }
    // One tick; true when the title moved (the panel is painted again).
    bool Tick();

    // Where the title's picture is drawn (once, or twice while a narrow title circles round).
    std::vector<std::int32_t> DrawPositions() const;

    std::int32_t X() const { return x_; }
    std::int32_t Pause() const { return pause_; }
    bool Narrow() const { return width_ < panel_; }

private:
    std::int32_t width_ = 0;
    std::int32_t panel_ = 0;
    std::int32_t x_ = 0;
    std::int32_t pause_ = -1; // -1 first pass, 0 scrolling, 1..40 resting
};

} // namespace qv
