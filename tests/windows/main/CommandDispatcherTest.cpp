// ExecCommand: every code of the command table reaches its concern, and every request that is
// not a command, carries a parameter outside its range, would open a second dialog, comes while
// the playlist is busy or after the window began to close, is refused without a change.
#include <gtest/gtest.h>

#include <climits>

#include "WindowFakes.h"
#include "windows/main/CommandDispatcher.h"
#include "windows/main/CommandTable.h"

namespace qv {
namespace {

using namespace qv::test;

// Records its one call in the shared log under the "Session." prefix and reports success; the
// table test reads that prefix as the concern a command reached.
class FakeSession : public ISessionCommands {
public:
    explicit FakeSession(Log& log) : log_(log) {}
    bool RecordRestart() override {
        log_.push_back("Session.RecordRestart");
        return true;
    }

private:
    Log& log_;
};

// Logs each call under "Files." and keeps every handed name in files, in call order, so a test can
// see which path reached which command.
class FakeFiles : public IFileCommands {
public:
    explicit FakeFiles(Log& log) : log_(log) {}
    bool Open() override { return Note("Files.Open"); }
    bool SaveList(bool) override { return Note("Files.SaveList"); }
    bool PlayHandedFile(const std::string& name) override {
        files.push_back(name);
        return Note("Files.PlayHandedFile");
    }
    bool LoadHandedPlaylist(const std::string& name) override {
        files.push_back(name);
        return Note("Files.LoadHandedPlaylist");
    }
    std::vector<std::string> files;

private:
    // Appends to the log and answers true, so each override notes its call and succeeds in one
    // return.
    bool Note(const char* what) {
        log_.push_back(what);
        return true;
    }
    Log& log_;
};

// Turns a concern into the prefix its fake writes before the dot; a value outside the switch gives
// "?", which no log entry starts with, so such a table row fails the table test.
const char* ConcernName(TConcern c) {
    switch (c) {
    case TConcern::Session:
        return "Session";
    case TConcern::Window:
        return "Window";
    case TConcern::Files:
        return "Files";
    case TConcern::Playlist:
        return "Playlist";
    case TConcern::Layout:
        return "Layout";
    case TConcern::Info:
        return "Info";
    case TConcern::Dialogs:
        return "Dialogs";
    case TConcern::Playback:
        return "Playback";
    }
    return "?";
}

class DispatcherTest : public ::testing::Test {
protected:
    // The settings result set here is what SettingsAppliedOnlyWhenConfirmed expects the window to
    // receive after a confirmed dialog.
    DispatcherTest() {
        // A window that shows an open video with one audio stream: every command has its target.
        state.MediaKind = mkVideo;
        state.StreamCount = 1;
        state.CurrentFile = "/media/clip.avi";
        state.ToolMode = tmPlaylist;
        dialogs.settingsResult = std::uint16_t{sgFades | sgOsd};
    }
    // Every concern is filled, and all fakes write to the one log, so the order of calls across
    // concerns can be compared as a single list.
    TConcerns All() {
        TConcerns c;
        c.Playback = &playback;
        c.Layout = &layout;
        c.Playlist = &pane;
        c.Info = &info;
        c.Dialogs = &dialogs;
        c.Host = &host;
        c.Window = &window;
        c.Session = &session;
        c.Files = &files;
        return c;
    }
    // A parameter the command accepts.
    static std::int32_t ValidParam(const TCommandDef& def) {
        // A command without a range takes 0.
        if (def.ParamMin == kAnyParam) return 0;
        // These two commands get one above their lower bound; every other ranged command gets the
        // bound itself, which its range includes.
        return def.Code == cmListerMode || def.Code == cmToolModeButton ? def.ParamMin + 1 : def.ParamMin;
    }

