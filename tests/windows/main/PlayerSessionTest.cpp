// What the window reads when it is created and keeps when it closes, against a settings folder
// of its own: the settings groups, every key written at destruction, the default playlist saved,
// deleted or left alone, and the restart state of command 8.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "WindowFakes.h"
#include "config/ConfigFixture.h"
#include "config/PluginSettPath.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "config/SettingsKeys.h"
#include "platform/IniFile.h"
#include "windows/main/CommandDispatcher.h"
#include "windows/main/PlayerSession.h"
#include "windows/main/SettingsGroups.h"

namespace qv {
namespace {

using namespace qv::test;

class SessionTest : public ConfigWorld {
protected:
    // The base fixture is set up first so the settings folder exists before the default playlist
    // path is computed; ProcessSettings is reset here and in TearDown so values one test writes
    // into it never reach the next.
    void SetUp() override {
        ConfigWorld::SetUp();
        ComputeDefaultPlaylistFile();
        ProcessSettings = TProcessSettings{};
        // The session is given its fakes one by one; later tests build sessions that get only some
        // of them, to check that a close still works that way.
        session.SetPlayback(&playback);
        session.SetPlaylistPane(&pane);
        session.SetLayout(&layout);
        session.SetWindow(&window);
        session.SetHost(&host);
        // Every file added gets one audio stream of 61.0 seconds, and the collection reports
        // success whatever the file holds.
        list.CollectInfo = [](TMediaInfoRec& rec, const std::string&) {
            rec.StreamCount = 1;
            rec.Streams[0].Kind = skAudio;
            rec.Streams[0].Duration = 61.0;
            return true;
        };
    }
    void TearDown() override {
        ProcessSettings = TProcessSettings{};
        ConfigWorld::TearDown();
    }
    // Reads the raw stored text; an empty optional means the key was never written, which is how
    // the tests check that a value was left out.
    std::optional<std::string> Key(const SettingKey& key) const {
        return ini::ReadValue(SettingsFile, key.Section, key.Name);
    }
    // Creates media/f0.mp3 up to media/f(n-1).mp3 in the test folder and adds each one; an ASSERT
    // failure here returns only from this helper, not from the test.
    void AddFiles(int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_GE(list.AddFile(dir.write("media/f" + std::to_string(i) + ".mp3"), false, false), 0);
    }
    std::vector<std::string> DefaultPlaylistLines() const {
        return SplitLines(Slurp(DefaultPlaylistFile));
    }

