// Files brought in and the playlist written out: the hand-over of a file (500) and of a playlist
// (502) from another process, the open dialog (11), and saving the playlist (13, 14).
#include <gtest/gtest.h>

#include "WindowFakes.h"
#include "config/ConfigFixture.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "config/SettingsKeys.h"
#include "platform/IniFile.h"
#include "windows/main/FileCommands.h"

namespace qv {
namespace {

using namespace qv::test;
using Lines = std::vector<std::string>;

class FileCommandsTest : public ConfigWorld {
protected:
    void SetUp() override {
        ConfigWorld::SetUp();
        ProcessSettings = TProcessSettings{};
        list.CollectInfo = [](TMediaInfoRec& rec, const std::string&) {
            rec.StreamCount = 1;
            rec.Streams[0].Kind = skAudio;
            rec.Streams[0].Duration = 10.0;
            return true;
        };
        playback.state = &state;
        files.SetPlaylistPane(&pane);
        files.SetDialogs(&dialogs);
        files.SetWindow(&window);
        state.ListOptions = loNewAdd | loNewReplace | loLstLoad;
        for (const char* n : {"a.mp3", "b.mp3", "c.mp3"})
            media[n] = dir.write(std::string("media/") + n);
    }
    void TearDown() override {
        ProcessSettings = TProcessSettings{};
        ConfigWorld::TearDown();
    }
    Lines Paths() const {
        Lines out;
        for (int i = 0; i < list.Count(); ++i)
            out.push_back(list.PathAt(i));
        return out;
    }
    std::string Crv(const std::string& name, const Lines& names) {
        std::string text;
        for (const std::string& n : names)
            text += media[n] + "|" + n + "|10\r\n";
        return dir.write(name, text);
    }