    // Held by reference by the fake layout and by each dispatcher, so tests can change it between
    // calls and read what a command did to it.
    TPlayerState state;
    Log log;
    FakePlayback playback{log};
    FakeLayout layout{state, log};
    FakePane pane{log};
    FakeInfo info{log};
    FakeDialogs dialogs{log};
    FakeHost host{log};
    FakeWindow window{log};
    FakeSession session{log};
    FakeFiles files{log};
};

TEST_F(DispatcherTest, EveryCommandOfTheTableReachesItsConcern) {
    for (const TCommandDef& def : CommandTable()) {
        SCOPED_TRACE(def.Code);
        // Commands such as cmExit set Closing in the shared state, which would refuse every later
        // row; the copy is put back after each one.
        const TPlayerState saved = state;
        log.clear();
        CommandDispatcher d(state, All());
        // Only commands that need a file get a path; the rest get an empty name, which cmPlayFile
        // and cmLoadPlaylist refuse.
        EXPECT_TRUE(d.ExecCommand(def.Code, ValidParam(def), def.NeedsFile ? "/media/a.mp3" : ""));
        ASSERT_FALSE(log.empty());
        // The first call a command makes decides its concern: the text before the first dot of the
        // first log entry.
        const std::string concern = log.front().substr(0, log.front().find('.'));
        EXPECT_EQ(concern, ConcernName(def.Concern)) << log.front();
        state = saved;
    }
}

TEST_F(DispatcherTest, RequestsOutsideTheTableOrItsRangesAreRefusedWithoutAChange) {
    struct Case {
        std::int32_t code, param;
        std::string file;
    };
    // Codes 0, 21, 27, 9999 and the negatives are not commands; the rest are commands with a
    // parameter outside their range, or the file commands without a file.
    const std::vector<Case> cases = {
        {0, 0, ""},          {21, 0, ""},        {27, 1, ""},        {9999, 0, ""},     {-1, 0, ""},
        {INT_MIN, 0, ""},    {cmMute, 7, ""},    {cmMute, -1, ""},   {cmAspect, 5, ""}, {cmAspect, -1, ""},
        {cmPosition, 150, ""}, {cmPosition, -1, ""}, {cmToolModeButton, 9, ""}, {cmToolModeButton, -1, ""},
        {cmListerMode, 0, ""}, {cmListerMode, 8, ""}, {cmPlayFile, 0, ""}, {cmLoadPlaylist, 0, ""},
    };
    // One dispatcher for all cases, so a refused request that left any state behind would show in
    // the checks after the loop.
    CommandDispatcher d(state, All());
    const TPlayerState before = state;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.param));
        EXPECT_FALSE(d.ExecCommand(c.code, c.param, c.file));
    }
    // An empty log means no concern was called for any case.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(state.ToolMode, before.ToolMode);
    EXPECT_EQ(state.ListerViewOnClose, before.ListerViewOnClose);
    EXPECT_FALSE(state.Closing);
}

TEST_F(DispatcherTest, CommandsWithoutTheirTargetAreRefused) {
    // The streams dialog needs streams, the screenshot a video that is open.
    {
        CommandDispatcher d(state, All());
        // The state is changed after the dispatcher is built; the checks below show the dispatcher
        // reads it at each call.
        state.StreamCount = 0;
        EXPECT_FALSE(d.ExecCommand(cmStreams, 0));
        state.MediaKind = mkAudio;
        EXPECT_FALSE(d.ExecCommand(cmScreenshot, 0));
        state.MediaKind = mkVideo;
        playback.opened = false;
        EXPECT_FALSE(d.ExecCommand(cmScreenshot, 0));
        info.canTag = false;
        EXPECT_FALSE(d.ExecCommand(cmTagEditor, 0));
        // Without an engine, position and both volume commands are refused.
        playback.engine = false;
        EXPECT_FALSE(d.ExecCommand(cmPosition, 50));
        EXPECT_FALSE(d.ExecCommand(cmVolume, 1));
        EXPECT_FALSE(d.ExecCommand(cmVolumeUp, 0));
    }
    // A dialog the window does not have is not run: its command answers 0.
    {
        CommandDispatcher d(state, All());
        dialogs.missing = {cmSettings, cmScreenshot, cmStreams};
        state.MediaKind = mkVideo;
        state.StreamCount = 1;
        playback.opened = true;
        log.clear();
        EXPECT_FALSE(d.ExecCommand(cmSettings, 0));
        EXPECT_FALSE(d.ExecCommand(cmScreenshot, 0));
        EXPECT_FALSE(d.ExecCommand(cmStreams, 0));
        EXPECT_TRUE(log.empty());
        dialogs.missing.clear();
    }
    // Concerns not built yet: nothing runs, everything answers 0.
    CommandDispatcher bare(state, TConcerns{});
    for (const TCommandDef& def : CommandTable())
        EXPECT_FALSE(bare.ExecCommand(def.Code, ValidParam(def), "/media/a.mp3")) << def.Code;
    EXPECT_FALSE(state.Closing);
}

