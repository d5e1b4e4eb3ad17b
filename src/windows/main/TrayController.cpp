/*
 * Hides the main window into a tray icon and brings it back, animating the icon while the window
 * is hidden. An event filter on the window catches a minimise and turns it into a queued
 * HideToTray(false); a left click on the icon calls HideToTray(true), and a right click pops up
 * the menu. While the window is hidden, SetAnimation asks TTrayAnimator whether to start the
 * timer, and each timeout takes the animator's next frame index and ShowFrame shows one of seven
 * prebuilt icons. The window's state reaches this class through the optional callbacks, and each
 * one is checked for being set before it is called.
 */
#include "windows/main/TrayController.h"

#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

#include <algorithm>

namespace qv {
namespace {

// The icon's frames, 16 x 16: four steps of a level meter while playing, a pause sign lit and
// dimmed while paused, a stop square once closed.
QIcon Frame(int index) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::NoPen);
    // Indices 0..3 draw four green bars, 3 pixels wide on a 4-pixel pitch and growing upward from
    // a shared base line; each row of kLevels gives one frame's bar heights.
    if (index <= 3) {
        static constexpr int kLevels[4][4] = {{4, 9, 13, 7}, {8, 13, 6, 11}, {12, 6, 10, 14}, {7, 11, 14, 5}};
        for (int bar = 0; bar < 4; ++bar) {
            const int h = kLevels[index][bar];
            p.setBrush(QColor(40, 170, 60));
            p.drawRect(1 + bar * 4, 15 - h, 3, h);
        }
    } else if (index <= 5) {
        p.setBrush(index == 4 ? QColor(230, 160, 20) : QColor(120, 90, 40));
        p.drawRect(3, 2, 4, 12);
        p.drawRect(9, 2, 4, 12);
    } else {
        p.setBrush(QColor(110, 110, 110));
        p.drawRect(3, 3, 10, 10);
    }
    return QIcon(pixmap);
}

} // namespace

TTrayController::TTrayController(QWidget& window, QMenu& menu) : QObject(&window), window_(window), menu_(menu) {
    // All frames exist before the icon does, so HideToTray can fall back to frames_[0].
    for (int i = 0; i < static_cast<int>(frames_.size()); ++i)
        frames_[static_cast<std::size_t>(i)] = Frame(i);
    // The icon is a Qt child of this controller, and the controller is a child of the window, so
    // the window's destruction takes both with it.
    icon_ = new QSystemTrayIcon(this);
    icon_->setToolTip(QStringLiteral("Quorvista"));
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) {
            HideToTray(true);
        } else if (reason == QSystemTrayIcon::Context) {
            window_.raise();
            menu_.popup(QCursor::pos());
        }
    });
    connect(&timer_, &QTimer::timeout, this, &TTrayController::Tick);
    // The filter is how a minimise is noticed; the destructor removes it again.
    window_.installEventFilter(this);
}

TTrayController::~TTrayController() {
    window_.removeEventFilter(this);
}

bool TTrayController::Available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TTrayController::HideToTray(bool restore) {
    // The timer stops before the icon is hidden, so no later tick changes the icon.
    if (restore && hidden_) {
        StopAnimation();
        icon_->hide();
        hidden_ = false;
        window_.showNormal();
        if (ForceFocus) ForceFocus();
        return true;
    }
    if (!restore && !hidden_ && window_.isVisible()) {
        // (Shown again with showNormal, the window comes back as it was before the minimise.)
        window_.hide();
        hidden_ = true;
        // The icon starts as the window's own icon, or frame 0 when the window has none;
        // shownFrame_ -1 records that no animation frame is shown yet.
        windowIcon_ = window_.windowIcon().isNull() ? frames_[0] : window_.windowIcon();
        icon_->setIcon(windowIcon_);
        shownFrame_ = -1;
        icon_->show();
        // -1 lets the animator choose the period from the play state; with nothing open the icon
        // keeps the window's icon.
        if (Opened && Opened()) SetAnimation(-1);
        return true;
    }
    return false;
}

void TTrayController::SetAnimation(int period) {
    const bool running = Running && Running();
    const bool paused = Paused && Paused();
    // Passing !hidden_ as windowVisible makes Set refuse while the window is shown, so the timer
    // runs only for a hidden window.
    if (!animator_.Set(period, !hidden_, running, paused)) return;
    timer_.start(animator_.Period());
}

void TTrayController::StopAnimation() {
    timer_.stop();
    animator_.Stop();
}

void TTrayController::Tick() {
    bool stop = false;
    // Opened is read on every tick; when it is false the timer stops, but this tick's frame is
    // still shown.
    const int frame = animator_.Tick(Opened && Opened(), stop);
    if (stop) timer_.stop();
    ShowFrame(frame);
}

void TTrayController::ShowFrame(int index) {
    // Indices outside 0..6 (such as -1 from the animator) and calls while the window is shown are
    // ignored.
    if (!hidden_ || index < 0 || index >= static_cast<int>(frames_.size())) return;
    shownFrame_ = index;
    icon_->setIcon(frames_[static_cast<std::size_t>(index)]);
}

bool TTrayController::ShowBalloon(const std::string& title, const std::string& text, int timeoutSeconds,
                                  int kind) {
    if (!hidden_ || !icon_->isVisible() || !QSystemTrayIcon::supportsMessages()) return false;
    static constexpr QSystemTrayIcon::MessageIcon kKinds[] = {
        QSystemTrayIcon::NoIcon, QSystemTrayIcon::Information, QSystemTrayIcon::Warning, QSystemTrayIcon::Critical};
    // Kinds outside 0..3 fall back to no icon.
    const QSystemTrayIcon::MessageIcon icon = kind >= 0 && kind <= 3 ? kKinds[kind] : QSystemTrayIcon::NoIcon;
    // Title and text are cut to the tray's limits in characters; the timeout becomes milliseconds,
    // and a negative one gives 0.
    icon_->showMessage(QString::fromStdString(BalloonTitle(title)), QString::fromStdString(BalloonText(text)), icon,
                       std::max(timeoutSeconds, 0) * 1000);
    return true;
}

void TTrayController::Remove() {
    StopAnimation();
    icon_->hide();
    hidden_ = false;
}

bool TTrayController::eventFilter(QObject* watched, QEvent* event) {
    // Reacts only when the watched window has just been minimised, is not already hidden, the
    // callback allows it and a tray exists.
    if (watched == &window_ && event->type() == QEvent::WindowStateChange && window_.isMinimized() && !hidden_ &&
        MayHide && MayHide() && Available()) {
        // Not from inside the state change: the window manager is still iconifying the window.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The state is checked again when the queued call runs, because the window may
                // have been restored in the meantime.
                if (window_.isMinimized()) HideToTray(false);
            },
            Qt::QueuedConnection);
    }
    // The event is passed on, not swallowed, so the window's own state change still happens.
    return QObject::eventFilter(watched, event);
}

} // namespace qv
