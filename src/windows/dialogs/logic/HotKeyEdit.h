// The keyboard page of the settings dialog without its widgets: a copy of the hot-key table, the
// line the user works on, the key field and the three buttons "Clear", "Default" and "Set".
//
//  - Selecting a line shows its key in the field, inactive; the buttons are disabled.
//  - Activating the field (a double click on the line) enables "Clear"; a key pressed in the
//    active field becomes the pending key when AcceptableNewKey allows it (not a lone modifier,
//    not a bare 1..7, which the viewer modes use, and no entry of the copy, the line itself
//    included, has it). The field shows whatever was pressed; "Set" is enabled when the pending
//    key differs from the line's.
//  - "Clear" makes the pending key none; "Set" is then enabled when the line has a key.
//  - "Set" stores the pending key in the line and enables "Default"; "Default" gives the line
//    its default key and clears its system flag.
//  - The check box of a line is its system hot-key flag.
// Any change of the copy counts as a change of the page.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/CommandKeys.h"

namespace qv {

class THotKeyEdit {
public:
    static constexpr int kLineCount = static_cast<int>(kEditableCommandKeys);

    explicit THotKeyEdit(const TCommandKeyTable& table) : table_(table) {}

    const TCommandKeyTable& Table() const { return table_; }
    const TCommandKey& Line(int line) const { return table_[static_cast<std::size_t>(line)]; }
    std::string LineKeyText(int line) const;
    bool Changed() const { return changed_; }

    int Selected() const { return selected_; } // -1: no line
    bool FieldActive() const { return fieldActive_; }
    const std::string& FieldText() const { return fieldText_; }
    bool ClearEnabled() const { return clearEnabled_; }
    bool DefaultEnabled() const { return defaultEnabled_; }
    bool SetEnabled() const { return setEnabled_; }

    // A line out of range selects none.
    void Select(int line);
    // The double click: the field of the selected line takes keys.
    void Activate();
    // A key pressed in the field (a virtual-key code and ssShift | ssAlt | ssCtrl); true when it
    // became the pending key. Nothing happens while the field is inactive.
    bool KeyPressed(int key, std::uint8_t shift);
    void Clear();
    void Set();
    void Default();
    void SetSystemKey(int line, bool on);

private:
    bool Valid(int line) const { return line >= 0 && line < kLineCount; }
    TCommandKey& Current() { return table_[static_cast<std::size_t>(selected_)]; }

    TCommandKeyTable table_;
    bool changed_ = false;
    int selected_ = -1;
    bool fieldActive_ = false;
    std::string fieldText_;
    bool clearEnabled_ = false, defaultEnabled_ = false, setEnabled_ = false;
    bool pending_ = false;
    std::uint16_t pendingKey_ = 0;
    std::uint8_t pendingShift_ = 0;
};

} // namespace qv
