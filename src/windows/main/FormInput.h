// Keys, the wheel and mouse presses of the main window, turned into commands in the player's
// order: a key first goes to the menus' shortcuts, then to the key table (the window's key
// preview), and only then to the control that has the focus.
//
//  - Menu shortcuts: the key (as a virtual key with its modifiers, VirtualKeyOf) is looked up
//    among the menu items; an item that is reachable runs, unless the tag editor is shown and one
//    of its fields has the focus: then the key goes to the field, and the keys a field has no
//    use for there (ShortcutRules.h) are dropped.
//  - Key preview: while the window takes keys (after its start-up), the first window entry of
//    the key table with this key runs its command; the key is used up when the command did its
//    work. Not while a tag field has the focus.
//  - A real release (not an auto-repeat) of a seek key, and the loss of the window's focus, end
//    a held seek key.
//  - The wheel, outside the visible playlist and without a modifier or button held: one volume
//    step per notch (120 units), in both directions.
//  - Presses on the video area and the empty parts of the window: the middle button toggles
//    full screen whatever the modifiers; without modifiers the left button plays or pauses and
//    the right button shows or hides the remote panel. The second press of a double click does
//    nothing.
//
// The filter watches the application's events (a host such as the file manager owns the
// application) and takes only those of widgets in its own window.
#pragma once

#include <QObject>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <vector>

#include "config/CommandKeys.h"

class QAction;
class QKeyEvent;
class QWheelEvent;
class QWidget;

namespace qv {

class TFormInput final : public QObject {
public:
    struct THooks {
        std::function<bool()> KeysConnected;                      // the window takes keys
        std::function<QAction*(std::uint16_t shortcut)> MenuItem; // a reachable item with it
        std::function<void(QAction* item)> RunMenuItem;
        std::function<bool()> TagFieldFocused; // the tag editor is shown and a field has the focus
        std::function<bool(int code, int param)> Exec;
        std::function<void()> SeekKeyReleased;
        std::function<void()> FocusLost;
        std::function<bool(const QPoint& globalPos)> OverPlaylist;
        std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)> MousePress;
    };

    // keys: the window's command table.
    TFormInput(QWidget& window, const TCommandKeyTable& keys, THooks hooks);
    ~TFormInput() override;

    // Presses on these widgets are the window's own (the video area, the tool bar's panel).
    void WatchPresses(const std::vector<QWidget*>& widgets);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Own(QObject* watched) const;
    bool KeyPress(QObject* watched, QKeyEvent& event);
    bool Wheel(QWheelEvent& event);

    QWidget& window_;
    const TCommandKeyTable& keys_;
    THooks hooks_;
    std::vector<QWidget*> pressAreas_;
    int wheelRest_ = 0;
};

} // namespace qv
