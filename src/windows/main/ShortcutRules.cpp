/*
 * Two pure predicates for key handling: a menu shortcut is refused only when the tag editor is
 * shown and a field has the focus, and a fixed set of key codes is dropped.
 */
#include "windows/main/ShortcutRules.h"

namespace qv {

bool AcceptMenuShortCut(bool tagEditorShown, bool fieldFocused) {
    return !(tagEditorShown && fieldFocused);
}

bool IsDroppedShortcutKey(int vk) {
    switch (vk) {
    case 8:
    case 9:
    case 12:
    case 13:
    case 19:
    case 20:
    case 27:
    case 91:
    case 93:
    case 107:
    case 109:
    case 144:
    case 145:
    case 173:
    case 181:
        return true;
    default:
        // All ranges are inclusive at both ends.
        return (vk >= 32 && vk <= 40) || (vk >= 44 && vk <= 46) || (vk >= 112 && vk <= 123) ||
               (vk >= 166 && vk <= 169) || (vk >= 176 && vk <= 179);
    }
}

} // namespace qv
