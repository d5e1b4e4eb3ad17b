// The window's layout as the commands need it now: the tools pane, the remote panel, the video
// area, the tool pages, full screen and stay-on-top, under the one rule of the player (only a
// video needs the video area, so for every other kind the tools pane fills the window, and
// neither it nor the remote panel can be hidden, and full screen is refused). The sizes, the
// remembered widths, the full-screen cursor and the window placement are the layout's own work
// and come with it; this class keeps the flags and the widgets in line.
#pragma once

#include <functional>

#include "windows/main/FormWidgets.h"
#include "windows/main/ILayout.h"
#include "windows/main/PlayerState.h"

class QMainWindow;

namespace qv {

class TRemotePanel;

class TFormLayout final : public ILayout {
public:
    TFormLayout(QMainWindow& form, const TFormWidgets& widgets, TRemotePanel& remote, TPlayerState& state)
        : form_(form), w_(widgets), remote_(remote), state_(state) {}

    bool ToolsVisible() const override;
    void ShowTools(bool on) override;
    void SetToolMode(int mode) override;
    bool IsFullScreen() const override;
    void SetFullScreen(bool on) override;
    void ShowRemote(bool on) override;
    bool IsStayOnTop() const override;
    void SetStayOnTop(bool on) override;
    TVideoRect VideoArea() const override;

    // Brings the panels, the menu and the video area in line with ViewFlags and the file's kind.
    void UpdateLayout();
    bool RemoteVisible() const;
    // The video area holds a picture.
    bool Video() const { return state_.VideoPresent && state_.MediaKind == mkVideo; }

    // The page shown (the tool-mode buttons follow); the shell fills in what the page shows.
    std::function<void(int mode)> OnToolModeShown;

private:
    QMainWindow& form_;
    const TFormWidgets& w_;
    TRemotePanel& remote_;
    TPlayerState& state_;
};

} // namespace qv
