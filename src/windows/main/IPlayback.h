// The playback concern as the command dispatcher and the file commands see it. PlaybackControl
// implements it; tests use fakes.
//
// Contract: every call runs on the window's thread and returns when its work is done (fades are
// synchronous), except the fades that follow an open: PlayFile answers once the file opened, and
// the new file fades in (the old one out) right afterwards from the event loop. Without an engine (the window is still being built) the queries answer "nothing
// open" and the operations do nothing, except where a result says otherwise. Parameters arrive
// already checked by the dispatcher against the command table; the implementation still guards
// its own arrays.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

class IPlayback {
public:
    virtual ~IPlayback() = default;

    virtual bool HasEngine() const = 0;
    virtual bool IsOpened() const = 0;  // the shown slot holds a file
    virtual bool IsPlaying() const = 0; // the shown slot runs
    virtual std::int32_t Position() const = 0; // ms in the shown slot, 0 when nothing is open

    // Opens a file and makes it the shown file (cross-fading from a playing one once the call
    // returned); false when the file does not exist or does not open, and the playing file is
    // then unchanged.
    virtual bool PlayFile(const std::string& name) = 0;
    // Plays a playlist entry; on success it becomes the current entry and the selected line.
    virtual bool PlayListItem(int index) = 0;
    // Plays the first entry that opens; when none does, asks whether to go on (the answer).
    virtual bool PlayFirstPlayable() = 0;

    virtual void PlayOrResume() = 0;            // 301
    virtual void Pause() = 0;                   // 302
    virtual void Stop() = 0;                    // 303
    virtual void PlayNeighbour(bool next) = 0;  // 351, 352
    // 400: the master volume changes by delta (any value; held within 0..100). False without an
    // engine, and nothing changes then.
    virtual bool ChangeVolume(std::int64_t delta) = 0;
    virtual void SeekKey(int delta) = 0;        // 403 (+1), 404 (-1)
    // 405: toggles the mute of audio stream n (from 1); false when the file has no such stream.
    virtual bool ToggleMute(int n) = 0;
    virtual void SetAspectMode(int mode) = 0;   // 410, mode 0..2
    virtual void SeekToPercent(int percent) = 0; // 501, percent 0..100
};

} // namespace qv
