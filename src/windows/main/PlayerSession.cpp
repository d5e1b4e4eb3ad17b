/*
 * Reads the window's settings into the shared player state at creation and loads the default
 * playlist. At command 8 and at destruction it writes back the window rectangle, the tool and view
 * settings and the default playlist. Every write to disk waits for startupCompleted_. Saving or
 * deleting the playlist also needs defaultListProtected_ to be clear; LoadDefaultPlaylist sets it
 * when a non-empty file failed to load. The window, layout, pane, playback and host pointers are
 * set after construction and may be null: each use checks them and falls back to the state or
 * skips the step.
 */
#include "windows/main/PlayerSession.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/FileSys.h"
#include "playlist/PlaylistFiles.h"
#include "windows/main/SettingsGroups.h"

namespace qv {
namespace {

// A stored value outside tmNone..tmTagEditor falls back to the TOOLS_DEF key's own default instead
// of being truncated into the uint8_t.
std::uint8_t ToolModeSetting(std::int32_t value) {
    return value >= tmNone && value <= tmTagEditor ? static_cast<std::uint8_t>(value)
                                                   : static_cast<std::uint8_t>(keys::TOOLS_DEF.IntDefault);
}

} // namespace

void PlayerSession::Create() {
    // The restart state is reset before any setting is read; RestartItem -1 means no item to
    // restart with.
    state_.RestartItem = -1;
    state_.RestartPosition = 0;
    state_.StreamCount = 0;
    state_.ListerViewOnClose = 0;
    state_.Slot = 0;
    state_.SeekPercent = 0;
    state_.DefaultToolMode = ToolModeSetting(settings_.ReadInt(keys::TOOLS_DEF));
    // The width already in the state (313 from its initialiser unless changed) is the fallback
    // when TOOLS_SZ_W is absent.
    state_.ToolsWidth = settings_.ReadInt(keys::TOOLS_SZ_W, state_.ToolsWidth);
    // A stored 150 reads as 100 and -5 as 0, so the shared volume always stays a percentage.
    settings_.Values.Volume = std::clamp(settings_.ReadInt(keys::VOLUME), 0, 100);
    // Without a host, no launcher is assumed.
    const bool launcher = host_ && host_->LauncherPresent();
    ReadSettingsGroups(settings_, kCreateGroupsFirst, state_, launcher);
    state_.LongCaption = settings_.ReadBool(keys::LONGCAP);
    state_.CloseOnViewChange = settings_.ReadBool(keys::VIEWCHANGE);
    state_.ExpandTree = settings_.ReadBool(keys::EXPANDIT);
    state_.ReadOnlyList = settings_.ReadBool(keys::READONLY);
    ReadSettingsGroups(settings_, kCreateGroupsSecond, state_, launcher);
    state_.ListEndAction = settings_.ReadInt(keys::LISTCOMPLEET);
    state_.ShowOnVideo = settings_.ReadBool(keys::SHOWONVIDEO);
}

bool PlayerSession::LoadDefaultPlaylist() {
    const std::string& file = settings_.Paths.DefaultPlaylistFile;
    // No setting or no file means nothing to load and nothing to protect.
    if (file.empty() || !FileExists(file)) return false;
    bool loaded = false;
    try {
        loaded = list_.LoadFromFile(file);
    } catch (const PlaylistError&) {
        // A playlist read error counts as a failed load and does not reach the caller.
        loaded = false;
    }
    // A file that is there but gave nothing (unreadable, or every listed file missing for now,
    // e.g. on a drive that is not mounted) is the user's list all the same: keep it.
    std::error_code ec;
    // Only a non-empty file is protected: an empty file, or a size query that fails and sets ec,
    // leaves the flag clear, so such a file may still be replaced or deleted at close.
    if (!loaded && std::filesystem::file_size(file, ec) > 0 && !ec) defaultListProtected_ = true;
    return loaded;
}

bool PlayerSession::FullScreen() const {
    // An attached layout decides; otherwise the vfFullScreen bit of the state does.
    return layout_ ? layout_->IsFullScreen() : state_.FullScreen();
}

bool PlayerSession::WriteWindowRect(bool requireNormal) {
    if (!window_ || FullScreen()) return false;
    if (host_ && host_->Mode() == THostMode::QuickView) return false;
    if (requireNormal && !window_->NormalOnScreen()) return false;
    const auto rect = window_->WindowRect();
    // When the window gives no rectangle nothing is written, so the four keys are never partly
    // updated.
    if (!rect) return false;
    settings_.WriteInt(keys::INT_SZ_X, rect->X);
    settings_.WriteInt(keys::INT_SZ_Y, rect->Y);
    settings_.WriteInt(keys::INT_SZ_W, rect->W);
    settings_.WriteInt(keys::INT_SZ_H, rect->H);
    return true;
}

void PlayerSession::SaveDefaultPlaylist() {
    const std::string& file = settings_.Paths.DefaultPlaylistFile;
    if (file.empty()) return;
    // The parent directory is created first so that a save into a settings folder that does not
    // exist yet can succeed.
    CreateDirs(ParentDir(file));
    try {
        WritePlaylistFile(file, pfCRV, list_.Items());
    } catch (const PlaylistError&) {
        // The earlier file stays as it was; there is nobody to tell while the window goes.
    }
}

void PlayerSession::DeleteDefaultPlaylist() {
    const std::string& file = settings_.Paths.DefaultPlaylistFile;
    // The result of std::remove is ignored: a file that cannot be removed simply stays.
    if (!file.empty() && FileExists(file)) std::remove(file.c_str());
}

bool PlayerSession::RecordRestart() {
    const int current = list_.CurrentIndex;
    // The pane's selection wins. Without a pane, the list's current index is used only inside
    // 0..Count()-1: for example, current 5 in a 3-entry list records -1.
    state_.RestartItem = pane_ ? pane_->SelectedIndex() : (current >= 0 && current < list_.Count() ? current : -1);
    state_.RestartPosition = playback_ ? playback_->Position() : 0;
    // Before start-up completes only the in-memory restart state is set; nothing goes to disk.
    if (!startupCompleted_) return true;
    // The tools width is written only together with a rectangle that was written, and only when
    // positive.
    if (WriteWindowRect(false) && state_.ToolsWidth >= 1)
        settings_.WriteInt(keys::TOOLS_SZ_W, state_.ToolsWidth);
    // An empty list is not saved here, so an existing default playlist stays as it was.
    if (list_.Count() >= 1 && MayWriteDefaultPlaylist()) SaveDefaultPlaylist();
    return true;
}

void PlayerSession::Destroy() {
    const bool standalone = host_ && host_->Mode() == THostMode::Standalone;
    // A standalone player never restarts on the host's exit, whatever the setting said.
    state_.RestartOnHostExit = state_.RestartOnHostExit && !standalone;
    // The file is kept only when there is something to restore. For example, 4 entries with
    // LSTLOAD on are saved, while an empty list, or neither option set, deletes the file.
    if (MayWriteDefaultPlaylist()) {
        if (list_.Count() > 0 && (state_.RestartOnHostExit || state_.HasListOption(loLstLoad)))
            SaveDefaultPlaylist();
        else
            DeleteDefaultPlaylist();
    }
    if (startupCompleted_) {
        // requireNormal: a minimised or maximised window leaves the last normal rectangle in the
        // settings.
        WriteWindowRect(true);
        if (state_.ToolsWidth > 0) settings_.WriteInt(keys::TOOLS_SZ_W, state_.ToolsWidth);
        settings_.WriteInt(keys::TOOLS_DEF, state_.DefaultToolMode);
        settings_.WriteBool(keys::VIEWMODE_REM, state_.RemoteWanted());
        settings_.WriteBool(keys::VIEWMODE_TOL, state_.ToolsWanted());
        settings_.WriteBool(keys::READONLY, state_.ReadOnlyList);
        settings_.WriteBool(keys::SHOWONVIDEO, state_.ShowOnVideo);
        settings_.WriteInt(keys::ARATIO, settings_.Values.AspectMode);
        settings_.WriteBool(keys::EXPANDIT, state_.ExpandTree);
        settings_.WriteInt(keys::VOLUME, settings_.Values.Volume);
    }
    if (host_) {
        host_->ClearPlayerWnd();
        // The viewer is released only after a completed start-up, in the mode ListerViewOnClose
        // names.
        if (startupCompleted_) host_->ReleaseLister(state_.ListerViewOnClose);
    }
}

} // namespace qv
