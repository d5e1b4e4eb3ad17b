// The host of a stand-alone player (started by QVcontrol), as the main window sees it: the
// instance record of this user and desktop, through which other processes find the player.
//
//  - Publish makes the window the desktop's player (Mode stand-alone, PlayerWnd its id);
//  - ClearPlayerWnd clears PlayerWnd only while it still names this window (compare-and-clear),
//    so a newer player's id is never erased;
//  - a viewer of the file manager that handed this player a file and was hidden meanwhile
//    (ListerWnd) is given back or closed through its own endpoint (a viewer operation whose code
//    is the view mode, 0 to close it), and its id is cleared from the record when it is closed or
//    shown again;
//  - the launcher is "present" when QVcontrol lies, executable, beside the library.
#pragma once

#include <cstdint>
#include <string>

#include "windows/main/IPlayerHost.h"

namespace qv {

class TInstanceRecord;

class TStandaloneHost final : public IPlayerHost {
public:
    // record may be null (the record could not be opened: no other process finds the player);
    // pluginDir: the library's folder, where the launcher stands.
    TStandaloneHost(TInstanceRecord* record, std::uint32_t windowId, std::string pluginDir)
        : record_(record), id_(windowId), pluginDir_(std::move(pluginDir)) {}

    void Publish();
    std::uint32_t WindowId() const { return id_; }

    THostMode Mode() const override { return THostMode::Standalone; }
    bool ListerPresent() const override;
    void ReleaseLister(int viewMode) override;
    void ClearPlayerWnd() override;
    bool LauncherPresent() const override;

private:
    TInstanceRecord* record_;
    std::uint32_t id_;
    std::string pluginDir_;
};

} // namespace qv
