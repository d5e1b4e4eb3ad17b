// The player's keyboard commands: a process-wide table of 30 entries binding a command code of
// the main window to a key with modifiers, some of them system-wide hot keys. Stored in the
// COMMANDS section of the settings file. Key codes are Windows virtual-key codes: they are the
// stored form, and the windows map toolkit key events onto them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Modifier bits of TCommandKey::Shift.
enum : std::uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4 };

struct TCommandKey {
    std::int32_t Code = 0;      // command code of ExecCommand
    std::uint16_t Key = 0;      // virtual-key code; 0 means no key
    std::uint8_t Shift = 0;     // ssShift | ssAlt | ssCtrl
    std::uint8_t SystemKey = 0; // 1: a system-wide hot key, not a window key or menu shortcut
    std::uint16_t HotKeyId = 0; // identifier of the registered system hot key, 0 when none
};

inline constexpr std::size_t kCommandKeyCount = 30;
// Entries 1..23 (indexes 0..22) appear on the keyboard page of the settings dialog.
inline constexpr std::size_t kEditableCommandKeys = 23;

using TCommandKeyTable = std::array<TCommandKey, kCommandKeyCount>;

// The table of the process: ProcessSettingsContext().Keys (SettingsContext.h).
extern TCommandKeyTable& CommandKeys;

struct TKeyDef {
    std::string_view Name;
    std::int32_t Key;
};
// The key-name table, searched in order (first match wins).
const std::array<TKeyDef, 69>& KeyDefs();

// Fills the codes and loads the table from the settings file; a fresh file gets the defaults
// written (DEFLOADED), an older one the default of the tag-editor entry (DEFLOADED_081).
void LoadCommandKeys();
void SaveCommandKeys();
// A table written to the COMMANDS section of the settings file `file`.
void SaveCommandKeys(const TCommandKeyTable& table, const std::string& file);
// The default key of the entry at index (0-based); the "Save playlist" entry has none and keeps
// what it has.
void SetDefaultKey(TCommandKey& entry, std::size_t index);

std::string ShiftText(std::uint8_t shift); // "CTRL+ALT+SHIFT" order, "" for none
std::uint8_t ParseShiftText(std::string_view text);
std::string KeyName(int key); // "" for none or a lone modifier
std::string ShortCutText(int key, std::uint8_t shift);

// The usual 16-bit shortcut value: key code + 0x2000 Shift + 0x4000 Ctrl + 0x8000 Alt; 0 (none)
// for a key code outside 1..255.
std::uint16_t ShortCutValue(int key, std::uint8_t shift);

using CommandRunner = std::function<bool(int code, int param)>;
// The first window-key entry with this shortcut runs its command; false when none matches.
bool MatchKeyCommand(const TCommandKeyTable& table, int key, std::uint8_t shift, const CommandRunner& exec);
bool MatchKeyCommand(int key, std::uint8_t shift, const CommandRunner& exec); // the process's table
// The quick-view window's twin: a match on the Exit command is not taken.
bool MatchQuickKeyCommand(const TCommandKeyTable& table, int key, std::uint8_t shift,
                          const CommandRunner& exec);
bool MatchQuickKeyCommand(int key, std::uint8_t shift, const CommandRunner& exec); // the process's table

// Key of the first entry with this code (0 when none).
std::uint16_t CommandKey(const TCommandKeyTable& table, int code);
std::uint16_t CommandKey(int code); // the process's table
// Shortcut of the first entry with this code that is not a system hot key (0 when none).
std::uint16_t CommandShortCut(const TCommandKeyTable& table, int code);
std::uint16_t CommandShortCut(int code); // the process's table

// The editing rule of the keyboard page: may `key`+`shift` become the key of an entry of
// `table`? Not a lone modifier, not a digit 1..7 without modifiers, and no entry of the table
// (the edited one included) has the same shortcut.
bool AcceptableNewKey(const TCommandKeyTable& table, int key, std::uint8_t shift);

} // namespace qv
