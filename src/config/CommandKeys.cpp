/*
 * Keeps the process's command-key table in step with the COMMANDS section of the settings file and
 * matches key presses against it. LoadCommandKeys takes every entry's code from the fixed default
 * table and only the key, modifiers and hot-key flag from the file, under names made of the code
 * and a suffix such as "350_KEY"; SaveCommandKeys writes the same three names back. Key presses
 * and the keyboard page compare entries through ShortCutValue, which packs a key code and its
 * modifiers into 16 bits, so two entries clash exactly when those values are equal.
 */
#include "config/CommandKeys.h"

#include "config/APIIni.h"
#include "config/PluginSettPath.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

namespace qv {

namespace {

constexpr std::string_view kSection = "COMMANDS";
// Position of the tag-editor entry (code 113) in the default table and in CommandKeys.
constexpr std::size_t kTagEditorEntry = 14; // "TAG editor", added in a later version

// hasDefault false makes SetDefaultKey leave the entry as it is; a key of 0 with hasDefault true
// sets the entry to no key.
struct DefaultKey {
    std::int32_t code;
    std::uint16_t key;
    std::uint8_t shift;
    bool hasDefault;
};

// The table in its fixed order with each entry's default key.
constexpr std::array<DefaultKey, kCommandKeyCount> kDefaults = {{
    {10, 27, 0, true},        // Exit: Esc
    {11, 'O', ssCtrl, true},  // Open
    {90, 0, 0, true},         // Settings
    {100, 'L', 0, true},      // Show/hide tool panel
    {101, 13, 0, true},       // Fullscreen: Enter
    {200, 'R', ssCtrl, true}, // View mode
    {350, 32, 0, true},       // Play/pause: Space
    {351, 39, ssCtrl, true},  // Play next: Ctrl+Right
    {352, 37, ssCtrl, true},  // Play prev: Ctrl+Left
    {401, 107, 0, true},      // Volume up: numeric-pad plus
    {402, 109, 0, true},      // Volume down: numeric-pad minus
    {403, 39, 0, true},       // Rewinding onward: Right
    {404, 37, 0, true},       // Rewinding back: Left
    {110, 'I', 0, true},      // Show fileinformation
    {113, 0, 0, true},        // TAG editor
    {112, 'I', ssCtrl, true}, // Show DirectShow system info
    {202, 'T', ssCtrl, true}, // Stay on top
    {203, 0, 0, true},        // Screenshot
    {405, 'M', 0, true},      // Mute
    {201, 'C', ssCtrl, true}, // Copy information to clipboard
    {111, 0, 0, true},        // Show playlist
    {12, 'D', ssCtrl, true},  // Open folder
    {13, 0, 0, false},        // Save playlist: no default
    {21, '1', 0, true},       // Lister view modes 1..7
    {22, '2', 0, true},       {23, '3', 0, true}, {24, '4', 0, true},
    {25, '5', 0, true},       {26, '6', 0, true}, {27, '7', 0, true},
}};

// Searched in order by KeyName, so a code with several names shows the first: 8 shows as
// "BACKSPACE", 46 as "DEL".
constexpr std::array<TKeyDef, 69> kKeyDefs = {{
    {"SPACE", 32},
    {"BACKSPACE", 8},
    {"BKSP", 8},
    {"BS", 8},
    {"CAPS", 20},
    {"CAPSLOCK", 20},
    {"CLEAR", 12},
    {"DEL", 46},
    {"DELETE", 46},
    {"DOWN", 40},
    {"END", 35},
    {"ENTER", 13},
    {"ESC", 27},
    {"ESCAPE", 27},
    {"HOME", 36},
    {"INS", 45},
    {"INSERT", 45},
    {"LEFT", 37},
    {"NUM", 144},
    {"NUMLOCK", 144},
    {"DOWN", 40},
    {"PAGEDOWN", 34},
    {"PGDN", 34},
    {"PAGEUP", 33},
    {"PGUP", 33},
    {"RIGHT", 39},
    {"SCROLL", 145},
    {"SCROLLLOCK", 145},
    {"PRINTSCREEN", 44},
    {"PRTSC", 44},
    {"TAB", 9},
    {"UP", 38},
    {"F1", 112},
    {"F2", 113},
    {"F3", 114},
    {"F4", 115},
    {"F5", 116},
    {"F6", 117},
    {"F7", 118},
    {"F8", 119},
    {"F9", 120},
    {"F10", 121},
    {"F11", 122},
    {"F12", 123},
    {"WIN", 91},
    {"PLUS (numkey)", 107},
    {"MINUS (numkey)", 109},
    {"~", 192},
    {"-", 189},
    {"+", 187},
    {"PAUSE", 19},
    {"/", 191},
    {".", 190},
    {",", 188},
    {"/ (numkey)", 111},
    {"* (numkey)", 106},
    {"BACK (internet)", 166},
    {"FORWARD (internet)", 167},
    {"REFRESH (internet)", 168},
    {"STOP (internet)", 169},
    {"VOLUME DOWN", 174},
    {"VOLUME UP", 175},
    {"MUTE", 173},
    {"NEXT", 176},
    {"PREV", 177},
    {"STOP", 178},
    {"PLAY", 179},
    {"MEDIA", 181},
    {"APP", 93},
}};

std::string KeyOf(const TCommandKey& e, std::string_view suffix) {
    return std::to_string(e.Code) + std::string(suffix);
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// The modifiers are stored as text, e.g. Ctrl with Alt as "CTRL+ALT".
void AddKeyAndShift(Entries& out, const TCommandKey& e) {
    out.emplace_back(KeyOf(e, "_KEY"), std::to_string(e.Key));
    out.emplace_back(KeyOf(e, "_SHF"), ShiftText(e.Shift));
}

// A stored key code: the key field holds 16 bits, so a code outside 0..65535 (or one that only a
// 32-bit wrap would bring into range) is no key rather than the key of its low bits.
std::uint16_t StoredKeyCode(std::string_view text) {
    // Digits are read up to the first other character, so "65abc" gives 65 and "" or "x" gives 0;
    // any minus sign gives 0.
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        // Returning at the first step past 65535 also keeps the 32-bit sum from wrapping: "70000"
        // gives 0.
        if (value > 0xFFFF) return 0;
    }
    return negative ? 0 : static_cast<std::uint16_t>(value);
}

// A wanted value of 0 cannot match anything. System hot keys and keyless entries are skipped, and
// the first remaining entry in table order with the same value decides the result; an empty runner
// gives false.
bool Match(const TCommandKeyTable& table, int key, std::uint8_t shift, const CommandRunner& exec,
           bool quickView) {
    const std::uint16_t wanted = ShortCutValue(key, shift);
    if (wanted == 0) return false;
    for (const TCommandKey& e : table) {
        if (e.SystemKey != 0 || e.Key == 0) continue;
        if (ShortCutValue(e.Key, e.Shift) != wanted) continue;
        // Returning here, not continuing, means a later entry with the same shortcut does not run
        // either.
        if (quickView && e.Code == 10) return false;
        return exec ? exec(e.Code, 0) : false;
    }
    return false;
}

} // namespace

const std::array<TKeyDef, 69>& KeyDefs() {
    return kKeyDefs;
}

void SetDefaultKey(TCommandKey& entry, std::size_t index) {
    if (index >= kDefaults.size() || !kDefaults[index].hasDefault) return;
    entry.Key = kDefaults[index].key;
    entry.Shift = kDefaults[index].shift;
    // A default is always a window key, even for an entry that was a system hot key.
    entry.SystemKey = 0;
}

void LoadCommandKeys() {
    // Codes come only from the default table, so the file can change keys but never which commands
    // the table holds.
    for (std::size_t i = 0; i < kCommandKeyCount; ++i)
        CommandKeys[i].Code = kDefaults[i].code;
    // A settings file without DEFLOADED gets every default written together with DEFLOADED=1, and
    // the table keeps the defaults it was just given; no _SHK is written, so until the table is
    // saved, loads read every entry as a window key.
    if (!IniBool(kSection, "DEFLOADED", SettingsFile, true, false)) {
        Entries entries;
        for (std::size_t i = 0; i < kCommandKeyCount; ++i) {
            SetDefaultKey(CommandKeys[i], i);
            AddKeyAndShift(entries, CommandKeys[i]);
        }
        entries.emplace_back("DEFLOADED", "1");
        ini::WriteStrings(SettingsFile, kSection, entries);
        return;
    }
    // Otherwise, when DEFLOADED_081 is missing, only the tag-editor entry's default is written;
    // the loop below then reads it back from the file like every other key.
    if (!IniBool(kSection, "DEFLOADED_081", SettingsFile, true, false)) {
        SetDefaultKey(CommandKeys[kTagEditorEntry], kTagEditorEntry);
        Entries entries;
        AddKeyAndShift(entries, CommandKeys[kTagEditorEntry]);
        entries.emplace_back("DEFLOADED_081", "1");
        ini::WriteStrings(SettingsFile, kSection, entries);
    }
    for (TCommandKey& e : CommandKeys) {
        // A missing key reads as "0", no key; a missing shift as "", no modifiers.
        e.Key = StoredKeyCode(IniStr(kSection, KeyOf(e, "_KEY"), "0", true, SettingsFile));
        e.Shift = ParseShiftText(IniStr(kSection, KeyOf(e, "_SHF"), "", true, SettingsFile));
        e.SystemKey = IniBool(kSection, KeyOf(e, "_SHK"), SettingsFile, true, false) ? 1 : 0;
    }
}

void SaveCommandKeys(const TCommandKeyTable& table, const std::string& file) {
    Entries entries;
    for (const TCommandKey& e : table) {
        AddKeyAndShift(entries, e);
        entries.emplace_back(KeyOf(e, "_SHK"), e.SystemKey ? "1" : "0");
    }
    ini::WriteStrings(file, kSection, entries);
}

void SaveCommandKeys() {
    SaveCommandKeys(CommandKeys, SettingsFile);
}

std::string ShiftText(std::uint8_t shift) {
    std::string out;
    auto add = [&](std::string_view word) {
        // Every word is at least three characters, so the size test tells the first word from
        // later ones: Ctrl with Shift gives "CTRL+SHIFT".
        if (out.size() < 2)
            out = word;
        else
            out += "+" + std::string(word);
    };
    if (shift & ssCtrl) add("CTRL");
    if (shift & ssAlt) add("ALT");
    if (shift & ssShift) add("SHIFT");
    return out;
}

std::uint8_t ParseShiftText(std::string_view text) {
    std::uint8_t shift = 0;
    // Substring tests, case sensitive and in any order: "SHIFT+CTRL" and "CTRLSHIFT" both give
    // Ctrl with Shift.
    if (text.find("CTRL") != std::string_view::npos) shift |= ssCtrl;
    if (text.find("ALT") != std::string_view::npos) shift |= ssAlt;
    if (text.find("SHIFT") != std::string_view::npos) shift |= ssShift;
    return shift;
}

std::string KeyName(int key) {
    if (key == 0 || key == 16 || key == 17 || key == 18) return {};
    for (const TKeyDef& d : kKeyDefs)
        if (d.Key == key) return std::string(d.Name);
    if (key < 0 || key > 255) return {};
    // Codes missing from the name table show as their Latin-1 character in UTF-8, e.g. 65 as "A".
    return Latin1ToUtf8(std::string(1, static_cast<char>(key)));
}

std::string ShortCutText(int key, std::uint8_t shift) {
    std::string name = KeyName(key);
    std::string mods = ShiftText(shift);
    if (!name.empty() && !mods.empty()) name = mods + "+" + name;
    return name;
}

std::uint16_t ShortCutValue(int key, std::uint8_t shift) {
    // A code that does not fit the low byte is no shortcut; cutting it to its low byte would
    // make a hand-edited 321 act as "A".
    if (key <= 0 || key > 0xFF) return 0;
    std::uint16_t v = static_cast<std::uint16_t>(key);
    // For example Ctrl+O, key 79 (0x4F), gives 0x404F.
    if (shift & ssShift) v |= 0x2000;
    if (shift & ssCtrl) v |= 0x4000;
    if (shift & ssAlt) v |= 0x8000;
    return v;
}

bool MatchKeyCommand(const TCommandKeyTable& table, int key, std::uint8_t shift, const CommandRunner& exec) {
    return Match(table, key, shift, exec, false);
}

bool MatchKeyCommand(int key, std::uint8_t shift, const CommandRunner& exec) {
    return Match(CommandKeys, key, shift, exec, false);
}

bool MatchQuickKeyCommand(const TCommandKeyTable& table, int key, std::uint8_t shift,
                          const CommandRunner& exec) {
    return Match(table, key, shift, exec, true);
}

bool MatchQuickKeyCommand(int key, std::uint8_t shift, const CommandRunner& exec) {
    return Match(CommandKeys, key, shift, exec, true);
}

std::uint16_t CommandKey(const TCommandKeyTable& table, int code) {
    for (const TCommandKey& e : table)
        if (e.Code == code) return e.Key;
    return 0;
}

std::uint16_t CommandKey(int code) {
    return CommandKey(CommandKeys, code);
}

std::uint16_t CommandShortCut(const TCommandKeyTable& table, int code) {
    for (const TCommandKey& e : table)
        if (e.Code == code && e.SystemKey == 0) return e.Key ? ShortCutValue(e.Key, e.Shift) : 0;
    return 0;
}

std::uint16_t CommandShortCut(int code) {
    return CommandShortCut(CommandKeys, code);
}

bool AcceptableNewKey(const TCommandKeyTable& table, int key, std::uint8_t shift) {
    if (ShortCutText(key, shift).empty() || (key >= '1' && key <= '7' && shift == 0)) return false;
    const std::uint16_t wanted = ShortCutValue(key, shift);
    for (const TCommandKey& e : table)
        if (e.Key != 0 && ShortCutValue(e.Key, e.Shift) == wanted) return false;
    return true;
}

} // namespace qv
