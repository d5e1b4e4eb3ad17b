// The tray icon of the main window. A minimise, when the engine exists, MinimizeToTray is on and
// the desktop has a tray, hides the window to the tray instead (without a tray, or with the
// option off, the window minimises as usual). A left click on the icon brings the window back,
// a right click opens the context menu (popupMenu, which then offers Exit). While the window is
// hidden the icon shows the play state (TrayAnimator.h); the information balloon appears only
// then. Closing the window while it is hidden leaves no icon.
#pragma once

#include <QIcon>
#include <QObject>
#include <QTimer>

#include <array>
#include <functional>
#include <string>

#include "windows/main/TrayAnimator.h"

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace qv {

class TTrayController final : public QObject {
public:
    TTrayController(QWidget& window, QMenu& menu);
    ~TTrayController() override;

    // The desktop has a tray to show the icon in.
    static bool Available();
    // HideToTray(restore): restore brings a hidden window back and removes the icon; otherwise a
    // visible window is hidden and the icon shown. False when nothing changed.
    bool HideToTray(bool restore);
    // The window is hidden in the tray.
    bool Hidden() const { return hidden_; }
    // SetTrayAnimation: the rhythm (300 playing, 1000 paused; -1: by the play state now).
    void SetAnimation(int period);
    void StopAnimation();
    // Frame 0..6 of the icon, while the window is hidden.
    void ShowFrame(int index);
    int ShownFrame() const { return shownFrame_; }
    // ShowTrayBalloon: the icon's balloon (kind 0 none, 1 information, 2 warning, 3 error),
    // only while the icon is shown; false when the desktop cannot show it.
    bool ShowBalloon(const std::string& title, const std::string& text, int timeoutSeconds, int kind);
    // The window closes: no icon is left.
    void Remove();

    QSystemTrayIcon* Icon() const { return icon_; }
    const TTrayAnimator& Animator() const { return animator_; }

    // What the tray asks of the window.
    std::function<bool()> MayHide; // an engine exists and MinimizeToTray is on
    std::function<bool()> Opened;  // the shown slot holds a file
    std::function<bool()> Running;
    std::function<bool()> Paused;
    std::function<void()> ForceFocus;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Tick();

    QWidget& window_;
    QMenu& menu_;
    QSystemTrayIcon* icon_ = nullptr;
    std::array<QIcon, 7> frames_;
    QIcon windowIcon_;
    TTrayAnimator animator_;
    QTimer timer_;
    bool hidden_ = false;
    int shownFrame_ = -1;
};

} // namespace qv
