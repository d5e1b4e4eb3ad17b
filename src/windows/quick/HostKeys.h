// Keys the quick view does not use go back to the file manager, as the keys of the window system
// they were: the file manager's toolkit drops key events that a program posts (Double Commander
// acts only on keys that come from the window system), so each is delivered through Qt's
// window-system entry on the file manager's window, with the widget that is to get it focused
// first.
#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace qv {

struct THostKey {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool operator==(const THostKey&) const = default;
};

THostKey HostKeyOf(const QKeyEvent& event);

// The keys the file manager's quick-view panel acts on itself (Double Commander: its view modes
// 1-4, 6, 7 and the next and previous file n and p, without modifiers): they go to the viewer
// widget that holds the quick view; every other key goes to where the user was before.
bool IsViewerKey(const THostKey& key);

// Delivers the key, press then release, to target's window with target focused. It runs from a
// zero-delay timer, never from inside the caller: the file manager may close the quick view (and
// delete its caller) while it handles the key. Nothing happens when target is gone by then.
void HandKeyToHost(QWidget* target, const THostKey& key);

// Remembers the widget outside owner that had the focus before it moved into owner (the file
// manager's file list, for a click into the quick view), so that keys go back there.
class TFocusMemory : public QObject {
public:
    explicit TFocusMemory(QWidget* owner);
    QWidget* Before() const { return before_; }

private:
    void FocusChanged(QWidget* old, QWidget* now);
    QWidget* owner_;
    QPointer<QWidget> before_;
};

} // namespace qv
