#include "windows/quick/HostKeys.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

// QtGui's entry for key events of the window system (exported, declared by QtTest's header,
// which a library must not pull in): the event goes through the shortcut map and to the focus
// widget of the window, exactly as a key typed by the user.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace qv {

THostKey HostKeyOf(const QKeyEvent& event) {
    return {event.key(), event.modifiers(), event.text()};
}

bool IsViewerKey(const THostKey& key) {
    if (key.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier))
        return false;
    switch (key.key) {
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4:
    case Qt::Key_6:
    case Qt::Key_7:
    case Qt::Key_N:
    case Qt::Key_P:
        return true;
    default:
        return false;
    }
}

void HandKeyToHost(QWidget* target, const THostKey& key) {
    const QPointer<QWidget> to(target);
    QTimer::singleShot(0, qApp, [to, key] {
        if (!to) return;
        QWidget* top = to->window();
        QWindow* window = top ? top->windowHandle() : nullptr;
        if (!window) return;
        to->setFocus(Qt::OtherFocusReason);
        const QPointer<QWindow> guard(window);
        qt_handleKeyEvent(window, QEvent::KeyPress, key.key, key.modifiers, key.text);
        if (guard) qt_handleKeyEvent(window, QEvent::KeyRelease, key.key, key.modifiers, key.text);
    });
}

TFocusMemory::TFocusMemory(QWidget* owner) : QObject(owner), owner_(owner) {
    QObject::connect(qApp, &QApplication::focusChanged, this,
                     [this](QWidget* old, QWidget* now) { FocusChanged(old, now); });
}

void TFocusMemory::FocusChanged(QWidget* old, QWidget* now) {
    const auto inside = [this](QWidget* w) { return w && (w == owner_ || owner_->isAncestorOf(w)); };
    if (inside(now) && old && !inside(old)) before_ = old;
}

} // namespace qv
