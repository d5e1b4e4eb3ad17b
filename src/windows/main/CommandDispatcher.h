// ExecCommand(Code, Param): the one entry of every command of the main window. Menu items,
// buttons, keys, system hot keys, the command channel (other processes), MPRIS and the start-up
// all end here.
//
// Every request is checked first, and refused with false without any change when
//  - the window is closing (TPlayerState::Closing): every command after the close began;
//  - the code is not in the command table (0 and 21..27 included);
//  - the parameter lies outside the command's range (CommandTable.h);
//  - the command would open a second dialog while one runs, or change the playlist while the
//    playlist pane runs a long operation on it;
//  - a file command's request names no file;
//  - the concern that handles it is not there (not built yet, or the window is being built), or
//    the window has no such dialog (IPlayerDialogs::Offers).
// Then the command goes to its concern. The few decisions that belong to the command itself
// (which tool page a command shows, the commands that run other commands) are made here.
#pragma once

#include <cstdint>
#include <string>

#include "windows/main/IPlayerDialogs.h"
#include "windows/main/IFileCommands.h"
#include "windows/main/IInfoPane.h"
#include "windows/main/ILayout.h"
#include "windows/main/IPlayback.h"
#include "windows/main/IPlayerHost.h"
#include "windows/main/IPlayerWindow.h"
#include "windows/main/IPlaylistPane.h"
#include "windows/main/ISessionCommands.h"
#include "windows/main/PlayerState.h"

namespace qv {

// The concerns the dispatcher routes to; each may be null.
struct TConcerns {
    IPlayback* Playback = nullptr;
    ILayout* Layout = nullptr;
    IPlaylistPane* Playlist = nullptr;
    IInfoPane* Info = nullptr;
    IPlayerDialogs* Dialogs = nullptr;
    IPlayerHost* Host = nullptr;
    IPlayerWindow* Window = nullptr;
    ISessionCommands* Session = nullptr;
    IFileCommands* Files = nullptr;
};

class CommandDispatcher {
public:
    CommandDispatcher(TPlayerState& state, const TConcerns& concerns) : state_(state), c_(concerns) {}

    // fileName: the file a request of code 500 or 502 names (ignored for other codes).
    bool ExecCommand(std::int32_t code, std::int32_t param, const std::string& fileName = {});

    TConcerns& Concerns() { return c_; }

private:
    bool Route(std::int32_t code, std::int32_t param, const std::string& fileName);
    bool CloseWindow();
    bool ToggleToolMode(std::int32_t code);

    TPlayerState& state_;
    TConcerns c_;
};

} // namespace qv
