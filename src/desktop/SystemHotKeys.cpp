/*
 * Binds the command table's system-key entries to the hot-key service, records their ids in
 * HotKeyId, and maps an id back to its entry.
 */
#include "desktop/SystemHotKeys.h"

#include "config/CommandKeys.h"

namespace qv {

int RegisterSystemHotKeys(IGlobalHotKeys& hotKeys, TCommandKeyTable& table) {
    int held = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        TCommandKey& entry = table[i];
        if (entry.HotKeyId != 0) {
            hotKeys.Unregister(entry.HotKeyId);
            entry.HotKeyId = 0;
        }
        // Entries that are no longer system keys have been released above and keep id 0.
        if (entry.SystemKey != 1) continue;
        // E.g. entry 3 gets 0xC003, which HotKeyEntryIndex turns back into 3.
        entry.HotKeyId = static_cast<std::uint16_t>(kFirstHotKeyId + static_cast<int>(i));
        // An entry without a key keeps its id but holds nothing.
        if (entry.Key != 0 && hotKeys.Register(entry.HotKeyId, entry.Key, entry.Shift)) ++held;
    }
    return held;
}

int RegisterSystemHotKeys(IGlobalHotKeys& hotKeys) {
    return RegisterSystemHotKeys(hotKeys, CommandKeys);
}

void UnregisterSystemHotKeys(IGlobalHotKeys& hotKeys, TCommandKeyTable& table) {
    for (TCommandKey& entry : table) {
        if (entry.HotKeyId == 0) continue;
        hotKeys.Unregister(entry.HotKeyId);
        entry.HotKeyId = 0;
    }
}

void UnregisterSystemHotKeys(IGlobalHotKeys& hotKeys) {
    UnregisterSystemHotKeys(hotKeys, CommandKeys);
}

int HotKeyEntryIndex(int id) {
    const int index = id - kFirstHotKeyId;
    return index >= 0 && index < static_cast<int>(kCommandKeyCount) ? index : -1;
}

} // namespace qv
