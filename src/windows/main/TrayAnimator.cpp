/*
 * Shortens balloon texts by counting UTF-8 characters, and steps a frame counter whose cycle
 * depends on the period Set chose: 0 to 3 in turn at the playing period, 4 and 5 alternating at
 * the paused one.
 */
#include "windows/main/TrayAnimator.h"

#include <cstdlib>

namespace qv {
namespace {

// The byte offset after the first n characters of UTF-8 text (the whole text when shorter);
// a continuation byte never starts a character.
std::size_t AfterChars(const std::string& text, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t count = 0; i < text.size(); ++i) {
        // Continuation bytes (10xxxxxx) are skipped, so i can stop only where a character starts.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (count++ == n) return i;
    }
    return i;
}

std::string Cut(const std::string& text, std::size_t max, const char* tail, std::size_t tailChars) {
    // A text of at most max characters is kept whole, because AfterChars then runs to the end of
    // the text.
    if (AfterChars(text, max) == text.size()) return text;
    // Keeps max - tailChars characters and appends the tail: 300 characters with max 255 keep 254
    // plus the one-character tail.
    return text.substr(0, AfterChars(text, max - tailChars)) + tail;
}

} // namespace

bool TTrayAnimator::Set(int period, bool windowVisible, bool running, bool paused) {
    if (windowVisible) return false;
    // -1 is resolved from the play state; any other period is taken as given, and the counter
    // restarts at 0.
    if (period == -1) {
        if (running)
            period = kPlayingMs;
        else if (paused)
            period = kPausedMs;
        else
            return false;
    }
    period_ = period;
    counter_ = 0;
    running_ = true;
    return true;
}

int TTrayAnimator::Tick(bool opened, bool& stop) {
    stop = !opened;
    if (stop) running_ = false;
    int frame = -1;
    if (period_ == kPlayingMs) {
        frame = counter_;
        counter_ = counter_ >= 3 ? 0 : counter_ + 1;
    } else if (period_ == kPausedMs) {
        frame = counter_ == 0 ? 4 : 5;
        // abs(counter_ - 1) swaps 0 and 1, so frames 4 and 5 alternate.
        counter_ = std::abs(counter_ - 1);
    }
    return frame;
}

std::string BalloonText(const std::string& text) {
    return Cut(text, 255, "\xE2\x80\xA6", 1);
}

std::string BalloonTitle(const std::string& title) {
    return Cut(title, 63, "", 0);
}

} // namespace qv
