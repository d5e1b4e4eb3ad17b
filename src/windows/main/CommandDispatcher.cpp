/*
 * Checks and routes the main window's commands. ExecCommand looks up the code's definition and
 * refuses the command while the window is closing, when the parameter lies outside the code's
 * range, when a guarded command meets a running modal dialog or a busy playlist, or when a
 * required file name is empty. Route then calls the matching interface in c_; any of these may be
 * null, which makes the command fail. Several codes run again through ExecCommand under another
 * code so that they pass the same checks. state_ is shared with the window, and its Closing flag,
 * set by CloseWindow, ends all command handling.
 */
#include "windows/main/CommandDispatcher.h"

#include "windows/main/CommandTable.h"
#include "windows/main/ToolModeRules.h"

namespace qv {

bool CommandDispatcher::ExecCommand(std::int32_t code, std::int32_t param, const std::string& fileName) {
    // Closing is also checked for commands that Route re-enters, so nothing runs after
    // CloseWindow.
    if (state_.Closing) return false;
    const TCommandDef* def = FindCommand(code);
    if (!def) return false;
    // Both bounds are inclusive.
    if (param < def->ParamMin || param > def->ParamMax) return false;
    if ((def->Guards & cgDialog) && c_.Dialogs && c_.Dialogs->ModalRunning()) return false;
    if ((def->Guards & cgListBusy) && c_.Playlist && c_.Playlist->Busy()) return false;
    if (def->NeedsFile && fileName.empty()) return false;
    return Route(code, param, fileName);
}

bool CommandDispatcher::Route(std::int32_t code, std::int32_t param, const std::string& fileName) {
    IPlayback* const play = c_.Playback;
    ILayout* const layout = c_.Layout;
    switch (code) {
    case cmRecordRestart:
        return c_.Session && c_.Session->RecordRestart();
    case cmRecordAndClose:
        if (!c_.Window) return false;
        // The window closes whatever RecordRestart returns.
        if (c_.Session) c_.Session->RecordRestart();
        return CloseWindow();
    case cmExit:
        return CloseWindow();
    case cmOpen:
        return c_.Files && c_.Files->Open();
    case cmOpenFolder:
        return c_.Playlist && c_.Playlist->AddFolder();
    case cmSaveList:
    case cmSaveListAs:
        return c_.Files && c_.Files->SaveList(code == cmSaveListAs);
    case cmListerMode:
        if (!c_.Host) return false;
        // In this mode the chosen viewer mode is saved for the close, and the window shuts instead
        // of releasing the lister now.
        if (state_.CloseOnViewChange) {
            if (!c_.Window) return false;
            state_.ListerViewOnClose = param;
            return CloseWindow();
        }
        c_.Host->ReleaseLister(param);
        return true;
    case cmSettings: {
        if (!c_.Dialogs || !c_.Window || !c_.Dialogs->Offers(cmSettings)) return false;
        const auto groups = c_.Dialogs->RunSettings();
        // A cancelled dialog (no value) or a zero mask applies nothing, and nothing is applied if
        // the window began closing during the dialog; the command counts as done either way.
        if (groups && *groups && !state_.Closing) c_.Window->ApplySettings(*groups);
        return true;
    }
    case cmToolsPane:
        if (!layout) return false;
        // For other media the command succeeds without changing anything; a pane about to open
        // with no tool mode gets the playlist page, so it never opens empty.
        if (state_.MediaKind == mkVideo) {
            if (!layout->ToolsVisible() && state_.ToolMode == tmNone) layout->SetToolMode(tmPlaylist);
            layout->ShowTools(!layout->ToolsVisible());
        }
        return true;
    case cmFullScreen: {
        if (!layout) return false;
        const bool before = layout->IsFullScreen();
        layout->SetFullScreen(!before);
        // The result tells whether the layout actually switched.
        return layout->IsFullScreen() != before;
    }
    case cmToolModeButton:
        if (!layout) return false;
        // A button tied to a command runs that command, and its result is ignored; otherwise the
        // parameter is taken as the tool mode itself.
        if (const int command = CommandOfToolButton(param))
            ExecCommand(command, 0);
        else
            layout->SetToolMode(param);
        return true;
    case cmShowInfo:
    case cmShowPlaylist:
    case cmShowSysInfo:
    case cmTagEditor:
        return ToggleToolMode(code);
    case cmViewMode:
        if (!layout) return false;
        layout->ShowRemote(param > 0);
        return true;
    case cmCopyInfo:
        return c_.Info && c_.Info->CopyInfo();
    case cmStayOnTop:
        if (!layout) return false;
        layout->SetStayOnTop(!layout->IsStayOnTop());
        return true;
    case cmScreenshot:
        // Only a video gives a picture to take.
        if (!c_.Dialogs || !c_.Dialogs->Offers(cmScreenshot) || !play || !play->IsOpened() ||
            state_.MediaKind != mkVideo)
            return false;
        c_.Dialogs->RunScreenshot(state_.CurrentFile, play->Position());
        return true;
    case cmPlay:
        if (!play) return false;
        play->PlayOrResume();
        return true;
    case cmPause:
        if (!play) return false;
        play->Pause();
        return true;
    case cmStop:
        if (!play) return false;
        play->Stop();
        return true;
    case cmPlayPause:
        if (!play) return false;
        // Routing through ExecCommand makes pause and play pass their own checks.
        return play->IsPlaying() ? ExecCommand(cmPause, 0) : ExecCommand(cmPlay, 0);
    case cmNext:
    case cmPrev:
        if (!play) return false;
        play->PlayNeighbour(code == cmNext);
        return true;
    case cmVolume:
        return play && play->ChangeVolume(param);
    case cmVolumeUp:
        return ExecCommand(cmVolume, 1);
    case cmVolumeDown:
        return ExecCommand(cmVolume, -1);
    case cmSeekForward:
    case cmSeekBack:
        if (!play) return false;
        play->SeekKey(code == cmSeekForward ? 1 : -1);
        return true;
    case cmMute:
        // A parameter of 0 means stream 1.
        return play && play->ToggleMute(param == 0 ? 1 : param);
    case cmAspect:
        if (!play) return false;
        play->SetAspectMode(param);
        return true;
    case cmRemoveMissing:
        return c_.Playlist && c_.Playlist->RemoveMissing();
    case cmPlayFile:
        return c_.Files && c_.Files->PlayHandedFile(fileName);
    case cmPosition:
        // Seeking needs the engine, not only the playback interface.
        if (!play || !play->HasEngine()) return false;
        play->SeekToPercent(param);
        return true;
    case cmLoadPlaylist:
        return c_.Files && c_.Files->LoadHandedPlaylist(fileName);
    case cmStreams:
        // A file without audio streams has nothing to set.
        if (!c_.Dialogs || !c_.Dialogs->Offers(cmStreams) || state_.StreamCount < 1) return false;
        c_.Dialogs->RunStreams(state_.Streams, state_.StreamCount, state_.StreamKey);
        return true;
    default:
        return false;
    }
}

// The window shuts down synchronously (the caller waits for the reply, or is a dialog's loop
// that must not find the window gone); a running dialog is ended first, and from here on every
// command is refused.
bool CommandDispatcher::CloseWindow() {
    if (!c_.Window) return false;
    // The running dialog is ended first so that its loop never finds the window gone.
    if (c_.Dialogs && c_.Dialogs->ModalRunning()) c_.Dialogs->RejectModal();
    // The flag is set before Close, so commands raised while the window shuts are refused.
    state_.Closing = true;
    c_.Window->Close();
    return true;
}

bool CommandDispatcher::ToggleToolMode(std::int32_t code) {
    if (code == cmTagEditor && (!c_.Info || !c_.Info->CanTag())) return false;
    if (!c_.Layout) return false;
    // The pane's visibility is read from state_.ToolMode after the mode is set, so the pane is
    // hidden when the toggled mode is tmNone.
    c_.Layout->SetToolMode(ToggledToolMode(code, state_.MediaKind, state_.ToolMode, state_.DefaultToolMode));
    c_.Layout->ShowTools(state_.ToolMode != tmNone);
    return true;
}

} // namespace qv
