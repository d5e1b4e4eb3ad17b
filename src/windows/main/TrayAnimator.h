// The tray icon's animation and the texts of its balloon, without widgets.
//
// While the window is hidden in the tray the icon shows the play state: frames 0 to 3 in turn
// every 300 ms while the shown file plays, frames 4 and 5 in turn every second while it is
// paused, frame 6 once it is closed. The animation stops at the first tick that finds nothing
// open (that tick's frame is still shown).
#pragma once

#include <cstdint>
#include <string>

namespace qv {

class TTrayAnimator {
public:
    static constexpr int kPlayingMs = 300;
    static constexpr int kPausedMs = 1000;
    static constexpr int kClosedFrame = 6;

    // SetTrayAnimation(period): nothing while the window is visible; a period of -1 is chosen by
    // the play state (running 300, paused 1000, otherwise the animation stays as it is). True when
    // the animation (re)starts with Period() from frame counter 0.
    bool Set(int period, bool windowVisible, bool running, bool paused);
    void Stop() { running_ = false; }
    // One tick: the frame to show; stop is set when nothing is open (the animation ends).
    int Tick(bool opened, bool& stop);

    int Period() const { return period_; }
    bool Running() const { return running_; }

private:
    int period_ = kPlayingMs;
    int counter_ = 0;
    bool running_ = false;
};

// The balloon's texts as the tray takes them: the text at most 255 characters (a longer one keeps
// 254 and ends in "…"), the title at most 63 (cut). Characters, not bytes: UTF-8 is never cut
// inside a character.
std::string BalloonText(const std::string& text);
std::string BalloonTitle(const std::string& title);

} // namespace qv
