// The commands that bring files into the player and write its playlist out: open a file or a
// playlist (11), save the playlist (13) or save it under a new name (14), play a file handed
// over by another process or by the start-up (500) and load a handed-over playlist (502).
//
// The hand-over of a file changes the playlist only when the file opened (the playlist keeps
// what it had otherwise), and leaves the list alone while the playlist pane runs a long
// operation on it. A playlist that cannot be read is answered with the "Playlist empty" /
// "Restore previos playlist?" question (Yes restores the list as it was and replies 1, No keeps
// the failed result and replies 1, Cancel restores and replies 0). A failed save is reported
// and leaves the playlist marked as modified, its save button enabled.
#pragma once

#include <string>

#include "config/SettingsContext.h"
#include "playlist/VXPlayList.h"
#include "windows/main/IFileCommands.h"
#include "windows/main/IPlayback.h"
#include "windows/main/IPlayerDialogs.h"
#include "windows/main/IPlayerWindow.h"
#include "windows/main/IPlaylistPane.h"
#include "windows/main/PlayerState.h"

namespace qv {

class FileCommands final : public IFileCommands {
public:
    FileCommands(TPlayerState& state, TVXList& list, IPlayback& playback, TSettingsContext& settings)
        : state_(state), list_(list), playback_(playback), settings_(settings) {}

    void SetPlaylistPane(IPlaylistPane* pane) { pane_ = pane; }
    void SetDialogs(IPlayerDialogs* dialogs) { dialogs_ = dialogs; }
    void SetWindow(IPlayerWindow* window) { window_ = window; }

    bool Open() override;
    bool SaveList(bool askName) override;
    bool PlayHandedFile(const std::string& fileName) override;
    bool LoadHandedPlaylist(const std::string& fileName) override;

private:
    bool ListBusy() const { return pane_ && pane_->Busy(); }
    // LastDir := the chosen file's folder; the dialog's filter index is kept for the next time.
    void RememberChoice(const TFileChoice& choice);

    TPlayerState& state_;
    TVXList& list_;
    IPlayback& playback_;
    TSettingsContext& settings_;
    IPlaylistPane* pane_ = nullptr;
    IPlayerDialogs* dialogs_ = nullptr;
    IPlayerWindow* window_ = nullptr;
};

} // namespace qv
