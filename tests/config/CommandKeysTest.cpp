/*
 * Tests of the command key table: loading writes missing defaults into the plug-in's settings file
 * and reads stored keys back, saving writes every entry with its modifiers and system flag, key
 * texts are built and parsed, pressed keys are matched against the table, and the keyboard page
 * checks new keys. Each fixture test runs in ConfigWorld's private folder, so SettingsFile starts
 * empty unless the test writes Quorvista.ini first. Entries are reached both by table index and by
 * command code; index 6 is command 350, index 3 is 100 and index 18 is 405.
 */
#include <gtest/gtest.h>

#include "ConfigFixture.h"
#include "config/APIIni.h"
#include "config/CommandKeys.h"
#include "platform/IniFile.h"

namespace qv {
namespace {

using CommandTable = test::ConfigWorld;

TEST_F(CommandTable, AFreshSettingsFileGetsEveryDefaultWritten) {
    // With no file present every default is written, in table order rather than sorted by code,
    // and DEFLOADED=1 closes the section.
    LoadCommandKeys();
    auto lines = ini::ReadSection(SettingsFile, "COMMANDS");
    std::string written;
    for (const auto& [k, v] : lines)
        written += k + "=" + v + "\n";
    EXPECT_EQ(written,
              "10_KEY=27\n10_SHF=\n11_KEY=79\n11_SHF=CTRL\n90_KEY=0\n90_SHF=\n100_KEY=76\n100_SHF=\n"
              "101_KEY=13\n101_SHF=\n200_KEY=82\n200_SHF=CTRL\n350_KEY=32\n350_SHF=\n351_KEY=39\n"
              "351_SHF=CTRL\n352_KEY=37\n352_SHF=CTRL\n401_KEY=107\n401_SHF=\n402_KEY=109\n402_SHF=\n"
              "403_KEY=39\n403_SHF=\n404_KEY=37\n404_SHF=\n110_KEY=73\n110_SHF=\n113_KEY=0\n113_SHF=\n"
              "112_KEY=73\n112_SHF=CTRL\n202_KEY=84\n202_SHF=CTRL\n203_KEY=0\n203_SHF=\n405_KEY=77\n"
              "405_SHF=\n201_KEY=67\n201_SHF=CTRL\n111_KEY=0\n111_SHF=\n12_KEY=68\n12_SHF=CTRL\n"
              "13_KEY=0\n13_SHF=\n21_KEY=49\n21_SHF=\n22_KEY=50\n22_SHF=\n23_KEY=51\n23_SHF=\n"
              "24_KEY=52\n24_SHF=\n25_KEY=53\n25_SHF=\n26_KEY=54\n26_SHF=\n27_KEY=55\n27_SHF=\n"
              "DEFLOADED=1\n");
    EXPECT_EQ(CommandKey(101), 13);
    EXPECT_EQ(CommandShortCut(11), ShortCutValue('O', ssCtrl));
}

TEST_F(CommandTable, AnOlderFileGetsTheTagEditorDefaultAndKeepsTheRest) {
    // DEFLOADED=1 without DEFLOADED_081 marks a file written before entry 113 existed; only that
    // entry is added.
    dir.write("plugins/quorvista/Quorvista.ini",
              "[COMMANDS]\nDEFLOADED=1\n10_KEY=81\n10_SHF=ALT+SHIFT\n10_SHK=1\n350_KEY=80\n350_SHF=ctrl\n");
    LoadCommandKeys();
    // The added entry is written as no key with no modifiers, not left missing.
    EXPECT_EQ(IniStr("COMMANDS", "113_KEY", "?", true, SettingsFile), "0");
    EXPECT_EQ(IniStr("COMMANDS", "113_SHF", "?", true, SettingsFile), "");
    // The flag is stored once entry 113 is added, so the next load does not add it again.
    EXPECT_TRUE(IniBool("COMMANDS", "DEFLOADED_081", SettingsFile, true, false));
    EXPECT_EQ(CommandKeys[0].Key, 81);
    EXPECT_EQ(CommandKeys[0].Shift, ssAlt | ssShift);
    EXPECT_EQ(CommandKeys[0].SystemKey, 1);
    // Modifier names are matched case-sensitively, so the lower-case name yields no modifiers.
    EXPECT_EQ(CommandKeys[6].Shift, 0); // "ctrl" is not "CTRL"
    EXPECT_EQ(CommandKeys[1].Key, 0);   // missing keys read as none
}

// A hand-edited key code that does not fit the table's 16 bits is no key: cut to its low bits it
// would pass for another key (65568 for Space).
TEST_F(CommandTable, KeyCodesOutsideSixteenBitsReadAsNoKey) {
    struct Case {
        const char* stored;
        int key;
    } cases[] = {{"65568", 0}, {"131149", 0},    {"-65504", 0}, {"-1", 0},  {"4294967328", 0},
                 {"", 0},      {"65535", 65535}, {"12abc", 12}, {"77", 77}, {"0", 0}};
    for (const Case& c : cases) {
        // Both flags are set so that no default is written and only entry 350 comes from the file.
        dir.write("plugins/quorvista/Quorvista.ini",
                  std::string("[COMMANDS]\nDEFLOADED=1\nDEFLOADED_081=1\n350_KEY=") + c.stored + "\n");
        LoadCommandKeys();
        EXPECT_EQ(CommandKeys[6].Key, c.key) << c.stored;
        // "12abc" keeps its leading digits (12), while "65535" is the largest code kept as it is.
        EXPECT_EQ(CommandKey(350), c.key) << c.stored;
    }
    std::vector<int> ran;
    // The loop's last case leaves 350 with no key and the file holds no other entry, so Space (32)
    // matches nothing and the callback does not run.
    EXPECT_FALSE(MatchKeyCommand(32, 0, [&](int code, int) {
        ran.push_back(code);
        return true;
    }));
}

TEST_F(CommandTable, SaveWritesEveryEntryWithItsSystemFlag) {
    LoadCommandKeys();
    // Entry 3 (command 100) gets Ctrl+Alt+P as a system key.
    CommandKeys[3] = {100, 'P', ssCtrl | ssAlt, 1, 0};
    SaveCommandKeys();
    // Clearing the table makes the reload take every value from the file.
    CommandKeys = {};
    LoadCommandKeys();
    EXPECT_EQ(CommandKeys[3].Key, 'P');
    EXPECT_EQ(CommandKeys[3].Shift, ssCtrl | ssAlt);
    EXPECT_EQ(CommandKeys[3].SystemKey, 1);
    EXPECT_EQ(IniStr("COMMANDS", "100_SHF", "", true, SettingsFile), "CTRL+ALT");
}

TEST(ShortCuts, TextsOfKeysAndModifiers) {
    struct Case {
        int key;
        std::uint8_t shift;
        const char* text;
    } cases[] = {
        {79, ssCtrl, "CTRL+O"},
        {39, ssCtrl | ssAlt, "CTRL+ALT+RIGHT"},
        {0, ssShift, ""},
        {0, ssCtrl, ""},
        {17, ssCtrl, ""},
        {65, 0, "A"},
        {40, 0, "DOWN"},
        {8, 0, "BACKSPACE"},
        {123, ssShift, "SHIFT+F12"},
        {107, 0, "PLUS (numkey)"},
        {46, ssAlt | ssShift, "ALT+SHIFT+DEL"},
        {20, 0, "CAPS"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortCutText(c.key, c.shift), c.text) << c.key;
    EXPECT_EQ(ShiftText(ssCtrl | ssAlt | ssShift), "CTRL+ALT+SHIFT");
    // The names may come in any order.
    EXPECT_EQ(ParseShiftText("SHIFT+CTRL"), ssShift | ssCtrl);
    // WIN is not a modifier the parser knows, so only CTRL is kept.
    EXPECT_EQ(ParseShiftText("CTRL+WIN"), ssCtrl);
    EXPECT_EQ(KeyDefs().size(), 69u);
}

TEST_F(CommandTable, KeysMatchWindowEntriesOnly) {
    LoadCommandKeys();
    std::vector<int> ran;
    auto exec = [&](int code, int) {
        ran.push_back(code);
        return true;
    };
    // Entry 350 (Space, no modifiers) runs; an extra Shift at 671 makes the press differ from
    // entry 351's Ctrl, so nothing runs.
    EXPECT_TRUE(MatchKeyCommand(32, 0, exec));
    EXPECT_TRUE(MatchKeyCommand(39, ssCtrl, exec));
    EXPECT_FALSE(MatchKeyCommand(39, ssCtrl | ssShift, exec));
    EXPECT_FALSE(MatchKeyCommand(0, 0, exec)); // entries without a key never match
    // A system hot key is left out of window matching, and CommandShortCut reports 0 for it.
    CommandKeys[6].SystemKey = 1;              // Play/pause as a system hot key
    EXPECT_FALSE(MatchKeyCommand(32, 0, exec));
    EXPECT_EQ(CommandShortCut(350), 0);
    EXPECT_TRUE(MatchKeyCommand(27, 0, exec));
    EXPECT_FALSE(MatchQuickKeyCommand(27, 0, exec)); // the quick view does not take Exit
    EXPECT_TRUE(MatchQuickKeyCommand('M', 0, exec));
    // Codes beyond one byte are no shortcut: neither a stored one nor a pressed one may pass
    // for the key of its low byte.
    CommandKeys[18].Key = 'M' + 0x100;
    // The stored code is 77 + 256, so a plain 'M' no longer matches entry 405.
    EXPECT_FALSE(MatchKeyCommand('M', 0, exec));
    EXPECT_EQ(CommandShortCut(405), 0);
    EXPECT_FALSE(MatchKeyCommand('C' + 0x100, ssCtrl, exec));
    // Only the four matches run: 350 (Space), 351 (Ctrl+39), 10 (27) and 405 ('M' in the quick
    // view).
    EXPECT_EQ(ran, (std::vector<int>{350, 351, 10, 405}));
}

TEST_F(CommandTable, TheKeyboardPageRefusesDigitsLoneModifiersAndTakenKeys) {
    LoadCommandKeys();
    // A digit without a modifier is refused, but the same digit with Ctrl is taken.
    EXPECT_FALSE(AcceptableNewKey(CommandKeys, '5', 0));
    EXPECT_TRUE(AcceptableNewKey(CommandKeys, '5', ssCtrl));
    EXPECT_FALSE(AcceptableNewKey(CommandKeys, 17, ssCtrl));
    EXPECT_FALSE(AcceptableNewKey(CommandKeys, 'O', ssCtrl)); // Open has it
    EXPECT_TRUE(AcceptableNewKey(CommandKeys, 'O', ssAlt));
}

} // namespace
} // namespace qv
