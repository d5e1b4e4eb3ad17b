/*
 * One filter on the whole application turns the window's keys, wheel notches and mouse presses
 * into hook calls, most of which end in commands. The constructor installs it and the destructor
 * removes it. Key presses and wheel events of widgets inside the window go to KeyPress and Wheel.
 * Key releases, deactivation and presses on the watched areas call their hooks directly. Most
 * hooks are checked before use, but RunMenuItem and Exec are called without a check and must be
 * set.
 */
#include "windows/main/FormInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

#include "config/CommandKeys.h"
#include "controls/VirtualKeys.h"
#include "windows/main/CommandCodes.h"
#include "windows/main/ShortcutRules.h"

namespace qv {

TFormInput::TFormInput(QWidget& window, const TCommandKeyTable& keys, THooks hooks)
    : window_(window), keys_(keys), hooks_(std::move(hooks)) {
    qApp->installEventFilter(this);
}

TFormInput::~TFormInput() {
    // qApp is null once the application object is gone, so there is then no filter to remove.
    if (qApp) qApp->removeEventFilter(this);
}

void TFormInput::WatchPresses(const std::vector<QWidget*>& widgets) {
    // Replaces the earlier list; presses on any other widget except the window itself pass through
    // untouched.
    pressAreas_ = widgets;
}

bool TFormInput::Own(QObject* watched) const {
    if (!watched->isWidgetType()) return false;
    const auto* w = static_cast<QWidget*>(watched);
    return w == &window_ || w->window() == &window_;
}

bool TFormInput::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (Own(watched)) return KeyPress(watched, *static_cast<QKeyEvent*>(event));
        break;
    case QEvent::KeyRelease: {
        auto& key = *static_cast<QKeyEvent*>(event);
        QWidget* focus = QApplication::focusWidget();
        // Only the focus widget's copy counts (the window's when nothing has focus), so a release
        // passed on to parents ends the seek only once.
        if (!key.isAutoRepeat() && (focus ? watched == focus : watched == &window_)) {
            const TVirtualKey vk = VirtualKeyOf(key);
            if (vk.Key != 0 &&
                (vk.Key == CommandKey(keys_, cmSeekForward) || vk.Key == CommandKey(keys_, cmSeekBack)) &&
                hooks_.SeekKeyReleased)
                hooks_.SeekKeyReleased();
        }
        break;
    }
    case QEvent::WindowDeactivate:
        // Only the window's own deactivation counts, not that of its child widgets.
        if (watched == &window_ && hooks_.FocusLost) hooks_.FocusLost();
        break;
    case QEvent::Wheel:
        if (Own(watched)) return Wheel(*static_cast<QWheelEvent*>(event));
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const bool area = watched == &window_ ||
                          std::find(pressAreas_.begin(), pressAreas_.end(), watched) != pressAreas_.end();
        if (!area) break;
        // A double click's second press is no new click.
        if (event->type() == QEvent::MouseButtonDblClick) return true;
        auto& me = *static_cast<QMouseEvent*>(event);
        if (hooks_.MousePress) hooks_.MousePress(me.button(), me.modifiers());
        // The press is used up, so the video area and the watched panels never see it.
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool TFormInput::KeyPress(QObject* watched, QKeyEvent& event) {
    // A key that a control passes on to its parent comes here again: take it once, at the widget
    // that has the focus (or the window itself when nothing has).
    QWidget* focus = QApplication::focusWidget();
    if (focus ? watched != focus : watched != &window_) return false;
    const TVirtualKey vk = VirtualKeyOf(event);
    if (vk.Key == 0) return false;
    const bool tagField = hooks_.TagFieldFocused && hooks_.TagFieldFocused();
    // Menu shortcuts come before the key table; the lookup value combines the key with its Shift
    // state.
    if (QAction* item = hooks_.MenuItem ? hooks_.MenuItem(ShortCutValue(vk.Key, vk.Shift)) : nullptr) {
        if (AcceptMenuShortCut(true, tagField)) {
            hooks_.RunMenuItem(item);
            return true;
        }
        // A refused shortcut is used up only when it is a dropped key; otherwise it goes on to the
        // focused tag field.
        return IsDroppedShortcutKey(vk.Key);
    }
    if (tagField || !hooks_.KeysConnected || !hooks_.KeysConnected()) return false;
    // The key is used up only when MatchKeyCommand reports that the command did its work.
    return MatchKeyCommand(keys_, vk.Key, vk.Shift,
                           [this](int code, int param) { return hooks_.Exec(code, param); });
}

bool TFormInput::Wheel(QWheelEvent& event) {
    // Over the playlist the wheel is left to the list's own scrolling.
    if (hooks_.OverPlaylist && hooks_.OverPlaylist(event.globalPosition().toPoint())) return false;
    if (event.modifiers() != Qt::NoModifier || event.buttons() != Qt::NoButton) return false;
    // The rest is kept between events: two deltas of 60 make one step with rest 0, a delta of 250
    // makes two steps and keeps 10, and -130 makes one step down and keeps -10.
    wheelRest_ += event.angleDelta().y();
    while (wheelRest_ >= 120) {
        wheelRest_ -= 120;
        hooks_.Exec(cmVolume, 1);
    }
    while (wheelRest_ <= -120) {
        wheelRest_ += 120;
        hooks_.Exec(cmVolume, -1);
    }
    return true;
}

} // namespace qv
