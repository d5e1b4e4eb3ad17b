// The timing of the seek keys (commands 403 and 404), without a timer of its own: each key
// press (and each auto-repeat of a held key) moves the position slider by one percent, and the
// seek happens once, at the first tick of the 200 ms seek timer after the key was let go.
//
// The owner feeds it the seek commands, the real releases of the seek keys (auto-repeat
// releases are not releases) and the loss of the window's focus, and calls Tick from its timer.
// A release that never arrives (the key let go in another window) must not hold the seek back
// for ever: losing the focus counts as letting go.
#pragma once

#include <cstdint>

namespace qv {

class TSeekKeyTracker {
public:
    // A seek key command: the key is held. Returns true when the seek timer must start now (it
    // is not running).
    bool Press();
    void Release();
    void FocusLost() { Release(); }
    // A tick of the seek timer: true when the key is no longer held, the timer is to stop and
    // the pending seek to be done.
    bool Tick();
    bool Running() const { return running_; }
    // Stops everything without a seek (the window closes).
    void Reset();

    // The slider's new percentage for a seek key step, held within 0..100.
    static std::int32_t Step(std::int32_t percent, int delta);

private:
    bool running_ = false;
    bool held_ = false;
};

} // namespace qv
