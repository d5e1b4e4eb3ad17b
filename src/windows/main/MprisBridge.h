// What the MPRIS service needs of a player: its commands, what it plays and how, and two
// notifications. MprisWindowBridge puts it over the main window's dispatcher, playback control,
// state and playlist; tests hand in a fake.
//
// Contract:
//  - every call runs on the thread of the bridge (the window's thread) and returns when its work
//    is done;
//  - ExecCommand is the dispatcher's: the code and parameter are checked there, the answer is
//    the command's result;
//  - Track().Serial changes whenever another file (or the same file again) became the shown one;
//    0 means nothing is open;
//  - positions and lengths are in milliseconds, the volume is the player's 0..100;
//  - changed() is raised after anything the service shows may have changed (the service compares
//    and reports only real changes, so raising it too often costs little); seeked() after the
//    position jumped (a seek from any source: keys, slider, commands or MPRIS itself).
#pragma once

#include <QObject>
#include <cstdint>
#include <string>

namespace qv {

enum class TMprisStatus : std::uint8_t { Stopped, Playing, Paused };

// The shown file as MPRIS describes it.
struct TMprisTrack {
    std::uint64_t Serial = 0;
    std::string FileName;
    std::string Title;  // never empty while a file is open (the file's name at the least)
    std::string Artist; // empty: not known
    std::string Album;
    std::int64_t LengthMs = 0; // 0: not known
    bool operator==(const TMprisTrack&) const = default;
};

class MprisBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool ExecCommand(std::int32_t code, std::int32_t param, const std::string& fileName = {}) = 0;
    virtual TMprisStatus Status() const = 0;
    virtual TMprisTrack Track() const = 0;
    virtual std::int64_t PositionMs() const = 0;
    // Moves the shown file to ms; false when nothing is open.
    virtual bool SeekTo(std::int64_t ms) = 0;
    virtual int Volume() const = 0;
    // Entries of the playlist (next and previous wrap around it).
    virtual int EntryCount() const = 0;
    virtual void Raise() = 0;
    // Full screen: offered only where the window can go to full screen on request.
    virtual bool CanSetFullScreen() const { return false; }
    virtual bool IsFullScreen() const { return false; }

signals:
    void changed();
    void seeked();
};

} // namespace qv
