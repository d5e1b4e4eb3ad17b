/*
 * Checks where the plugin keeps its settings and related files, working in the ConfigWorld
 * fixture's plugin, config and home folders and its temporary dir. GetSettingsPath is driven
 * through the SETTS_MODE and SETTS_PATH registry values, a drive-kind probe and folder
 * permissions. FindCommanderIni resolves the commander's ini from IniFileName and InstallDir.
 * Further cases cover the library file name, the default playlist folder, which folder the content
 * plugin is loaded from, and the Ini helpers' reads, default write-backs and recent-value lists.
 */
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "ConfigFixture.h"
#include "config/APIIni.h"
#include "config/PluginSettPath.h"
#include "platform/FileSys.h"
#include "platform/IniFile.h"
#include "platform/RegistryStore.h"

namespace qv {
namespace {

using SettingsLocation = test::ConfigWorld;

// With nothing in the registry store, all four process-wide paths point at the plugin folder, and
// the ini and lng files take the plugin's base name.
TEST_F(SettingsLocation, WithoutRegistryValuesTheSettingsLiveBesideThePlugin) {
    EXPECT_EQ(PluginDir, plugin);
    EXPECT_EQ(SettingsDir, plugin);
    EXPECT_EQ(SettingsFile, plugin + "Quorvista.ini");
    EXPECT_EQ(LanguageFile, plugin + "Quorvista.lng");
}

TEST(SettingsFileNames, FollowThePluginsOwnName) {
    EXPECT_EQ(LibraryFileName("/usr/lib/doublecmd/plugins/wlx/quorvista/Quorvista.wlx"), "Quorvista.wlx");
    EXPECT_EQ(LibraryFileName("/home/me/plugins/QV-test.WLX"), "QV-test.WLX");
    // A path that does not name a .wlx library, or an empty path, falls back to Quorvista.wlx. The
    // extension check ignores letter case, as QV-test.WLX shows.
    EXPECT_EQ(LibraryFileName("/usr/bin/quorvista-info"), "Quorvista.wlx");
    EXPECT_EQ(LibraryFileName(""), "Quorvista.wlx");
}

TEST_F(SettingsLocation, ModesOfTheRegistryValue) {
    const std::string chosen = dir.file("chosen");
    CreateDirs(chosen);
    CreateDirs(dir.file("tc"));
    dir.write("tc/wincmd.ini", "[Configuration]\n");
    // Mode 2 reads the commander's ini through these two values. The relative ".\\wincmd.ini" is
    // resolved against InstallDir, giving tc/wincmd.ini, and the settings go into a QuorVista
    // folder beside it.
    reg::WriteString(reg::kTotalCommanderKey, "IniFileName", ".\\wincmd.ini");
    reg::WriteString(reg::kTotalCommanderKey, "InstallDir", dir.file("tc"));

    struct Case {
        const char* mode;
        std::string settsPath;
        std::string expected;
    } cases[] = {
        {"0", "", plugin},
        {"1", "", config + "/"},
        {"2", "", dir.file("tc/QuorVista/")},
        {"3", chosen, chosen + "/"},
        {"3", "X", plugin},                 // too short
        {"3", dir.file("missing"), plugin}, // no such folder
        {"4", "", home + "/"},
        {"5", "", config + "/Palverton/"},
        {"7", "", plugin},       // unknown modes change nothing
        {"abc", "", plugin},     // a value of another type reads as 0
        {"260", "", home + "/"}, // only the low byte counts (260 = 0x104)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.mode);
        reg::WriteString(reg::kQuorvistaKey, "SETTS_MODE", c.mode);
        reg::WriteString(reg::kQuorvistaKey, "SETTS_PATH", c.settsPath);
        EXPECT_EQ(GetSettingsPath(plugin, "Quorvista", ""), c.expected);
        // DirExists is checked for every mode, so GetSettingsPath itself must create folders such
        // as tc/QuorVista/. A mode 3 path that is too short or missing falls back to the plugin
        // folder instead.
        EXPECT_TRUE(DirExists(c.expected));
    }
}

TEST_F(SettingsLocation, NeverOnStorageThatCanGoAwayOrCannotBeWritten) {
    // The probe is asked for each refused drive kind in turn, and every one sends the settings to
    // Palverton under the config folder rather than the plugin folder.
    for (DriveKind kind : {DriveKind::Removable, DriveKind::Network, DriveKind::Ram, DriveKind::Optical}) {
        SetDriveKindProbe([kind](const std::string&) { return kind; });
        EXPECT_EQ(GetSettingsPath(plugin, "Quorvista", ""), config + "/Palverton/");
    }
    // With the probe back on Fixed, only write permission decides the next check.
    SetDriveKindProbe([](const std::string&) { return DriveKind::Fixed; });
    if (::geteuid() != 0) { // root may write anywhere
        const std::string readOnly = dir.file("ro/");
        CreateDirs(readOnly);
        ::chmod(readOnly.c_str(), 0555);
        // Mode 0555 takes write permission away from everyone, so even a fixed but unwritable
        // plugin folder sends the settings to config/Palverton/.
        EXPECT_EQ(GetSettingsPath(readOnly, "Quorvista", ""), config + "/Palverton/");
    }
}

TEST_F(SettingsLocation, CommanderIniResolution) {
    CreateDirs(dir.file("tc"));
    dir.write("tc/wincmd.ini", "");
    dir.write("home/wincmd.ini", "");
    dir.write("home/.config/wincmd.ini", "");
    struct Case {
        const char* iniFileName;
        std::string expected; // empty: not found
    } cases[] = {
        {".\\wincmd.ini", dir.file("tc/wincmd.ini")},
        {"./wincmd.ini", dir.file("tc/wincmd.ini")},
        {"%USERPROFILE%/wincmd.ini", home + "/wincmd.ini"},
        {"wincmd.ini", config + "/wincmd.ini"},
        {".\\missing.ini", ""},
        {"x", ""}, // shorter than 2 characters
    };
    // InstallDir is written once and only IniFileName changes. Both ".\\" and "./" resolve against
    // tc, %USERPROFILE% resolves against home, and a bare name resolves against the config folder.
    reg::WriteString(reg::kTotalCommanderKey, "InstallDir", dir.file("tc"));
    for (const Case& c : cases) {
        reg::WriteString(reg::kTotalCommanderKey, "IniFileName", c.iniFileName);
        std::string ini, install;
        // ini and install are out-parameters, and ini is compared only when found is true.
        bool found = FindCommanderIni(ini, install);
        EXPECT_EQ(found, !c.expected.empty()) << c.iniFileName;
        if (found) {
            EXPECT_EQ(ini, c.expected) << c.iniFileName;
        }
    }
}

// ComputeDefaultPlaylistFile places the file under home's .local/share/quorvista and creates that
// folder as it does so.
TEST_F(SettingsLocation, DefaultPlaylistFolderIsCreated) {
    ComputeDefaultPlaylistFile();
    EXPECT_EQ(DefaultPlaylistFile, dir.file("home/.local/share/quorvista/quorvista.crv"));
    EXPECT_TRUE(DirExists(dir.file("home/.local/share/quorvista")));
}

// The content plug-in is code the player runs: it comes from the folder WDX_PATH names, or
// from the plug-in's own folder when WDX_PATH is not set, never from wherever the process stands.
TEST_F(SettingsLocation, TheContentPluginComesFromWdxPathOrThePluginsFolderOnly) {
    // cwd becomes the process's working directory before the loop, so a copy placed there shows
    // whether the loader ignores the current folder.
    const std::string cwd = dir.dir("cwd");
    // Writes the chosen library under the name fennrow.wdx into a folder, creating the folder
    // first. An ASSERT inside a lambda returns only from the lambda.
    auto copy = [&](const char* from, const std::string& folder) {
        CreateDirs(folder);
        ASSERT_TRUE(WriteFileAtomic(JoinPath(folder, "fennrow.wdx"), test::Slurp(from)));
    };
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::optional<std::string> wdxPath;
        int mark; // the copy CallUpdateInfos reaches; 0 none
    } cases[] = {
        {"nowhere", [] {}, std::nullopt, 0},
        {"only in the current folder", [&] { copy(QV_FAKE_WDX_1, cwd); }, std::nullopt, 0},
        {"beside the plug-in", [&] { copy(QV_FAKE_WDX_1, plugin); }, std::nullopt, 1},
        {"WDX_PATH before the plug-in's folder",
         [&] {
             // Both copies are present here. Expecting mark 2 shows that WDX_PATH's folder is
             // searched before the plugin's own folder.
             copy(QV_FAKE_WDX_1, plugin);
             copy(QV_FAKE_WDX_2, dir.file("fennrow"));
         },
         dir.file("fennrow"), 2},
        {"WDX_PATH names a folder without it", [&] { copy(QV_FAKE_WDX_1, plugin); }, dir.file("empty"), 0},
        {"a relative WDX_PATH is taken from the plug-in's folder",
         [&] {
             // The cwd/sub copy would give mark 2, so expecting 1 proves that "sub" is joined to
             // the plugin folder and not to the working directory.
             copy(QV_FAKE_WDX_2, cwd + "/sub");
             copy(QV_FAKE_WDX_1, plugin + "sub");
         },
         "sub", 1},
        {"not a library", [&] { dir.write("cwd/junk/fennrow.wdx", "not a library"); }, dir.file("cwd/junk"),
         0},
    };
    // The old working directory is saved so it can be restored after the loop.
    char old[4096];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(::chdir(cwd.c_str()), 0);
    // Each case first unlinks any fennrow.wdx left in cwd or the plugin folder, so one case's
    // library cannot answer for the next.
    for (const Case& c : cases) {
        ::unlink(JoinPath(cwd, "fennrow.wdx").c_str());
        ::unlink(JoinPath(plugin, "fennrow.wdx").c_str());
        c.arrange();
        // Without a value the key is deleted from the store file, so an earlier case's WDX_PATH
        // cannot carry over.
        if (c.wdxPath)
            reg::WriteString(reg::kFennrowKey, "WDX_PATH", *c.wdxPath);
        else
            ini::DeleteKey(reg::StoreFile(), reg::kFennrowKey, "WDX_PATH");
        EXPECT_EQ(ContentPluginAvailable(), c.mark != 0) << c.what;
        // ContentPluginFile must be absolute in every case, including when nothing was loaded.
        EXPECT_EQ(ContentPluginFile.front(), '/') << c.what;
        // The record starts zeroed, so record[0] stays 0 when no library handles the call.
        std::uint8_t record[1489] = {};
        CallUpdateInfos("/x.mp3", record);
        EXPECT_EQ(record[0], c.mark) << c.what;
    }
    ASSERT_EQ(::chdir(old), 0);
}

using IniAccess = test::ConfigWorld;

// IniBool reads any non-zero number as true, including -1, and a non-numeric value as false. A
// missing key gives the default.
TEST_F(IniAccess, BooleansIntegersAndStrings) {
    const std::string f = SettingsFile;
    dir.write("plugins/quorvista/Quorvista.ini", "[S]\nTWO=2\nABC=abc\nNEG=-1\n");
    EXPECT_TRUE(IniBool("S", "TWO", f, true, false));
    EXPECT_FALSE(IniBool("S", "ABC", f, true, true));
    EXPECT_TRUE(IniBool("S", "NEG", f, true, false));
    EXPECT_TRUE(IniBool("S", "MISSING", f, true, true));
    // With the fourth argument false, a missing key is written back with its default, which is why
    // W, B and T appear in the file afterwards. The MISSING read passed true and wrote nothing.
    EXPECT_EQ(IniInt("S", "W", f, false, -15), -15);
    EXPECT_FALSE(IniBool("S", "B", f, false, false));
    // IniStr takes the default before the flag and the file last, unlike IniBool and IniInt.
    EXPECT_EQ(IniStr("S", "T", "text", false, f), "text");
    EXPECT_EQ(test::Slurp(f), "[S]\nTWO=2\nABC=abc\nNEG=-1\nW=-15\nB=0\nT=text\n");
    // IniReadSection returns the section's lines in file order, each followed by a carriage
    // return. An unknown section gives an empty string.
    EXPECT_EQ(IniReadSection("S", f), "TWO=2\rABC=abc\rNEG=-1\rW=-15\rB=0\rT=text\r");
    EXPECT_EQ(IniReadSection("NONE", f), "");
    IniEraseSection("S", f);
    // Once the section is erased, T is gone and the read returns the given default.
    EXPECT_EQ(IniStr("S", "T", "gone", true, f), "gone");
}

// An absent list loads as empty. Each new value makes AddRecentValue return true, and the test
// keeps its own copy newest first.
TEST_F(IniAccess, RecentValuesKeepTwentyAndSkipDuplicates) {
    std::vector<std::string> list;
    LoadRecentValues(list, "IART", "tag_avi.cfg");
    EXPECT_TRUE(list.empty());
    for (int i = 0; i < 25; ++i) {
        std::string v = "value " + std::to_string(i);
        ASSERT_TRUE(AddRecentValue(list, v, "IART", "tag_avi.cfg"));
        list.insert(list.begin(), v);
    }
    // "VALUE 24" differs from the stored "value 24" only in letter case and is still refused. An
    // empty value is refused too.
    EXPECT_FALSE(AddRecentValue(list, "VALUE 24", "IART", "tag_avi.cfg"));
    EXPECT_FALSE(AddRecentValue(list, "", "IART", "tag_avi.cfg"));
    std::vector<std::string> loaded;
    LoadRecentValues(loaded, "IART", "tag_avi.cfg");
    // Of 25 values only the newest 20 survive, value 24 down to value 5, so values 0 to 4 were
    // pushed out.
    ASSERT_EQ(loaded.size(), 20u);
    EXPECT_EQ(loaded.front(), "value 24");
    EXPECT_EQ(loaded.back(), "value 5");
}

} // namespace
} // namespace qv
