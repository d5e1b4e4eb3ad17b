#include "desktop/SystemHotKeys.h"

#include "config/CommandKeys.h"

namespace qv {

int RegisterSystemHotKeys(IGlobalHotKeys& hotKeys) {
    int held = 0;
    for (std::size_t i = 0; i < CommandKeys.size(); ++i) {
        TCommandKey& entry = CommandKeys[i];
        if (entry.HotKeyId != 0) {
            hotKeys.Unregister(entry.HotKeyId);
            entry.HotKeyId = 0;
        }
        if (entry.SystemKey != 1) continue;
        entry.HotKeyId = static_cast<std::uint16_t>(kFirstHotKeyId + static_cast<int>(i));
        if (entry.Key != 0 && hotKeys.Register(entry.HotKeyId, entry.Key, entry.Shift)) ++held;
    }
    return held;
}

void UnregisterSystemHotKeys(IGlobalHotKeys& hotKeys) {
    for (TCommandKey& entry : CommandKeys) {
        if (entry.HotKeyId == 0) continue;
        hotKeys.Unregister(entry.HotKeyId);
        entry.HotKeyId = 0;
    }
}

int HotKeyEntryIndex(int id) {
    const int index = id - kFirstHotKeyId;
    return index >= 0 && index < static_cast<int>(CommandKeys.size()) ? index : -1;
}

} // namespace qv