TEST_F(DispatcherTest, AfterTheCloseBeganEveryCommandIsRefused) {
    CommandDispatcher d(state, All());
    // cmExit sets Closing through the shared state; from then on every code is refused before any
    // concern is called.
    ASSERT_TRUE(d.ExecCommand(cmExit, 0));
    EXPECT_TRUE(state.Closing);
    log.clear();
    for (const TCommandDef& def : CommandTable())
        EXPECT_FALSE(d.ExecCommand(def.Code, ValidParam(def), "/media/a.mp3")) << def.Code;
    EXPECT_TRUE(log.empty());
}

// The dialog's own loop serves requests: a close from another process arrives while the
// settings dialog is open.
class ClosingDialogs : public FakeDialogs {
public:
    using FakeDialogs::FakeDialogs;
    // Runs the during hook while the dialog would be open, so a request can arrive inside it, then
    // reports the dialog as confirmed with sgFades.
    std::optional<std::uint16_t> RunSettings() override {
        if (during) during();
        return std::uint16_t{sgFades};
    }
    std::function<void()> during;
};

TEST_F(DispatcherTest, ACloseDuringADialogEndsTheDialogFirst) {
    dialogs.modal = true;
    CommandDispatcher d(state, All());
    // With a modal dialog up, the dialog is ended before the window closes, in that order.
    EXPECT_TRUE(d.ExecCommand(cmExit, 0));
    EXPECT_EQ(log, (Log{"Dialogs.RejectModal", "Window.Close"}));

    // A settings dialog the window closed under applies nothing afterwards.
    TPlayerState other;
    ClosingDialogs closing(log);
    TConcerns c = All();
    c.Dialogs = &closing;
    window.applied.clear();
    // A second dispatcher over its own state, so the first one's close does not refuse its
    // commands.
    CommandDispatcher d2(other, c);
    // Captures d2 by reference: cmExit re-enters the same dispatcher while cmSettings is still
    // running.
    closing.during = [&] { d2.ExecCommand(cmExit, 0); };
    EXPECT_TRUE(d2.ExecCommand(cmSettings, 0));
    EXPECT_TRUE(other.Closing);
    // The dialog answered sgFades, but the close that came during it means nothing is applied.
    EXPECT_TRUE(window.applied.empty());
}

