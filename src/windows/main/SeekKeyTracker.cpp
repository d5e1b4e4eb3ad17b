/*
 * Two flags drive the seek keys: Press marks the key held and signals a start only when idle, Tick
 * ends the run once the key is released, and Reset clears both.
 */
#include "windows/main/SeekKeyTracker.h"

#include <algorithm>

namespace qv {

bool TSeekKeyTracker::Press() {
    held_ = true;
    if (running_) return false;
    running_ = true;
    return true;
}

void TSeekKeyTracker::Release() {
    held_ = false;
}

bool TSeekKeyTracker::Tick() {
    if (!running_ || held_) return false;
    running_ = false;
    return true;
}

void TSeekKeyTracker::Reset() {
    running_ = false;
    held_ = false;
}

std::int32_t TSeekKeyTracker::Step(std::int32_t percent, int delta) {
    // The sum is widened to 64 bits before clamping, so it cannot overflow; for example 99 + 5
    // gives 100.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{percent} + delta, 0, 100));
}

} // namespace qv
