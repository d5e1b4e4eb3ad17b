// The window's layout on its widgets: the tools pane, the remote panel, the video area, the tool
// pages, full screen and stay-on-top, under the one rule of the player (only a video needs the
// video area, so for every other kind the tools pane fills the window, neither it nor the remote
// panel can be hidden, and full screen is refused). WindowLayout.h decides; this class applies.
//
//  - Full screen covers the screen the window is on; the menu and the status bar go, the panels
//    stay as the flags say. Leaving it gives the window back its place and size (or its maximised
//    state). Over the video the pointer is hidden 2 s after it last moved and shown again by a
//    move or a press.
//  - Stay-on-top is set on the window's handle: changing the widget's flags would make a new
//    native window, and the video sink holds the old one's child.
//  - The tools pane's width is remembered while it stands beside the video (the splitter's
//    drags included) and is cut to a third when it would leave the picture no room.
//  - PlaceWindow, the saved rectangle and the fit to a video's size keep the window on the
//    screens (WindowPlacement.h). Rectangles are the client area's (position and size).
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <functional>

#include "config/SettingsContext.h"
#include "core/MediaKinds.h"
#include "windows/main/FormWidgets.h"
#include "windows/main/ILayout.h"
#include "windows/main/IPlayerHost.h"
#include "windows/main/IPlayerWindow.h"
#include "windows/main/PlayerState.h"

class QMainWindow;

namespace qv {

class TRemotePanel;

class TFormLayout final : public QObject, public ILayout {
public:
    static constexpr int kCursorHideMs = 2000;

    TFormLayout(QMainWindow& form, const TFormWidgets& widgets, TRemotePanel& remote, TPlayerState& state,
                TSettingsContext& settings);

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
    // Tells OnOsdAllowed whether the OSD may draw now (after OSD_MODE was read again).
    void UpdateOsd();
    bool RemoteVisible() const;
    // The video area holds a picture.
    bool Video() const { return state_.VideoPresent && state_.MediaKind == mkVideo; }
    void SetHost(IPlayerHost* host) { host_ = host; }

    // PlaceWindow(Kind, X, Y, Width, Height): a player in the file manager's viewer takes its size
    // and place by INT_SIZE and INT_POS from the viewer's rectangle, the design or the saved
    // rectangle; a quick view only gets its remote panel (the panel-state buttons disabled).
    void PlaceWindow(TMediaKind kind, int x, int y, int width, int height);
    // The saved rectangle (INT_SZ_X, INT_SZ_Y, INT_SZ_W, INT_SZ_H; each the current value when
    // absent), kept on the screens.
    void RestoreSavedRect();
    // The window shows a video picture of videoW x videoH at its size (VIDEOSIZE), not in full
    // screen; kept on the screens.
    void FitToVideo(int videoW, int videoH);
    // Moves and sizes the window's client area to r, kept on the screens.
    void MoveWindow(const TWindowRect& r);

    bool CursorHidden() const { return cursorHidden_; }

    // The page shown (the tool-mode buttons follow); the shell fills in what the page shows.
    std::function<void(int mode)> OnToolModeShown;
    // Full screen was entered or left.
    std::function<void()> OnFullScreenChanged;
    // Whether the OSD may draw now (over a video, by OSD_MODE and full screen).
    std::function<void(bool allowed)> OnOsdAllowed;
    // The caption is set again (PlaceWindow).
    std::function<void()> OnCaption;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EnterFullScreen();
    void LeaveFullScreen();
    void PointerOverVideo(const QPoint& globalPos, bool press);
    void SetCursorShown(bool shown);
    void RememberToolsWidth();

    QMainWindow& form_;
    const TFormWidgets& w_;
    TRemotePanel& remote_;
    TPlayerState& state_;
    TSettingsContext& settings_;
    IPlayerHost* host_ = nullptr;
    QRect normalGeometry_;
    bool wasMaximized_ = false;
    QTimer cursorTimer_;
    QPoint lastPointer_;
    bool cursorHidden_ = false;
};

} // namespace qv
