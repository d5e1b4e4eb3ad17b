/*
 * Runs the keyboard page's state machine on its private copy of the hot-key table. Select resets
 * the field and all three buttons. Activate lets KeyPressed and Clear build a pending key. Set
 * writes the pending key into the selected line, and Default gives the line its default key; both
 * mark the copy as changed. Each operation on the current line first checks that a line is
 * selected, since Current() indexes the table with selected_ unchecked.
 */
#include "windows/dialogs/logic/HotKeyEdit.h"

namespace qv {

std::string THotKeyEdit::LineKeyText(int line) const {
    // A line out of range gives an empty text; Select relies on this for -1.
    if (!Valid(line)) return {};
    const TCommandKey& e = Line(line);
    return ShortCutText(e.Key, e.Shift);
}

void THotKeyEdit::Select(int line) {
    selected_ = Valid(line) ? line : -1;
    fieldActive_ = false;
    fieldText_ = LineKeyText(selected_);
    // A new selection drops any pending key and disables every button until the field is
    // activated.
    clearEnabled_ = defaultEnabled_ = setEnabled_ = false;
    pending_ = false;
}

void THotKeyEdit::Activate() {
    if (selected_ < 0) return;
    fieldActive_ = true;
    clearEnabled_ = true;
}

bool THotKeyEdit::KeyPressed(int key, std::uint8_t shift) {
    if (!fieldActive_ || selected_ < 0) return false;
    fieldText_ = ShortCutText(key, shift);
    // A key that AcceptableNewKey rejects still shows in the field but sets pending_ false, so Set
    // becomes disabled; pendingKey_ keeps its earlier value.
    pending_ = AcceptableNewKey(table_, key, shift);
    if (pending_) {
        pendingKey_ = static_cast<std::uint16_t>(key);
        pendingShift_ = shift;
    }
    const TCommandKey& line = Current();
    // Set is enabled only for a real change: pressing the line's current key again leaves it
    // disabled.
    setEnabled_ = pending_ && (pendingKey_ != line.Key || pendingShift_ != line.Shift);
    return pending_;
}

void THotKeyEdit::Clear() {
    if (!fieldActive_ || selected_ < 0) return;
    // A clear is a pending key of 0 with no shift; Set is enabled only if the line has a key to
    // remove.
    pending_ = true;
    pendingKey_ = 0;
    pendingShift_ = 0;
    fieldText_.clear();
    setEnabled_ = Current().Key != 0;
}

void THotKeyEdit::Set() {
    if (!setEnabled_ || !pending_ || selected_ < 0) return;
    TCommandKey& line = Current();
    line.Key = pendingKey_;
    // A cleared key (0) never keeps a shift state.
    line.Shift = pendingKey_ ? pendingShift_ : 0;
    changed_ = true;
    // The field shows the stored line again, which is an empty text for a cleared key.
    fieldText_ = LineKeyText(selected_);
    setEnabled_ = false;
    defaultEnabled_ = true;
}

void THotKeyEdit::Default() {
    if (!defaultEnabled_ || selected_ < 0) return;
    SetDefaultKey(Current(), static_cast<std::size_t>(selected_));
    changed_ = true;
    fieldText_ = LineKeyText(selected_);
    // The pending key is dropped, so Set needs a new key press; Default stays enabled.
    pending_ = false;
    setEnabled_ = false;
}

void THotKeyEdit::SetSystemKey(int line, bool on) {
    if (!Valid(line)) return;
    // Any valid line can be flagged, selected or not, and each call marks the copy as changed.
    table_[static_cast<std::size_t>(line)].SystemKey = on ? 1 : 0;
    changed_ = true;
}

} // namespace qv