TEST_F(DispatcherTest, CommandsThatOpenADialogOrChangeABusyListWait) {
    struct Case {
        std::int32_t code;
        bool refusedInDialog, refusedWhileBusy;
    };
    // Each code is tried twice: once with a modal dialog up and once with the playlist busy; the
    // expected answer is the opposite of the refusal flag.
    const std::vector<Case> cases = {
        {cmOpen, true, true},       {cmOpenFolder, true, true},     {cmSaveList, true, true},
        {cmSaveListAs, true, true}, {cmSettings, true, false},      {cmScreenshot, true, false},
        {cmStreams, true, false},   {cmLoadPlaylist, true, true},   {cmRemoveMissing, false, true},
        {cmPlayFile, false, false}, {cmPlay, false, false},         {cmVolume, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CommandDispatcher d(state, All());
        dialogs.modal = true;
        pane.busy = false;
        // The .m3u name serves the commands that need a file; the others ignore it.
        EXPECT_EQ(d.ExecCommand(c.code, 0, "/media/a.m3u"), !c.refusedInDialog);
        dialogs.modal = false;
        pane.busy = true;
        EXPECT_EQ(d.ExecCommand(c.code, 0, "/media/a.m3u"), !c.refusedWhileBusy);
    }
}

TEST_F(DispatcherTest, CommandsThatRunOtherCommands) {
    CommandDispatcher d(state, All());
    playback.playing = true;
    // cmPlayPause picks pause or play from the playing flag at the time of the call.
    d.ExecCommand(cmPlayPause, 0);
    playback.playing = false;
    d.ExecCommand(cmPlayPause, 0);
    d.ExecCommand(cmVolumeUp, 0);
    d.ExecCommand(cmVolumeDown, 0);
    // The volume parameter reaches ChangeVolume unchanged as a delta, even INT_MIN; up and down
    // pass 1 and -1.
    d.ExecCommand(cmVolume, INT_MIN);
    d.ExecCommand(cmMute, 0);
    d.ExecCommand(cmMute, 3);
    EXPECT_EQ(log, (Log{"Playback.Pause", "Playback.PlayOrResume", "Playback.ChangeVolume", "Playback.ChangeVolume",
                        "Playback.ChangeVolume", "Playback.ToggleMute", "Playback.ToggleMute"}));
    EXPECT_EQ(playback.volumeDeltas, (std::vector<std::int64_t>{1, -1, INT_MIN}));
    EXPECT_EQ(playback.muted, (std::vector<int>{1, 3})); // 0 means stream 1
    log.clear();
    // 8 keeps the window open; 9 records, then closes.
    EXPECT_TRUE(d.ExecCommand(cmRecordRestart, 0));
    EXPECT_FALSE(state.Closing);
    EXPECT_TRUE(d.ExecCommand(cmRecordAndClose, 0));
    EXPECT_EQ(log, (Log{"Session.RecordRestart", "Session.RecordRestart", "Window.Close"}));
    EXPECT_TRUE(state.Closing);
}

TEST_F(DispatcherTest, ToolModeCommandsFollowTheKindOfTheFile) {
    struct Case {
        TMediaKind kind;
        std::uint8_t mode;
        std::int32_t code;
        std::uint8_t expected;
        bool toolsShown;
    };
    const std::vector<Case> cases = {
        // Over a video the command toggles its page and the pane with it.
        {mkVideo, tmNone, cmShowPlaylist, tmPlaylist, true},
        {mkVideo, tmPlaylist, cmShowPlaylist, tmNone, false},
        {mkVideo, tmPlaylist, cmShowInfo, tmFileInfo, true},
        {mkVideo, tmFileInfo, cmShowInfo, tmNone, false},
        // Otherwise the pane stays: the playlist always, the other pages toggle with the default.
        {mkAudio, tmPlaylist, cmShowPlaylist, tmPlaylist, true},
        {mkAudio, tmFileInfo, cmShowPlaylist, tmPlaylist, true},
        {mkAudio, tmPlaylist, cmShowSysInfo, tmSystemInfo, true},
        {mkAudio, tmSystemInfo, cmShowSysInfo, tmFileInfo, true}, // the default page here is 2
        {mkMidi, tmTagEditor, cmTagEditor, tmFileInfo, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " over mode " + std::to_string(c.mode));
        state.MediaKind = c.kind;
        state.ToolMode = c.mode;
        // The default page is tmFileInfo, which is where a second press of a non-playlist page
        // leads over a non-video file.
        state.DefaultToolMode = tmFileInfo;
        CommandDispatcher d(state, All());
        EXPECT_TRUE(d.ExecCommand(c.code, 0));
        EXPECT_EQ(state.ToolMode, c.expected);
        EXPECT_EQ(layout.tools, c.toolsShown);
    }
    // The tool bar buttons raise the page commands; 0 shows no page.
    state.MediaKind = mkVideo;
    state.ToolMode = tmNone;
    CommandDispatcher d(state, All());
    // Button 3 raises the system info page; button 0 sets tmNone.
    EXPECT_TRUE(d.ExecCommand(cmToolModeButton, 3));
    EXPECT_EQ(state.ToolMode, tmSystemInfo);
    EXPECT_TRUE(d.ExecCommand(cmToolModeButton, 0));
    EXPECT_EQ(state.ToolMode, tmNone);
    // A tag editor command refused by the tag pane still answers true through its button.
    info.canTag = false;
    // The button answers true even though the tag editor command behind it was refused, and the
    // mode stays tmNone.
    EXPECT_TRUE(d.ExecCommand(cmToolModeButton, 4));
    EXPECT_EQ(state.ToolMode, tmNone);
}

TEST_F(DispatcherTest, ToolsPaneAndFullScreenOnlyChangeForAVideo) {
    CommandDispatcher d(state, All());
    // Audio: 100 answers 1 and changes nothing; 101 answers 0 (full screen refused).
    state.MediaKind = mkAudio;
    layout.tools = true;
    // Over audio the tools pane command succeeds yet calls nothing, while full screen answers
    // false.
    EXPECT_TRUE(d.ExecCommand(cmToolsPane, 0));
    EXPECT_TRUE(layout.tools);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(d.ExecCommand(cmFullScreen, 0));
    EXPECT_FALSE(layout.fullScreen);
    // Video: a hidden pane with no page comes back on the playlist.
    state.MediaKind = mkVideo;
    state.ToolMode = tmNone;
    layout.tools = false;
    // A hidden pane with tmNone opens on the playlist page; a second call hides it again.
    EXPECT_TRUE(d.ExecCommand(cmToolsPane, 0));
    EXPECT_TRUE(layout.tools);
    EXPECT_EQ(state.ToolMode, tmPlaylist);
    EXPECT_TRUE(d.ExecCommand(cmToolsPane, 0));
    EXPECT_FALSE(layout.tools);
    EXPECT_TRUE(d.ExecCommand(cmFullScreen, 0));
    EXPECT_TRUE(layout.fullScreen);
    EXPECT_TRUE(d.ExecCommand(cmFullScreen, 0));
    EXPECT_FALSE(layout.fullScreen);
}

TEST_F(DispatcherTest, ViewerModeClosesOrGivesTheViewerBack) {
    {
        // With CloseOnViewChange the requested mode is kept for the close, Closing is set, and the
        // host is not released yet.
        state.CloseOnViewChange = true;
        CommandDispatcher d(state, All());
        EXPECT_TRUE(d.ExecCommand(cmListerMode, 3));
        EXPECT_EQ(state.ListerViewOnClose, 3);
        EXPECT_TRUE(state.Closing);
        EXPECT_TRUE(host.released.empty()); // given back when the window is destroyed
    }
    state = TPlayerState{};
    state.CloseOnViewChange = false;
    CommandDispatcher d(state, All());
    // Without it, the host gets the mode at once and the window stays open.
    EXPECT_TRUE(d.ExecCommand(cmListerMode, 5));
    EXPECT_EQ(host.released, std::vector<int>{5});
    EXPECT_FALSE(state.Closing);
}

TEST_F(DispatcherTest, SettingsAppliedOnlyWhenConfirmed) {
    CommandDispatcher d(state, All());
    EXPECT_TRUE(d.ExecCommand(cmSettings, 0));
    // An empty result stands for a cancelled dialog: the command still answers true, so only the
    // first call's flags reach the window.
    dialogs.settingsResult.reset();
    EXPECT_TRUE(d.ExecCommand(cmSettings, 0));
    EXPECT_EQ(window.applied, (std::vector<std::uint16_t>{sgFades | sgOsd}));
}

TEST_F(DispatcherTest, HandedFilesReachTheFileCommandsWithTheirNames) {
    CommandDispatcher d(state, All());
    // The parameter 77 is not range-checked here; only the names are compared, in call order.
    EXPECT_TRUE(d.ExecCommand(cmPlayFile, 77, "/media/b.ogg"));
    EXPECT_TRUE(d.ExecCommand(cmLoadPlaylist, 0, "/media/list.m3u"));
    EXPECT_EQ(files.files, (std::vector<std::string>{"/media/b.ogg", "/media/list.m3u"}));
}

TEST(CommandTableTest, QuickViewSubsetAndCaptions) {
    std::vector<std::int32_t> quick;
    for (const TCommandDef& def : CommandTable())
        if (def.QuickView) quick.push_back(def.Code);
    // The quick-view rows, in table order.
    EXPECT_EQ(quick, (std::vector<std::int32_t>{10, 110, 301, 302, 303, 350, 351, 400, 401, 402, 403, 404, 410}));
    // Codes absent from the table give nullptr, so callers must check before reading a row.
    for (const std::int32_t code : {0, 1, 21, 27, 300, 504})
        EXPECT_EQ(FindCommand(code), nullptr) << code;
    ASSERT_NE(FindCommand(cmPlayFile), nullptr);
    EXPECT_EQ(FindCommand(cmPlayFile)->CaptionId, 500);
    // A caption id of 0 is what cmAspect's row carries.
    EXPECT_EQ(FindCommand(cmAspect)->CaptionId, 0);
    EXPECT_TRUE(CarriesMenuShortcut(cmOpen));
    EXPECT_TRUE(CarriesMenuShortcut(cmScreenshot));
    EXPECT_FALSE(CarriesMenuShortcut(cmPlay));
}

} // namespace
} // namespace qv