    TPlayerState state;
    TVXList list;
    Log log;
    FakePlayback playback{log};
    FakePane pane{log};
    FakeLayout layout{state, log};
    FakeWindow window{log};
    FakeHost host{log};
    // Declared after state and list because it holds references to both, and members are built in
    // declaration order.
    PlayerSession session{state, list, ProcessSettingsContext()};
};

// With no stored keys, every value is its default, and Create only reads.
TEST_F(SessionTest, CreateReadsTheDefaultsOfAFreshSettingsFile) {
    session.Create();
    EXPECT_EQ(state.DefaultToolMode, tmPlaylist);
    EXPECT_EQ(state.ToolsWidth, 313);
    EXPECT_EQ(ProcessSettings.Volume, 80);
    EXPECT_EQ(state.ListOptions, loLstLoad | loPlayOnStart | loNewAdd | loNewReplace | loClearOnGroup | loMulty | loMarkBad);
    EXPECT_EQ(state.InfoOptions, 0);
    EXPECT_EQ(state.ListEndAction, leRestart);
    EXPECT_TRUE(state.ShowOnVideo);
    EXPECT_FALSE(state.LongCaption);
    EXPECT_TRUE(state.CloseOnViewChange);
    EXPECT_TRUE(state.ExpandTree);
    EXPECT_TRUE(state.ReadOnlyList);
    EXPECT_TRUE(state.MinimizeToTray);
    EXPECT_TRUE(ProcessSettings.Beep);
    EXPECT_FALSE(state.RestartOnHostExit);
    EXPECT_EQ(ProcessSettings.OsdMode, 2);
    EXPECT_EQ(state.RestartItem, -1);
    EXPECT_EQ(state.RestartPosition, 0);
    // Creating writes nothing.
    EXPECT_FALSE(FileExists(SettingsFile) && !ini::SectionNames(SettingsFile).empty());
}

TEST_F(SessionTest, StoredValuesAreReadAndOutOfRangeOnesGiveTheirDefault) {
    struct Case {
        const SettingKey& key;
        const char* value;
    };
    // Each value is written as raw text before Create, so the session parses it as it would a
    // hand-edited file.
    const std::vector<Case> stored = {
        {keys::TOOLS_DEF, "99"},  {keys::VOLUME, "500"},  {keys::I_FAST, "1"},        {keys::I_FASTNET, "1"},
        {keys::NOEXIT, "1"},      {keys::NEWADD, "0"},    {keys::LISTCOMPLEET, "2"},  {keys::TOOLS_SZ_W, "240"},
        {keys::LONGCAP, "1"},     {keys::ARATIO, "7"},    {keys::M_STOPFADE, "0"},    {keys::VIEWMODE_TOL, "0"},
    };
    for (const Case& c : stored)
        ini::WriteString(SettingsFile, c.key.Section, c.key.Name, c.value);
    // NOEXIT turns into RestartOnHostExit only when the host reports the launcher, as the end of
    // this test shows.
    host.launcher = true;
    session.Create();
    EXPECT_EQ(state.DefaultToolMode, tmPlaylist);
    // The stored 500 comes back as 100, not as the default 80, and the stored 99 for TOOLS_DEF
    // gives tmPlaylist.
    EXPECT_EQ(ProcessSettings.Volume, 100);
    EXPECT_EQ(state.InfoOptions, ioFast); // the fast mode covers network files too
    EXPECT_TRUE(state.RestartOnHostExit);
    EXPECT_TRUE(ProcessSettings.NoExit);
    EXPECT_FALSE(state.HasListOption(loNewAdd));
    // LISTCOMPLEET "2" selects leCloseWindow.
    EXPECT_EQ(state.ListEndAction, leCloseWindow);
    EXPECT_EQ(state.ToolsWidth, 240);
    EXPECT_TRUE(state.LongCaption);

    // ARATIO, M_STOPFADE and VIEWMODE_TOL are checked only after this call. ARATIO "7" gives
    // AspectMode 1, M_STOPFADE "0" leaves only the start and seek fades, and VIEWMODE_TOL "0"
    // leaves vfRemote alone in ViewFlags.
    ReadStartupSettings(ProcessSettingsContext(), state, true);
    EXPECT_EQ(ProcessSettings.AspectMode, 1);
    EXPECT_EQ(ProcessSettings.FadeFlags, M_STARTFADE | M_SEEKFADE);
    EXPECT_EQ(state.ViewFlags, vfRemote);
    EXPECT_TRUE(state.UseVideoSize);

    // Without the launcher beside the plug-in the player cannot be restarted.
    host.launcher = false;
    // Only the sgEvents group is read again, so the flag is recomputed with the launcher gone
    // while everything else stays.
    ReadSettingsGroups(ProcessSettingsContext(), sgEvents, state, host.LauncherPresent());
    EXPECT_FALSE(state.RestartOnHostExit);
}

TEST_F(SessionTest, DestroyWritesEveryKeyTheWindowKeeps) {
    session.Create();
    // Destroy saves only after StartupCompleted; AFailedStartUpLeavesEveryFileAsItWas shows the
    // opposite case.
    session.StartupCompleted();
    state.ViewFlags = vfRemote;
    state.DefaultToolMode = tmFileInfo;
    state.ToolsWidth = 222;
    state.ReadOnlyList = false;
    state.ShowOnVideo = false;
    state.ExpandTree = false;
    state.ListerViewOnClose = 4;
    ProcessSettings.AspectMode = 2;
    ProcessSettings.Volume = 35;
    session.Destroy();
    // tmFileInfo is stored as "2", and vfRemote is split into VIEWMODE_REM "1" and VIEWMODE_TOL
    // "0".
    const std::vector<std::pair<const SettingKey*, std::string>> expected = {
        {&keys::INT_SZ_X, "40"},     {&keys::INT_SZ_Y, "30"},     {&keys::INT_SZ_W, "640"},
        {&keys::INT_SZ_H, "420"},    {&keys::TOOLS_SZ_W, "222"},  {&keys::TOOLS_DEF, "2"},
        {&keys::VIEWMODE_REM, "1"},  {&keys::VIEWMODE_TOL, "0"},  {&keys::READONLY, "0"},
        {&keys::SHOWONVIDEO, "0"},   {&keys::ARATIO, "2"},        {&keys::EXPANDIT, "0"},
        {&keys::VOLUME, "35"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(Key(*key), value) << key->Name;
    // The player window record is cleared, then the viewer is released, and the host gets back
    // ListerViewOnClose, here 4.
    EXPECT_EQ(log, (Log{"Window.ClearPlayerWnd", "Window.ReleaseLister"}));
    EXPECT_EQ(host.released, std::vector<int>{4});
}

TEST_F(SessionTest, TheRectangleIsKeptOnlyFromANormalWindow) {
    struct Case {
        const char* what;
        bool fullScreen, normal;
        THostMode mode;
        bool readable;
    };
    // Each row blocks the rectangle for a single reason: full screen, a window that is not normal,
    // quick-view hosting, or no readable rectangle.
    const std::vector<Case> cases = {
        {"full screen", true, true, THostMode::Standalone, true},
        {"minimised", false, false, THostMode::Standalone, true},
        {"quick view", false, true, THostMode::QuickView, true},
        {"rectangle unknown", false, true, THostMode::InLister, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings file is removed before each row, so a key found after Destroy can only have
        // come from this row's session.
        std::remove(SettingsFile.c_str());
        layout.fullScreen = c.fullScreen;
        window.normal = c.normal;
        host.mode = c.mode;
        if (!c.readable) window.rect.reset();
        PlayerSession s(state, list, ProcessSettingsContext());
        s.SetLayout(&layout);
        s.SetWindow(&window);
        s.SetHost(&host);
        s.StartupCompleted();
        s.Destroy();
        EXPECT_FALSE(Key(keys::INT_SZ_X));
        EXPECT_FALSE(Key(keys::INT_SZ_H));
        EXPECT_TRUE(Key(keys::VOLUME)); // the rest is written all the same
    }
}

TEST_F(SessionTest, ClosingWithEntriesSavesTheDefaultPlaylist) {
    // The whole road: three files, the close command, the window's shutdown.
    session.Create();
    session.StartupCompleted();
    AddFiles(3);
    // The fake window runs Destroy when it closes, as the real window's shutdown would, so cmExit
    // drives the whole path.
    window.onClose = [&] { session.Destroy(); };
    TConcerns c;
    c.Window = &window;
    c.Session = &session;
    CommandDispatcher d(state, c);
    ASSERT_TRUE(d.ExecCommand(cmExit, 0));
    EXPECT_EQ(DefaultPlaylistLines(), list.Items());
    EXPECT_EQ(DefaultPlaylistLines().size(), 3u);
    // The same thirteen keys as in DestroyWritesEveryKeyTheWindowKeeps, checked only for being
    // present.
    for (const SettingKey* key : {&keys::INT_SZ_X, &keys::INT_SZ_Y, &keys::INT_SZ_W, &keys::INT_SZ_H, &keys::TOOLS_SZ_W,
                                  &keys::TOOLS_DEF, &keys::VIEWMODE_REM, &keys::VIEWMODE_TOL, &keys::READONLY,
                                  &keys::SHOWONVIDEO, &keys::ARATIO, &keys::EXPANDIT, &keys::VOLUME})
        EXPECT_TRUE(Key(*key)) << key->Name;
}

TEST_F(SessionTest, WhenTheDefaultPlaylistIsSavedOrDeleted) {
    struct Case {
        const char* what;
        bool lstLoad, noExit;
        THostMode mode;
        int entries;
        bool kept;
    };
    // Saving follows loLstLoad unless the list is empty, and RestartOnHostExit also keeps the
    // file, but only under a host other than Standalone.
    const std::vector<Case> cases = {
        {"auto save on", true, false, THostMode::Standalone, 2, true},
        {"auto save off", false, false, THostMode::Standalone, 2, false},
        {"empty list", true, false, THostMode::Standalone, 0, false},
        {"host exit keeps playing", false, true, THostMode::InLister, 2, true},
        {"a stand-alone player never restarts", false, true, THostMode::Standalone, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An old one-entry playlist is written before every row, so a deletion can be seen, and so
        // a kept file must match the new list rather than this entry.
        WritePlaylistFile(DefaultPlaylistFile, pfCRV, {"/old/x.mp3|x|1"});
        list.Clear();
        AddFiles(c.entries);
        state.ListOptions = c.lstLoad ? loLstLoad : 0;
        state.RestartOnHostExit = c.noExit;
        host.mode = c.mode;
        PlayerSession s(state, list, ProcessSettingsContext());
        s.SetHost(&host);
        s.StartupCompleted();
        s.Destroy();
        EXPECT_EQ(FileExists(DefaultPlaylistFile), c.kept);
        if (c.kept) {
            EXPECT_EQ(DefaultPlaylistLines(), list.Items());
        }
    }
}

TEST_F(SessionTest, ADefaultPlaylistThatCouldNotBeReadIsNeverReplaced) {
    const std::string original = "/music/on-a-drive-not-mounted.mp3|song|200\r\n/music/b.mp3|b|100\r\n";
    struct Case {
        const char* what;
        std::function<void()> spoil; // makes the file unreadable for this start
        int entriesAdded;
    };
    const std::vector<Case> cases = {
        {"the load refused, files added later", [&] { list.OnBeforeLoad = [](TVXList&, bool& allow) { allow = false; }; }, 2},
        {"the load refused, the list left empty", [&] { list.OnBeforeLoad = [](TVXList&, bool& allow) { allow = false; }; }, 0},
        {"no read permission", [&] { ::chmod(DefaultPlaylistFile.c_str(), 0); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Root can read a file with mode 0, so on root this row could not make the load fail and
        // is skipped.
        if (std::string(c.what) == "no read permission" && ::geteuid() == 0) continue; // root reads anything
        CreateDirs(ParentDir(DefaultPlaylistFile));
        ::chmod(DefaultPlaylistFile.c_str(), 0644);
        ASSERT_TRUE(WriteFileAtomic(DefaultPlaylistFile, original));
        list.OnBeforeLoad = nullptr;
        list.Clear();
        PlayerSession s(state, list, ProcessSettingsContext());
        // Set after the session is built and before the load, since LoadDefaultPlaylist checks it.
        state.ListOptions = loLstLoad;
        c.spoil();
        // A load that fails marks the file as protected. From then on, neither RecordRestart nor
        // Destroy writes it, even when files were added afterwards.
        EXPECT_FALSE(s.LoadDefaultPlaylist());
        EXPECT_TRUE(s.DefaultPlaylistProtected());
        list.OnBeforeLoad = nullptr;
        AddFiles(c.entriesAdded);
        s.StartupCompleted();
        EXPECT_TRUE(s.RecordRestart());
        s.Destroy();
        ::chmod(DefaultPlaylistFile.c_str(), 0644);
        EXPECT_EQ(Slurp(DefaultPlaylistFile), original);
    }
    // A playlist that loads is the list of this run: saved over the old file at the close.
    ASSERT_TRUE(WriteFileAtomic(DefaultPlaylistFile, original));
    list.Clear();
    PlayerSession s(state, list, ProcessSettingsContext());
    state.ListOptions = loLstLoad;
    EXPECT_TRUE(s.LoadDefaultPlaylist());
    EXPECT_FALSE(s.DefaultPlaylistProtected());
    s.StartupCompleted();
    list.Delete(1);
    s.Destroy();
    EXPECT_EQ(DefaultPlaylistLines(), list.Items());
}

TEST_F(SessionTest, AFailedStartUpLeavesEveryFileAsItWas) {
    WritePlaylistFile(DefaultPlaylistFile, pfCRV, {"/old/x.mp3|x|1"});
    const std::string before = Slurp(DefaultPlaylistFile);
    session.Create();
    AddFiles(2);
    // At a completed close, a list option of 0 would delete the playlist. Here the close must not
    // touch it at all.
    state.ListOptions = 0; // would delete it
    session.Destroy();     // the start-up never completed
    EXPECT_EQ(Slurp(DefaultPlaylistFile), before);
    EXPECT_FALSE(Key(keys::VOLUME));
    EXPECT_FALSE(Key(keys::INT_SZ_X));
    // The record is cleared all the same; no viewer is given back.
    EXPECT_EQ(log, Log{"Window.ClearPlayerWnd"});
}

TEST_F(SessionTest, RecordRestartKeepsTheWindowOpen) {
    session.Create();
    session.StartupCompleted();
    AddFiles(3);
    pane.selected = 2;
    // The selected row 2 and the position 61500 become RestartItem and RestartPosition. The
    // playlist, the rectangle and the tools width are written as at a close, but the window stays
    // open.
    playback.position = 61500;
    TConcerns c;
    c.Window = &window;
    c.Session = &session;
    CommandDispatcher d(state, c);
    ASSERT_TRUE(d.ExecCommand(cmRecordRestart, 0));
    EXPECT_EQ(state.RestartItem, 2);
    EXPECT_EQ(state.RestartPosition, 61500);
    EXPECT_EQ(DefaultPlaylistLines().size(), 3u);
    EXPECT_EQ(Key(keys::INT_SZ_W), "640");
    EXPECT_EQ(Key(keys::TOOLS_SZ_W), "313");
    EXPECT_FALSE(state.Closing);
    EXPECT_TRUE(log.empty()); // no close, no record cleared
    // Full screen: the position is recorded, the rectangle is not.
    std::remove(SettingsFile.c_str());
    layout.fullScreen = true;
    ASSERT_TRUE(d.ExecCommand(cmRecordRestart, 0));
    EXPECT_FALSE(Key(keys::INT_SZ_W));
}

} // namespace
} // namespace qv
