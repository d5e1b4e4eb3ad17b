// The settings dialog's model against a settings file of the test's own: what OK writes for each
// settings group (and nothing beyond it), the rules between the controls, the values read back
// as the dialog shows them, and the keyboard page's editing rule.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "config/ConfigFixture.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "config/SettingsKeys.h"
#include "platform/IniFile.h"
#include "windows/dialogs/logic/InfoMaskMenu.h"
#include "windows/dialogs/logic/SettsEnvironment.h"
#include "windows/dialogs/logic/SettsModel.h"
#include "windows/main/FakeEngine.h"
#include "windows/main/WindowFakes.h"

namespace qv {
namespace {

using namespace qv::test;

using KeySet = std::set<std::string>;

// Keys are compared as "SECTION/NAME" strings, the form Written builds from the file, so expected
// and written sets compare directly.
std::string Name(std::string_view section, std::string_view key) {
    return std::string(section) + "/" + std::string(key);
}

// One style section's key names: four font keys, then either the three OSD extras (side colour,
// side, transparency) or a background colour; e.g. StyleKeys("OSD_0", true) gives seven names.
KeySet StyleKeys(std::string_view section, bool osd) {
    KeySet out;
    for (const char* k : {"FNT_NAME", "FNT_SIZE", "FNT_STYLE", "FNT_COLOR"})
        out.insert(Name(section, k));
    if (osd)
        for (const char* k : {"SID_COLOR", "FNT_SIDE", "FNT_TRANSPARENT"})
            out.insert(Name(section, k));
    else
        out.insert(Name(section, "BKG_COLOR"));
    return out;
}

// A plain union, so a case's keys may overlap the baseline without being counted twice.
KeySet Join(std::initializer_list<KeySet> sets) {
    KeySet out;
    for (const KeySet& s : sets)
        out.insert(s.begin(), s.end());
    return out;
}

KeySet Keys(std::initializer_list<const SettingKey*> keys) {
    KeySet out;
    for (const SettingKey* k : keys)
        out.insert(Name(k->Section, k->Name));
    return out;
}

// What every OK writes, whatever changed.
KeySet Baseline() {
    // Five interface keys plus three list style sections of five keys each: 20 names that any
    // Commit writes.
    return Join(
        {Keys({&keys::BKG_LIST, &keys::INT_POS, &keys::INT_SIZE, &keys::VIDEOSIZE, &keys::QUIG_AUTOCLOSE}),
         StyleKeys(kListStyleSections[0], false), StyleKeys(kListStyleSections[1], false),
         StyleKeys(kListStyleSections[2], false)});
}

// Three names per command table entry; e.g. code 90 gives 90_KEY, 90_SHF and 90_SHK.
KeySet CommandsKeys() {
    KeySet out;
    for (const TCommandKey& e : CommandKeys)
        for (const char* suffix : {"_KEY", "_SHF", "_SHK"})
            out.insert(Name("COMMANDS", std::to_string(e.Code) + suffix));
    return out;
}

// Each test starts with settings loaded as the library does and with no settings file on disk.
class SettsModelTest : public ConfigWorld {
protected:
    void SetUp() override {
        ConfigWorld::SetUp();
        Fresh();
    }
    void TearDown() override {
        ProcessSettings = TProcessSettings{};
        ConfigWorld::TearDown();
    }
    // The process as the library loads it, then an empty settings file, so that whatever the
    // dialog writes is all the file holds.
    void Fresh(const std::string& content = {}) {
        ProcessSettings = TProcessSettings{};
        std::remove(SettingsFile.c_str());
        // Empty content skips the write, so LoadSettings finds no file and takes its defaults.
        if (!content.empty()) WriteFileAtomic(SettingsFile, content);
        LoadSettings();
        // Removed again after loading, so the file a test inspects holds only what the model
        // writes afterwards.
        std::remove(SettingsFile.c_str());
    }
    // Reads every section back into one map keyed "SECTION/NAME"; it is empty when nothing was
    // written.
    std::map<std::string, std::string> Written() const {
        std::map<std::string, std::string> out;
        for (const std::string& section : ini::SectionNames(SettingsFile))
            for (const auto& [k, v] : ini::ReadSection(SettingsFile, section))
                out[Name(section, k)] = v;
        return out;
    }
    KeySet WrittenKeys() const {
        KeySet out;
        for (const auto& [k, v] : Written())
            out.insert(k);
        return out;
    }
    std::string Value(const SettingKey& key) const {
        return ini::ReadValue(SettingsFile, key.Section, key.Name).value_or("<none>");
    }
    // Two audio devices and one MIDI device, so SetAudioDevice(1) names a device that exists.
    static TSettsEnvironment Env() {
        TSettsEnvironment env;
        env.AudioDevices = {"Default", "Speakers"};
        env.MidiDevices = {"Synthesizer"};
        return env;
    }
};

TEST_F(SettsModelTest, OkWithoutChangesWritesExactlyTheBaselineKeys) {
    TSettsModel model(ProcessSettingsContext(), Env());
    // Commit writes the groups; SaveLastPage separately adds SETTS/LAST, giving exactly the
    // baseline plus one key.
    model.Commit();
    model.SaveLastPage();
    // ChangedGroups holds one bit per changed group; zero means no control changed.
    EXPECT_EQ(model.ChangedGroups(), 0);
    KeySet expected = Baseline();
    expected.insert("SETTS/LAST");
    EXPECT_EQ(WrittenKeys(), expected);
    // With no file these are the loaded values, written back unchanged.
    EXPECT_EQ(Value(keys::INT_POS), "0");
    EXPECT_EQ(Value(keys::INT_SIZE), "1");
    EXPECT_EQ(Value(keys::VIDEOSIZE), "1");
    EXPECT_EQ(Value(keys::QUIG_AUTOCLOSE), "1");
    EXPECT_EQ(Value(keys::SETTS_LAST), "0");
    EXPECT_EQ(Value(keys::BKG_LIST), "clWindow");
}

// One control of each group: OK writes the baseline and that group's keys, and reports its bit.
TEST_F(SettsModelTest, OneControlPerGroupWritesThatGroup) {
    // Each case changes one control; group is the bit ChangedGroups must report and keys the names
    // written beyond the baseline.
    struct Case {
        const char* what;
        std::function<void(TSettsModel&)> touch;
        std::uint16_t group;
        KeySet keys;
    };
    const TFontDesc courier{"Courier", 12, fsBold, clRed};
    // The list background and display font both report sgFonts and write the display and
    // info-string style sections; the last two cases change only baseline keys, so they report 0
    // and add nothing.
    const Case cases[] = {
        {"fade", [](TSettsModel& m) { m.SetSeekFade(false); }, sgFades,
         Keys({&keys::M_SEEKFADE, &keys::M_STARTFADE, &keys::M_STOPFADE})},
        {"system hot key", [](TSettsModel& m) { m.HotKeys().SetSystemKey(0, true); }, sgHotKeys,
         CommandsKeys()},
        {"list background", [](TSettsModel& m) { m.SetListColor(clRed); }, sgFonts,
         Join({StyleKeys(kDisplayStyleSection, false), StyleKeys(kInfoStringStyleSection, false)})},
        {"display font", [&](TSettsModel& m) { m.SetDisplayFont(courier); }, sgFonts,
         Join({StyleKeys(kDisplayStyleSection, false), StyleKeys(kInfoStringStyleSection, false)})},
        {"audio device", [](TSettsModel& m) { m.SetAudioDevice(1); }, sgDevices,
         Keys({&keys::DEV_AUDIO, &keys::DEV_MIDI})},
        {"information on start", [](TSettsModel& m) { m.SetInfoStart(true); }, sgInfo,
         Keys({&keys::I_ONSTART, &keys::I_FAST, &keys::I_FASTNET})},
        {"tray mask", [](TSettsModel& m) { m.SetTrayMask("[title]"); }, sgMasks,
         Keys({&keys::TRAYINFOMASK, &keys::CLIPINFOMASK, &keys::CLIPINFOCAP})},
        // Without the launcher the restart switch is not offered and not written.
        {"beep", [](TSettsModel& m) { m.SetBeep(false); }, sgEvents, Keys({&keys::MUNIMIZE, &keys::BEEP})},
        // Without the file manager's window its two options keep their stored values.
        {"marked bad", [](TSettsModel& m) { m.SetMarkedBad(false); }, sgListOptions,
         Keys({&keys::PLAYONSTART, &keys::MARKBAD})},
        {"OSD mode", [](TSettsModel& m) { m.SetOsdMode(1); }, sgOsd,
         Join({StyleKeys("OSD_0", true), StyleKeys("OSD_1", true), StyleKeys("OSD_2", true),
               Keys({&keys::OSD_MODE})})},
        {"OSD outline", [](TSettsModel& m) { m.SetOsdEdging(1, false); }, sgOsd,
         Join({StyleKeys("OSD_0", true), StyleKeys("OSD_1", true), StyleKeys("OSD_2", true),
               Keys({&keys::OSD_MODE})})},
        {"time scale", [](TSettsModel& m) { m.SetTimeScale(false); }, sgRepaint, Keys({&keys::TIMESCALE})},
        {"list fonts and colours",
         [&](TSettsModel& m) {
             // List fonts and column colours live in the baseline sections, so they mark no group.
             m.SetListFont(0, courier);
             m.SetListColumnColor(2, clRed);
         },
         0,
         {}},
        {"window start and quick view",
         [](TSettsModel& m) {
             // Position, size, video size and quick-view closing are baseline keys as well, so
             // again no group is marked.
             m.SetPosition(2);
             m.SetSize(0);
             m.SetVideoSize(false);
             m.SetQuiqClose(false);
         },
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh start per case, so a case's writes and loaded values cannot leak into the next.
        Fresh();
        TSettsModel model(ProcessSettingsContext(), Env());
        c.touch(model);
        // Checked before Commit: the bit comes from the control change alone.
        EXPECT_EQ(model.ChangedGroups(), c.group);
        model.Commit();
        // An exact comparison, so a write outside the group fails as surely as a missing one.
        EXPECT_EQ(WrittenKeys(), Join({Baseline(), c.keys}));
    }
}

TEST_F(SettsModelTest, OkWritesTheValuesTheControlsShow) {
    TSettsModel model(ProcessSettingsContext(), Env());
    // Two style flags, which come back joined as "BOLD+ITALIC".
    const TFontDesc courier{"Courier", 12, fsBold | fsItalic, clRed};
    model.SetListFont(1, courier);
    // 0x123456 is written as "$00123456": eight hex digits behind a dollar sign.
    model.SetListColumnColor(1, 0x123456);
    model.SetOsdMode(0);
    model.SetOsdFont(0, courier);
    model.SetOsdSideColor(0, clWhite);
    model.SetMarkedBad(false);
    model.SetPosition(2);
    model.Commit();
    // Value reads only Section and Name, so an ad hoc key reaches any section, here the second
    // list header.
    EXPECT_EQ(Value({"LISTHEDER 1", "FNT_NAME", SettingType::Str}), "Courier");
    EXPECT_EQ(Value({"LISTHEDER 1", "FNT_STYLE", SettingType::Str}), "BOLD+ITALIC");
    EXPECT_EQ(Value({"LISTHEDER 1", "BKG_COLOR", SettingType::Str}), "$00123456");
    // Commit updates the in-memory settings too, not only the file.
    EXPECT_EQ(ProcessSettings.ListStyles[1].FontName, "Courier");
    EXPECT_EQ(Value({"OSD_0", "FNT_NAME", SettingType::Str}), "Courier");
    EXPECT_EQ(Value({"OSD_0", "SID_COLOR", SettingType::Str}), "clWhite");
    EXPECT_EQ(Value(keys::OSD_MODE), "0");
    EXPECT_EQ(Value(keys::MARKBAD), "0");
    EXPECT_EQ(Value(keys::INT_POS), "2");
}

// The third OSD look is not offered; an OSD change writes it back as it was stored.
TEST_F(SettsModelTest, TheHiddenOsdLookIsWrittenBackUnchanged) {
    // Every OSD_2 key carries its own value, so each one read back shows it came from this file.
    WriteFileAtomic(SettingsFile, "[OSD_2]\nFNT_NAME=Serif\nFNT_SIZE=31\nFNT_STYLE=ITALIC\nFNT_COLOR=clLime\n"
                                  "SID_COLOR=$00010203\nFNT_SIDE=0\nFNT_TRANSPARENT=1\n");
    TSettsModel model(ProcessSettingsContext(), Env());
    // A mode change marks sgOsd, which writes all three OSD sections, including the one with no
    // control.
    model.SetOsdMode(1);
    model.Commit();
    const auto written = Written();
    EXPECT_EQ(written.at("OSD_2/FNT_NAME"), "Serif");
    EXPECT_EQ(written.at("OSD_2/FNT_SIZE"), "31");
    EXPECT_EQ(written.at("OSD_2/FNT_STYLE"), "ITALIC");
    EXPECT_EQ(written.at("OSD_2/FNT_COLOR"), "clLime");
    EXPECT_EQ(written.at("OSD_2/SID_COLOR"), "$00010203");
    EXPECT_EQ(written.at("OSD_2/FNT_SIDE"), "0");
    EXPECT_EQ(written.at("OSD_2/FNT_TRANSPARENT"), "1");
}

TEST_F(SettsModelTest, StoredValuesTheControlsCannotShowAreHeldInRange) {
    struct Case {
        const char* stored;
        int page, position, size, osdMode;
    };
    // Stored page, position, size and OSD mode against what the model shows: LAST=9 stays 9 while
    // the absent interface keys give 0, 1 and 2; LAST=42, INT_POS=7, INT_SIZE=-3 and OSD_MODE=9
    // become 0, 2, 0 and 2; LAST=-1 becomes 0 while values in range pass through.
    const Case cases[] = {
        {"[SETTS]\nLAST=9\n", 9, 0, 1, 2},
        {"[SETTS]\nLAST=42\n[INTERFACE]\nINT_POS=7\nINT_SIZE=-3\nOSD_MODE=9\n", 0, 2, 0, 2},
        {"[SETTS]\nLAST=-1\n[INTERFACE]\nINT_POS=1\nINT_SIZE=2\nOSD_MODE=1\n", 0, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteFileAtomic(SettingsFile, c.stored);
        TSettsModel model(ProcessSettingsContext(), Env());
        EXPECT_EQ(model.ActivePage(), c.page);
        EXPECT_EQ(model.Position(), c.position);
        EXPECT_EQ(model.Size(), c.size);
        EXPECT_EQ(model.OsdMode(), c.osdMode);
        // Setting the shown mode marks sgOsd, so Commit writes OSD_MODE and the checks below see
        // the held values in the file.
        model.SetOsdMode(c.osdMode);
        model.Commit();
        EXPECT_EQ(Value(keys::INT_POS), std::to_string(c.position));
        EXPECT_EQ(Value(keys::INT_SIZE), std::to_string(c.size));
        EXPECT_EQ(Value(keys::OSD_MODE), std::to_string(c.osdMode));
    }
}

TEST_F(SettsModelTest, TheLastPageIsWrittenWhateverTheEnd) {
    {
        TSettsModel model(ProcessSettingsContext(), Env());
        model.SetActivePage(pgEvents);
        // A page number past the last is ignored, so pgEvents stays the active page.
        model.SetActivePage(kSettsPageCount); // no such page
        // SaveLastPage needs no Commit: it writes SETTS/LAST and nothing else.
        model.SaveLastPage();
    }
    EXPECT_EQ(WrittenKeys(), KeySet{"SETTS/LAST"});
    // A new model reads the saved page back as its active page.
    EXPECT_EQ(TSettsModel(ProcessSettingsContext(), Env()).ActivePage(), pgEvents);
}

// "Update Fennrow data base" is offered only with the content plug-in, information at the start
// and neither minimal kind; it shows the stored switch whenever it is offered.
TEST_F(SettsModelTest, TheDataBaseSwitchFollowsItsRule) {
    // Bit 0 is the content plug-in, bit 1 start, bit 2 fast, bit 3 fast-net; of the 16
    // combinations only bits == 3 offers the switch.
    for (int bits = 0; bits < 16; ++bits) {
        const bool content = bits & 1, start = bits & 2, fast = bits & 4, fastNet = bits & 8;
        SCOPED_TRACE(bits);
        WriteFileAtomic(SettingsFile, std::string("[INFOS]\nI_ONSTART=") + (start ? "1" : "0") + "\nI_FAST=" +
                                          (fast ? "1" : "0") + "\nI_FASTNET=" + (fastNet ? "1" : "0") + "\n");
        // With the stored switch on, the shown value equals whether the switch is offered.
        ProcessSettings.UseBase = true;
        TSettsEnvironment env = Env();
        env.ContentAvailable = content;
        TSettsModel model(ProcessSettingsContext(), env);
        const bool offered = content && start && !fast && !fastNet;
        EXPECT_EQ(model.InfoBaseEnabled(), offered);
        EXPECT_EQ(model.InfoBase(), offered);
    }
}

TEST_F(SettsModelTest, TheMinimalInformationKindsExcludeEachOtherAndSetTheDataBaseSwitchAgain) {
    ProcessSettings.UseBase = true;
    TSettsEnvironment env = Env();
    env.ContentAvailable = true;
    TSettsModel model(ProcessSettingsContext(), env);
    // With no I_FAST in the file, the model shows fast as on.
    EXPECT_TRUE(model.InfoFast()) << "the dialog shows a missing I_FAST ticked";
    // Ticking one minimal kind unticks the other, in both directions.
    model.SetInfoFastNet(true);
    EXPECT_FALSE(model.InfoFast());
    model.SetInfoFast(true);
    EXPECT_FALSE(model.InfoFastNet());
    model.SetInfoFast(false);
    // Both minimal kinds off and start on meet the rule, with content available.
    model.SetInfoStart(true);
    ASSERT_TRUE(model.InfoBaseEnabled());
    EXPECT_TRUE(model.InfoBase());
    model.SetInfoBase(false);
    EXPECT_FALSE(model.InfoBase());
    // Commit writes the unticked switch and fast off to the file and to the process settings.
    model.Commit();
    EXPECT_EQ(Value(keys::USEBASE), "0");
    EXPECT_FALSE(ProcessSettings.UseBase);
    EXPECT_EQ(Value(keys::I_FAST), "0");

    // Switching an information box sets the switch from the stored value again.
    Fresh();
    ProcessSettings.UseBase = true;
    TSettsModel again(ProcessSettingsContext(), env);
    again.SetInfoStart(true);
    again.SetInfoFast(false);
    again.SetInfoBase(false);
    // Switching start again reloads the stored switch, which is on, undoing the SetInfoBase(false)
    // just before.
    again.SetInfoStart(true);
    EXPECT_TRUE(again.InfoBase());
}

// Without the content plug-in the switch is off; OK turns a stored "on" off, and writes nothing
// when it was off already.
TEST_F(SettsModelTest, WithoutTheContentPlugInTheDataBaseSwitchIsWrittenOffOnlyWhenItWasOn) {
    ProcessSettings.UseBase = true;
    TSettsModel model(ProcessSettingsContext(), Env());
    // Without the content plug-in the setter leaves the switch off.
    model.SetInfoBase(true);
    EXPECT_FALSE(model.InfoBase());
    model.Commit();
    EXPECT_EQ(Value(keys::USEBASE), "0");

    // After the first Commit the stored switch is off, so this model has nothing to turn off and
    // leaves USEBASE unwritten.
    std::remove(SettingsFile.c_str());
    TSettsModel off(ProcessSettingsContext(), Env());
    off.Commit();
    EXPECT_EQ(Value(keys::USEBASE), "<none>");
}

// The options that need something this player cannot offer keep what the file says.
TEST_F(SettsModelTest, OptionsThatAreNotOfferedKeepTheirStoredValues) {
    // The stored values are the opposite of what the setters below ask for, so any write of them
    // would show.
    WriteFileAtomic(SettingsFile, "[EVENT_APP]\nNOEXIT=1\n[PLAYLIST]\nMULTY=0\nCLEARONGROUP=0\n");
    TSettsModel model(ProcessSettingsContext(), Env());
    // The default environment has no launcher, so neither restore-on-exit nor the multi options
    // are offered.
    EXPECT_FALSE(model.RestoreOnExitEnabled());
    EXPECT_FALSE(model.MultyEnabled());
    model.SetRestoreOnExit(false);
    model.SetMulty(true);
    model.SetClearOnMulty(true);
    // The setter is ignored while the option is not offered.
    EXPECT_FALSE(model.Multy());
    // These mark the groups that also hold the unoffered options, so the checks below show those
    // options are left as stored.
    model.SetBeep(false);
    model.SetPlayOnStart(false);
    model.Commit();
    EXPECT_EQ(Value(keys::NOEXIT), "1");
    EXPECT_EQ(Value(keys::MULTY), "0");
    EXPECT_EQ(Value(keys::CLEARONGROUP), "0");

    // With the launcher beside the plug-in the restart switch is offered and written.
    TSettsEnvironment env = Env();
    env.LauncherPresent = true;
    // The model shows what the process settings hold, so NoExit set here appears ticked.
    ProcessSettings.NoExit = true;
    TSettsModel offered(ProcessSettingsContext(), env);
    EXPECT_TRUE(offered.RestoreOnExit());
    offered.SetRestoreOnExit(false);
    // Turning it off marks sgEvents alone.
    EXPECT_EQ(offered.ChangedGroups(), sgEvents);
    offered.Commit();
    EXPECT_EQ(Value(keys::NOEXIT), "0");
}

// "Without information name" ticked means a clipboard copy of the values alone: the stored
// switch says the opposite (with names).
TEST_F(SettsModelTest, WithoutInformationNameStoresTheCopyWithoutNames) {
    ProcessSettings.ClipInfoCap = true;
    TSettsModel model(ProcessSettingsContext(), Env());
    // The box shows the inverse of the stored switch: ClipInfoCap on shows unticked.
    EXPECT_FALSE(model.ClipNoCaption());
    model.SetClipNoCaption(true);
    model.Commit();
    EXPECT_EQ(Value(keys::CLIPINFOCAP), "0");
    EXPECT_FALSE(ProcessSettings.ClipInfoCap);
    ProcessSettings = TProcessSettings{};
    // Reloading from the file proves the stored value, not just the one in memory.
    LoadSettings();
    EXPECT_FALSE(ProcessSettings.ClipInfoCap);
}

// A mask comes back from the settings file as it was typed: blanks at its ends and quotes around
// it survive, and a mask longer than the file gives back is cut at a character's end.
TEST_F(SettsModelTest, MasksComeBackAsTyped) {
    // 2046 single-byte characters, one two-byte character, then "tail"; the expected value ends
    // before the two-byte character, so the cut drops it whole instead of leaving half.
    const std::string longMask = std::string(2046, 'x') + "\xC3\xA9" + "tail";
    struct Case {
        std::string typed, kept;
    };
    const Case cases[] = {
        {" [filename] ", " [filename] "},
        {"\"[title]\"", "\"[title]\""},
        {"'a'", "'a'"},
        {"[artist]|[title]", "[artist]|[title]"},
        {"", ""},
        {longMask, std::string(2046, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.substr(0, 20));
        TSettsModel model(ProcessSettingsContext(), Env());
        model.SetClipMask(c.typed);
        // The model already shows the cut value before Commit.
        EXPECT_EQ(model.ClipMask(), c.kept);
        model.Commit();
        EXPECT_EQ(ProcessSettings.ClipInfoMask, c.kept);
        ProcessSettings = TProcessSettings{};
        // A reload must give back the same text the model held.
        LoadSettings();
        EXPECT_EQ(ProcessSettings.ClipInfoMask, c.kept);
    }
}

TEST_F(SettsModelTest, TheMaskMenuAppendsFieldNamesAndTheLineSeparator) {
    const std::vector<TMaskMenuItem> items = MaskMenuItems(ProcessSettingsContext());
    // 25 field names, then the line separator as the 26th item.
    ASSERT_EQ(items.size(), 26u);
    EXPECT_EQ(items[0].Caption, "filename\t:[filename]");
    EXPECT_EQ(items[24].Caption, "software\t:[software]");
    EXPECT_EQ(items[25].Caption, "ENTER\t:|");
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(items[static_cast<std::size_t>(i)].Tag, i);
    EXPECT_EQ(MaskMenuInsert(4), "[all compressors]");
    EXPECT_EQ(MaskMenuInsert(25), "|");
    // Indexes outside 0 to 25 insert nothing.
    EXPECT_EQ(MaskMenuInsert(26), "");
    EXPECT_EQ(MaskMenuInsert(-1), "");
}

TEST_F(SettsModelTest, TheWindowTellsTheDialogItsHostAndDevices) {
    TPlayerState state;
    state.AudioDevice = 3; // a device that is gone: shown as none, kept unless chosen anew
    state.MidiDevice = 0;
    Log log;
    FakeHost host(log);
    host.launcher = true;
    FakeEngine engine;
    // The environment is built from the host, the engine and the hot-key note; a host with a
    // launcher gives LauncherPresent.
    TSettsEnvironment env = SettsEnvironmentOf(ProcessSettingsContext(), state, &host, &engine, "no X11");
    EXPECT_TRUE(env.LauncherPresent);
    EXPECT_TRUE(env.Standalone);
    EXPECT_FALSE(env.FileManagerWindow);
    EXPECT_FALSE(env.ContentAvailable);
    // One device of each kind, so audio index 1 names no device.
    EXPECT_EQ(env.AudioDevices, std::vector<std::string>{"Default device"});
    EXPECT_EQ(env.MidiDevices, std::vector<std::string>{"Software synthesizer"});
    EXPECT_EQ(env.HotKeysNote, "no X11");
    TSettsModel model(ProcessSettingsContext(), env);
    EXPECT_FALSE(model.ShowFor()) << "no file manager to name on the About page";
    // The gone device is shown by its stored index 3.
    EXPECT_EQ(model.AudioDevice(), 3);
    model.SetAudioDevice(1);
    // The change is refused, so no group is marked.
    EXPECT_EQ(model.ChangedGroups(), 0) << "no such device";
    model.SetMidiDevice(0);
    model.Commit();
    // The stored 3 survives because no valid audio device was chosen; MIDI 0 is written as chosen.
    EXPECT_EQ(Value(keys::DEV_AUDIO), "3");
    EXPECT_EQ(Value(keys::DEV_MIDI), "0");

    host.mode = THostMode::InLister;
    // In lister mode the dialog is not standalone.
    EXPECT_FALSE(SettsEnvironmentOf(ProcessSettingsContext(), state, &host, nullptr, {}).Standalone);
    // Without host or engine there is no launcher and there are no devices.
    const TSettsEnvironment bare = SettsEnvironmentOf(ProcessSettingsContext(), state, nullptr, nullptr, {});
    EXPECT_FALSE(bare.LauncherPresent);
    EXPECT_TRUE(bare.AudioDevices.empty());
}

// --- the keyboard page ---

class HotKeyPageTest : public SettsModelTest {};

TEST_F(HotKeyPageTest, KeysAreRefusedAndAcceptedByTheRule) {
    TSettsModel model(ProcessSettingsContext(), Env());
    THotKeyEdit& keys = model.HotKeys();
    constexpr int kSettings = 2; // "Settings": no key of its own
    keys.Select(kSettings);
    // Selecting a line leaves the field inactive; Activate switches it on, as a double-click does
    // in the dialog.
    EXPECT_FALSE(keys.FieldActive());
    EXPECT_FALSE(keys.KeyPressed('5', ssCtrl)) << "an inactive field takes no key";
    keys.Activate();
    EXPECT_TRUE(keys.ClearEnabled());
    struct Case {
        int key;
        std::uint8_t shift;
        bool taken;
        const char* shown;
    };
    // Each case gives key code, shift state, whether it can be set, and the field text; refused
    // keys still show, except Ctrl alone, which shows nothing.
    const Case cases[] = {
        {'5', 0, false, "5"},            // a viewer mode
        {17, ssCtrl, false, ""},         // Ctrl alone
        {'O', ssCtrl, false, "CTRL+O"},  // "Open" has it
        {32, 0, false, "SPACE"},         // "Play/pause" has it
        {'1', ssShift, true, "SHIFT+1"}, // only the bare digit is the viewer's
        {'5', ssCtrl, true, "CTRL+5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // KeyPressed returns whether the key can be set, and SetEnabled follows that.
        EXPECT_EQ(keys.KeyPressed(c.key, c.shift), c.taken);
        EXPECT_EQ(keys.FieldText(), c.shown);
        EXPECT_EQ(keys.SetEnabled(), c.taken);
    }
    // Before Set this line still has no key and Default is off; after Set it is on.
    EXPECT_FALSE(keys.DefaultEnabled());
    keys.Set();
    EXPECT_EQ(keys.LineKeyText(kSettings), "CTRL+5");
    EXPECT_TRUE(keys.DefaultEnabled());
    EXPECT_FALSE(keys.SetEnabled());
    // The same key is now refused, since this line holds it.
    EXPECT_FALSE(keys.KeyPressed('5', ssCtrl)) << "the line's own key is taken now";
    EXPECT_EQ(model.ChangedGroups(), sgHotKeys);

    // The table in memory stays as it was until OK.
    EXPECT_EQ(CommandKeys[kSettings].Key, 0);
    // Commit copies the edited lines into the shared command table.
    model.Commit();
    EXPECT_EQ(CommandKeys[kSettings].Key, '5');
    EXPECT_EQ(CommandKeys[kSettings].Shift, ssCtrl);
    KeySet expected = Join({Baseline(), CommandsKeys()});
    EXPECT_EQ(WrittenKeys(), expected);
    EXPECT_EQ(Written().at("COMMANDS/90_KEY"), "53");
    EXPECT_EQ(Written().at("COMMANDS/90_SHF"), "CTRL");
    EXPECT_EQ(Written().at("COMMANDS/90_SHK"), "0");
}

TEST_F(HotKeyPageTest, ClearSetAndDefault) {
    TSettsModel model(ProcessSettingsContext(), Env());
    THotKeyEdit& keys = model.HotKeys();
    keys.Select(0); // Exit: Escape
    keys.Activate();
    keys.SetSystemKey(0, true);
    // Clear empties the field only; the line keeps Escape until Set.
    keys.Clear();
    EXPECT_EQ(keys.FieldText(), "");
    EXPECT_TRUE(keys.SetEnabled()) << "the line had a key";
    keys.Set();
    EXPECT_EQ(keys.Line(0).Key, 0);
    EXPECT_EQ(keys.LineKeyText(0), "");
    // Default restores key 27 with no shift, resets the system flag set above, and shows ESC in
    // the field.
    keys.Default();
    EXPECT_EQ(keys.Line(0).Key, 27);
    EXPECT_EQ(keys.Line(0).Shift, 0);
    EXPECT_EQ(keys.Line(0).SystemKey, 0);
    EXPECT_EQ(keys.FieldText(), "ESC");

    // A line without a key: clearing offers nothing to set.
    keys.Select(2);
    EXPECT_FALSE(keys.DefaultEnabled());
    keys.Activate();
    keys.Clear();
    // Clearing a line that has no key changes nothing, so Set stays off.
    EXPECT_FALSE(keys.SetEnabled());

    model.Commit();
    const auto written = Written();
    EXPECT_EQ(written.at("COMMANDS/10_KEY"), "27");
    EXPECT_EQ(written.at("COMMANDS/10_SHF"), "");
    EXPECT_EQ(written.at("COMMANDS/10_SHK"), "0");
}

TEST_F(HotKeyPageTest, TheSystemFlagIsSavedAndKeepsTheRegisteredIdentifiers) {
    CommandKeys[6].HotKeyId = 0xC006;
    TSettsModel model(ProcessSettingsContext(), Env());
    model.HotKeys().SetSystemKey(6, true);
    // The lines -1 and kLineCount lie outside the page and are ignored, so no flag is set for
    // them.
    model.HotKeys().SetSystemKey(-1, true);
    model.HotKeys().SetSystemKey(THotKeyEdit::kLineCount, true); // not on the page
    EXPECT_EQ(model.HotKeys().Line(THotKeyEdit::kLineCount).SystemKey, 0);
    model.Commit();
    EXPECT_EQ(CommandKeys[6].SystemKey, 1);
    EXPECT_EQ(CommandKeys[6].HotKeyId, 0xC006) << "the window releases what it registered";
    EXPECT_EQ(Written().at("COMMANDS/350_SHK"), "1");
    // The command table is shared, so the id is cleared for the tests that follow.
    CommandKeys[6].HotKeyId = 0;
}

} // namespace
} // namespace qv
