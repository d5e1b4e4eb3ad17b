// The MPRIS bridge of the main window: commands go through its dispatcher, what plays is read
// from its playback control, state and playlist, and the playback control's signals become the
// bridge's notifications.
//
// What MPRIS shows of the shown file: the title, artist and album from the file's tags (our own
// readers, without the slower media detector), the title else from the file's playlist entry
// and else from its name; the length from the engine, else from the tags' reader. A file opened
// again counts as a new track. Changes of the playlist alone are noticed with the next event of
// the playback control (at the latest its next tick while a file plays).
#pragma once

#include <cstdint>
#include <string>

#include "config/SettingsContext.h"
#include "playlist/VXPlayList.h"
#include "windows/main/CommandDispatcher.h"
#include "windows/main/MprisBridge.h"
#include "windows/main/PlaybackControl.h"
#include "windows/main/PlayerState.h"

namespace qv {

class MprisWindowBridge final : public MprisBridge {
    Q_OBJECT
public:
    MprisWindowBridge(CommandDispatcher& dispatcher, PlaybackControl& playback, TPlayerState& state,
                      TVXList& list, const TSettingsContext& settings, QObject* parent = nullptr);

    bool ExecCommand(std::int32_t code, std::int32_t param, const std::string& fileName = {}) override;
    TMprisStatus Status() const override;
    TMprisTrack Track() const override;
    std::int64_t PositionMs() const override;
    bool SeekTo(std::int64_t ms) override;
    int Volume() const override;
    int EntryCount() const override;
    void Raise() override;
    // Full screen can be asked for while a video is shown (the window's own rule).
    bool CanSetFullScreen() const override;
    bool IsFullScreen() const override;

private:
    void ReadTags(const std::string& name) const;

    CommandDispatcher& dispatcher_;
    PlaybackControl& playback_;
    TPlayerState& state_;
    TVXList& list_;
    const TSettingsContext& settings_;
    int shownCode_ = scClosed;
    // The serial of the shown file, and the file it was given to (a file the start-up opened
    // without a fileOpened signal gets its serial on the first look).
    mutable std::uint64_t serial_ = 0;
    mutable std::string serialFile_;
    // The tags of the file of tagSerial_.
    mutable std::uint64_t tagSerial_ = 0;
    mutable TMprisTrack tags_;
};

} // namespace qv
