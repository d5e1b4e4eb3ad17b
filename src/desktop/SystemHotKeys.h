// The command table's system hot keys on the desktop's hot-key service.
#pragma once

#include "config/CommandKeys.h"
#include "desktop/GlobalHotKeys.h"

namespace qv {

// Identifiers of the table's hot keys: 0xC000 + the entry's index, in the range Windows gave
// libraries for theirs (the ids are what TCommandKey::HotKeyId records).
inline constexpr int kFirstHotKeyId = 0xC000;

// Registers every entry of the command table flagged as a system hot key and records its
// identifier in HotKeyId, even when the key could not be had (as the player always did); an
// entry that is registered already is released first, so that registering twice never
// holds a key twice. Returns the number of keys that are held. Without a table: the process's.
int RegisterSystemHotKeys(IGlobalHotKeys& hotKeys, TCommandKeyTable& table);
int RegisterSystemHotKeys(IGlobalHotKeys& hotKeys);
// Releases every recorded hot key and clears HotKeyId.
void UnregisterSystemHotKeys(IGlobalHotKeys& hotKeys, TCommandKeyTable& table);
void UnregisterSystemHotKeys(IGlobalHotKeys& hotKeys);

// The index of the command-table entry of a hot-key identifier; -1 when id is none of ours.
int HotKeyEntryIndex(int id);

} // namespace qv
