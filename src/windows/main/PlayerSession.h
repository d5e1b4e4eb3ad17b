// What the main window keeps between runs: the settings it reads when it is created, the
// default playlist it loads at start-up and saves (or deletes) when it closes, the window
// state it writes when it closes, and the restart state of command 8.
//
// The default playlist is never lost to a bad start:
//  - nothing is saved, deleted or written back before the start-up completed (a window that
//    failed to start leaves every file as it found it);
//  - a default playlist that exists but could not be read at this start (an unreadable file,
//    or one that gave no entry) is never replaced nor deleted by this window;
//  - a failed save leaves the earlier file as it was (playlist files are replaced atomically).
#pragma once

#include <cstdint>

#include "config/SettingsContext.h"
#include "playlist/VXPlayList.h"
#include "windows/main/ILayout.h"
#include "windows/main/IPlayback.h"
#include "windows/main/IPlayerHost.h"
#include "windows/main/IPlayerWindow.h"
#include "windows/main/IPlaylistPane.h"
#include "windows/main/ISessionCommands.h"
#include "windows/main/PlayerState.h"

namespace qv {

class PlayerSession final : public ISessionCommands {
public:
    // settings: the window's settings; their file takes what the window keeps.
    PlayerSession(TPlayerState& state, TVXList& list, TSettingsContext& settings)
        : state_(state), list_(list), settings_(settings) {}

    void SetPlayback(IPlayback* playback) { playback_ = playback; }
    void SetPlaylistPane(IPlaylistPane* pane) { pane_ = pane; }
    void SetLayout(ILayout* layout) { layout_ = layout; }
    void SetWindow(IPlayerWindow* window) { window_ = window; }
    void SetHost(IPlayerHost* host) { host_ = host; }

    // The window is being created: the restart state, the tools pane, the volume, the check
    // marks, the end-of-list action and the settings groups the window reads then (the widget
    // side applies kCreateGroupsFirst and kCreateGroupsSecond afterwards).
    void Create();

    // Loads the default playlist (the start-up calls it when LSTLOAD is on, and always for a
    // restore). True when the list holds entries afterwards.
    bool LoadDefaultPlaylist();
    // The start-up completed: from now on the window's state is written when it closes.
    void StartupCompleted() { startupCompleted_ = true; }
    bool DefaultPlaylistProtected() const { return defaultListProtected_; }

    // Command 8: the restart state, the window's rectangle and the default playlist.
    bool RecordRestart() override;

    // The window is destroyed: the default playlist and every window setting it keeps, the
    // host's record cleared, the viewer given back.
    void Destroy();

private:
    bool FullScreen() const;
    // INT_SZ_X/Y/W/H from a window that is not in full screen nor a quick view (and, when
    // requireNormal, shown and neither minimised nor maximised); true when written.
    bool WriteWindowRect(bool requireNormal);
    bool MayWriteDefaultPlaylist() const { return startupCompleted_ && !defaultListProtected_; }
    void SaveDefaultPlaylist();
    void DeleteDefaultPlaylist();

    TPlayerState& state_;
    TVXList& list_;
    TSettingsContext& settings_;
    IPlayback* playback_ = nullptr;
    IPlaylistPane* pane_ = nullptr;
    ILayout* layout_ = nullptr;
    IPlayerWindow* window_ = nullptr;
    IPlayerHost* host_ = nullptr;
    bool startupCompleted_ = false;
    bool defaultListProtected_ = false;
};

} // namespace qv