    TPlayerState state;
    TVXList list;
    Log log;
    FakePlayback playback{log};
    FakePane pane{log};
    FakeDialogs dialogs{log};
    FakeWindow window{log};
    FileCommands files{state, list, playback, ProcessSettingsContext()};
    std::map<std::string, std::string> media;
};

TEST_F(FileCommandsTest, AHandedFileJoinsThePlaylistOnlyWhenItPlays) {
    ASSERT_GE(list.AddFile(media["a.mp3"], false, true), 0);
    // It does not open: the list keeps its one entry (and no earlier file is added).
    playback.opens = false;
    EXPECT_FALSE(files.PlayHandedFile(media["b.mp3"]));
    EXPECT_EQ(Paths(), Lines{media["a.mp3"]});
    // It opens: added and selected; handed again, it replaces its own entry.
    playback.opens = true;
    EXPECT_TRUE(files.PlayHandedFile(media["b.mp3"]));
    EXPECT_TRUE(files.PlayHandedFile(media["b.mp3"]));
    EXPECT_EQ(Paths(), (Lines{media["a.mp3"], media["b.mp3"]}));
    EXPECT_EQ(pane.selected, 1);
    // Without "add new files" a one-entry list is replaced by the new file.
    state.ListOptions = 0;
    list.Clear();
    list.AddFile(media["a.mp3"], false, false);
    EXPECT_TRUE(files.PlayHandedFile(media["c.mp3"]));
    EXPECT_EQ(Paths(), Lines{media["c.mp3"]});
    // While the pane works on the list, the file plays and the list waits.
    pane.busy = true;
    EXPECT_TRUE(files.PlayHandedFile(media["a.mp3"]));
    EXPECT_EQ(Paths(), Lines{media["c.mp3"]});
    EXPECT_EQ(state.CurrentFile, media["a.mp3"]);
    // No engine yet: refused, nothing played.
    playback.engine = false;
    log.clear();
    EXPECT_FALSE(files.PlayHandedFile(media["b.mp3"]));
    EXPECT_TRUE(log.empty());
}

TEST_F(FileCommandsTest, AHandedPlaylistThatCannotBeLoadedAsksWhatToKeep) {
    const std::string empty = dir.write("empty.crv", ""); // read, but gives no entry
    struct Case {
        TAnswer answer;
        bool result;
        bool restored;
    };
    for (const Case& c : {Case{TAnswer::Yes, true, true}, Case{TAnswer::No, true, false},
                          Case{TAnswer::Cancel, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        ASSERT_TRUE(list.LoadFromFile(Crv("before.crv", {"a.mp3", "b.mp3"})));
        dialogs.answer = c.answer;
        dialogs.questions.clear();
        EXPECT_EQ(files.LoadHandedPlaylist(empty), c.result);
        EXPECT_EQ(dialogs.questions, Lines{"Playlist empty\nRestore previos playlist?"});
        EXPECT_EQ(list.Count(), c.restored ? 2 : 0);
        EXPECT_FALSE(list.HasBackup());
    }
    // An older backup of the list never comes back in place of an empty list.
    ASSERT_TRUE(list.LoadFromFile(Crv("old.crv", {"c.mp3"})));
    list.MakeBackup();
    list.Clear();
    dialogs.answer = TAnswer::Yes;
    EXPECT_TRUE(files.LoadHandedPlaylist(empty));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(FileCommandsTest, AHandedPlaylistPlaysItsFirstPlayableEntry) {
    const std::string good = Crv("good.crv", {"a.mp3", "b.mp3"});
    EXPECT_TRUE(files.LoadHandedPlaylist(good));
    EXPECT_EQ(log, (Log{"Playback.PlayFirstPlayable", "Playlist.ClearSortMarks", "Window.ForceFocus",
                        "Window.UpdateCaption"}));
    EXPECT_EQ(pane.saveEnabled, false);
    // The answer to "continue?" when nothing in it plays is the reply.
    playback.firstPlayable = false;
    EXPECT_FALSE(files.LoadHandedPlaylist(good));
    // Without "play on start" it is loaded only.
    ini::WriteString(SettingsFile, keys::PLAYONSTART.Section, keys::PLAYONSTART.Name, "0");
    log.clear();
    EXPECT_TRUE(files.LoadHandedPlaylist(good));
    EXPECT_EQ(log.front(), "Playlist.ClearSortMarks");
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(FileCommandsTest, OpenTakesAMediaFileOrAPlaylist) {
    dialogs.choice = TFileChoice{media["b.mp3"], 3};
    EXPECT_TRUE(files.Open());
    EXPECT_EQ(Paths(), Lines{media["b.mp3"]});
    EXPECT_EQ(list.CurrentIndex, 0);
    EXPECT_EQ(ProcessSettings.LastDir, dir.file("media/"));
    EXPECT_EQ(ini::ReadValue(SettingsFile, "SHELL", "FILTERIDX_L"), "3");
    // A playlist replaces the list and plays its current entry.
    dialogs.choice = TFileChoice{Crv("pick.crv", {"a.mp3", "c.mp3"}), 18};
    log.clear();
    EXPECT_TRUE(files.Open());
    EXPECT_EQ(Paths(), (Lines{media["a.mp3"], media["c.mp3"]}));
    EXPECT_EQ(log, (Log{"Dialogs.ChooseMediaFile", "Playback.PlayListItem"}));
    // Cancelled: nothing happens.
    dialogs.choice.reset();
    log.clear();
    EXPECT_TRUE(files.Open());
    EXPECT_EQ(log, Log{"Dialogs.ChooseMediaFile"});
}

TEST_F(FileCommandsTest, AFailedSaveLeavesThePlaylistToBeSavedAgain) {
    ASSERT_GE(list.AddFile(media["a.mp3"], false, false), 0);
    ASSERT_TRUE(list.Modified);
    // "New playlist" has no file: the name is asked for; a folder that does not exist fails.
    dialogs.choice = TFileChoice{dir.file("no/such/folder/list.m3u"), 1};
    EXPECT_FALSE(files.SaveList(false));
    EXPECT_EQ(dialogs.warnings.size(), 1u);
    EXPECT_TRUE(list.Modified);
    EXPECT_FALSE(pane.saveEnabled.has_value());
    // A good name saves, in the chosen format, and the save button goes off.
    dialogs.choice = TFileChoice{dir.file("list"), 5};
    EXPECT_TRUE(files.SaveList(false));
    EXPECT_EQ(list.FilePath, dir.file("list.CRV"));
    EXPECT_TRUE(FileExists(list.FilePath));
    EXPECT_FALSE(list.Modified);
    EXPECT_EQ(pane.saveEnabled, false);
    // Saved under its name now, without a question; 14 always asks.
    log.clear();
    EXPECT_TRUE(files.SaveList(false));
    EXPECT_TRUE(log.empty());
    dialogs.choice.reset();
    EXPECT_TRUE(files.SaveList(true));
    EXPECT_EQ(log, Log{"Dialogs.ChoosePlaylistName"});
}

} // namespace
} // namespace qv
