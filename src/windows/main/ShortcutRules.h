// Keys while the user types in a field of the tag editor: a menu shortcut must not run its
// command there (Ctrl+O opens no dialog while a title is typed); the key goes to the field
// instead, except for the keys below, which a field has no use for in that role and which are
// dropped (Backspace, Tab, Enter, Escape, Space, the cursor and editing keys, F1..F12, the
// lock keys, the browser and media keys ...). Keys are the stored virtual-key codes.
#pragma once

namespace qv {

// A menu shortcut runs its command unless the tag editor's page is shown and one of its edit
// or drop-down fields has the focus.
bool AcceptMenuShortCut(bool tagEditorShown, bool fieldFocused);

// The key of a refused shortcut is dropped rather than handed to the focused field.
bool IsDroppedShortcutKey(int virtualKey);

} // namespace qv
