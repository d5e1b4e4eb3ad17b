// The playlist pane's operations without widgets, over a list of the test's own and a host that
// records what the pane would show: adding files with the progress window and its Cancel,
// commands arriving while files are added, the window closing meanwhile, adding a folder, drops,
// removing missing files and sorting; and the model the list box reads.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMimeData>
#include <QUrl>

#include <functional>
#include <memory>

#include "WindowFakes.h"
#include "config/ConfigFixture.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "config/SettingsKeys.h"
#include "windows/main/PlaylistModel.h"
#include "windows/main/PlaylistOps.h"

namespace qv {
namespace {

using namespace qv::test;

class FakeOpsHost;

class FakeProgress : public IListProgress {
public:
    explicit FakeProgress(FakeOpsHost& host) : host_(host) {}
    ~FakeProgress() override;
    void SetLine(int line, const std::string& text) override;
    bool HasUserCancelled() override;
    void SetValue(std::uint32_t completed, std::uint32_t total) override;

private:
    FakeOpsHost& host_;
};

// Records the pane's side; a progress window cancels when told to, and runs a hook at each
// value as the window's events would run a command.
class FakeOpsHost : public IPlaylistOpsHost {
public:
    std::unique_ptr<IListProgress> StartProgress(TListProgressKind kind, const std::string& line1) override {
        started.push_back(kind);
        firstLines.push_back(line1);
        ++open;
        return std::make_unique<FakeProgress>(*this);
    }
    bool ChooseFolder(std::string& folder, bool& recursive, bool& newList) override {
        ++folderAsks;
        askedRecursive = recursive;
        askedNewList = newList;
        if (!chosen) return false;
        folder = *chosen;
        recursive = chooseRecursive;
        newList = chooseNewList;
        return true;
    }
    void Refill() override { ++refills; }
    void BusyChanged(bool on) override { busy.push_back(on); }
    void WaitCursor(bool on) override { cursor.push_back(on); }
    void ForceFocus() override { ++focus; }

    std::vector<TListProgressKind> started;
    std::vector<std::string> firstLines;
    int open = 0, refills = 0, folderAsks = 0, focus = 0;
    std::vector<bool> busy, cursor;
    std::optional<std::string> chosen;
    bool chooseRecursive = true, chooseNewList = false, askedRecursive = false, askedNewList = false;
    // Cancel is pressed once the value reaches cancelAt (0: never); onValue runs at each value.
    std::uint32_t cancelAt = 0, lastValue = 0;
    std::function<void(std::uint32_t value)> onValue;
};

FakeProgress::~FakeProgress() {
    --host_.open;
}
void FakeProgress::SetLine(int, const std::string&) {}
bool FakeProgress::HasUserCancelled() {
    return host_.cancelAt != 0 && host_.lastValue >= host_.cancelAt;
}
void FakeProgress::SetValue(std::uint32_t completed, std::uint32_t) {
    host_.lastValue = completed;
    if (host_.onValue) host_.onValue(completed);
}

class PlaylistOpsTest : public ConfigWorld {
protected:
    void SetUp() override {
        ConfigWorld::SetUp();
        LoadSettings();
        list.CollectInfo = [](TMediaInfoRec& rec, const std::string&) {
            rec.StreamCount = 1;
            rec.Streams[0].Kind = skAudio;
            rec.Streams[0].Duration = 30;
            return true;
        };
        list.OnChange = [this](TVXList&) { ++changes; };
        ops.SetPlayback(&playback);
    }
    void TearDown() override {
        ProcessSettings = TProcessSettings{};
        ConfigWorld::TearDown();
    }

    // Entries put in through a playlist file of the test.
    void Fill(const std::vector<std::string>& paths, int current = 0) {
        std::string text;
        for (const auto& p : paths)
            text += p + "|" + std::string(NamePart(p)) + "|10\r\n";
        list.KeepMissing = true;
        ASSERT_TRUE(list.LoadFromFile(dir.write("fill.crv", text)));
        list.KeepMissing = false;
        list.CurrentIndex = current;
        list.Modified = false;
        changes = 0;
    }
    static std::vector<std::string> Names(int n, const std::string& stem = "/music/track") {
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i)
            names.push_back(stem + std::to_string(i) + ".mp3");
        return names;
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        for (int i = 0; i < list.Count(); ++i)
            out.push_back(list.PathAt(i));
        return out;
    }

    Log log;
    TPlayerState state;
    TVXList list;
    FakeOpsHost host;
    FakePlayback playback{log};
    PlaylistOps ops{state, list, host, ProcessSettingsContext()};
    int changes = 0;
};

TEST_F(PlaylistOpsTest, ProgressOnlyBeyondTenNamesAndOneRefillForAllFiles) {
    for (int n : {10, 11, 2000}) {
        list.Clear();
        host = FakeOpsHost{};
        changes = 0;
        EXPECT_TRUE(ops.AddFiles(Names(n)));
        EXPECT_EQ(list.Count(), n);
        EXPECT_EQ(host.started.size(), n > 10 ? 1u : 0u) << n;
        if (n > 10) {
            EXPECT_EQ(host.started[0], TListProgressKind::AddFiles);
            EXPECT_EQ(host.firstLines[0], "Add files to playlist");
        }
        EXPECT_EQ(host.open, 0) << "the progress window stays open";
        // The pane is refilled once, not once per file.
        EXPECT_EQ(changes, 0) << n;
        EXPECT_EQ(host.refills, 1) << n;
        EXPECT_EQ(host.busy, (std::vector<bool>{true, false}));
    }
}

TEST_F(PlaylistOpsTest, CancelPutsTheListBackAsItWasAlsoWhenItWasEmpty) {
    for (bool empty : {true, false}) {
        list.Clear();
        list.FilePath = "New playlist";
        if (!empty) Fill({"/music/kept-a.mp3", "/music/kept-b.mp3"}, 1);
        const TListSnapshot before = list.Snapshot();
        host = FakeOpsHost{};
        host.cancelAt = 6;
        EXPECT_FALSE(ops.AddFiles(Names(11)));
        EXPECT_EQ(list.Items(), before.Items) << empty;
        EXPECT_EQ(list.CurrentIndex, before.CurrentIndex);
        EXPECT_EQ(list.Modified, before.Modified);
        EXPECT_EQ(list.FilePath, before.FilePath);
        EXPECT_EQ(host.refills, 1);
        EXPECT_EQ(host.open, 0);
        EXPECT_FALSE(ops.Busy());
    }
}

// The window's events run while files are added: what would change the list is refused, and
// the list comes out whole.
TEST_F(PlaylistOpsTest, NothingChangesTheListWhileFilesAreAdded) {
    Fill({dir.write("a.mp3"), dir.write("b.mp3")});
    std::vector<std::string> refused;
    host.onValue = [&](std::uint32_t value) {
        if (value != 3) return;
        EXPECT_TRUE(ops.Busy());
        if (!ops.DeleteRows({0})) refused.push_back("delete");
        if (!ops.MoveRow(0, 1)) refused.push_back("move");
        state.ReadOnlyList = false;
        if (!ops.SortByColumn(scPath)) refused.push_back("sort");
        if (ops.RemoveMissing() < 0) refused.push_back("remove missing");
        if (!ops.AddFiles({"/music/other.mp3"})) refused.push_back("add");
        if (!ops.Drop({"/music/other.mp3"})) refused.push_back("drop");
        host.chosen = dir.path();
        if (!ops.AddFolder()) refused.push_back("folder");
    };
    EXPECT_TRUE(ops.AddFiles(Names(12)));
    EXPECT_EQ(refused, (std::vector<std::string>{"delete", "move", "sort", "remove missing", "add", "drop",
                                                 "folder"}));
    EXPECT_EQ(host.folderAsks, 0);
    EXPECT_EQ(list.Count(), 14);
    EXPECT_EQ(list.PathAt(0), dir.file("a.mp3"));
    EXPECT_EQ(list.PathAt(13), "/music/track11.mp3");
    EXPECT_FALSE(ops.Busy());
    EXPECT_TRUE(ops.DeleteRows({0}));
}

// The window closes while files are added: the list is back as it was before the close keeps
// it, and the adding stops.
TEST_F(PlaylistOpsTest, TheWindowsCloseDuringAnAddPutsTheListBackAtOnce) {
    for (bool abortCalled : {true, false}) {
        list.Clear();
        Fill({"/music/kept.mp3"});
        const std::vector<std::string> before = list.Items();
        host = FakeOpsHost{};
        state.Closing = false;
        std::vector<std::string> atClose;
        host.onValue = [&](std::uint32_t value) {
            if (value != 5) return;
            state.Closing = true;
            if (abortCalled) {
                ops.Abort();
                atClose = list.Items();
            }
        };
        EXPECT_FALSE(ops.AddFiles(Names(11)));
        if (abortCalled) {
            EXPECT_EQ(atClose, before);
        }
        EXPECT_EQ(list.Items(), before) << abortCalled;
        EXPECT_FALSE(ops.Busy());
    }
}

TEST_F(PlaylistOpsTest, OnlyMediaFilesAreAddedAndTheFirstBecomesCurrent) {
    const std::string folder = dir.dir("folder.mp3");
    list.CurrentIndex = -1;
    EXPECT_TRUE(ops.AddFiles(
        {folder, dir.write("list.m3u", "/x.mp3\n"), "/music/notes.txt", "/music/a.mp3", "/music/b.ogg"}));
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/music/a.mp3", "/music/b.ogg"}));
    EXPECT_EQ(list.CurrentIndex, 0);
}

TEST_F(PlaylistOpsTest, AddFolderSearchesWithTheDialogsOptions) {
    const std::string music = dir.dir("music");
    dir.write("music/a.mp3");
    dir.write("music/sub/b.mp3");
    Fill({"/old/one.mp3"});
    WriteBool(keys::RECURSIVE, true);
    state.ListOptions = loClearOnGroup;

    // Cancelled: nothing happens.
    EXPECT_TRUE(ops.AddFolder());
    EXPECT_TRUE(host.askedRecursive);
    EXPECT_TRUE(host.askedNewList);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/old/one.mp3"}));
    EXPECT_TRUE(host.started.empty());

    // Not recursive (kept in the settings), added to the list (the new-list box unticked for
    // this run only).
    host.chosen = music;
    host.chooseRecursive = false;
    host.chooseNewList = false;
    EXPECT_TRUE(ops.AddFolder());
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/old/one.mp3", dir.file("music/a.mp3")}));
    EXPECT_FALSE(ReadBool(keys::RECURSIVE));
    EXPECT_EQ(host.started, (std::vector<TListProgressKind>{TListProgressKind::Search}));
    EXPECT_EQ(host.firstLines.back(), "Find media files");
    EXPECT_EQ(host.focus, 1);
    EXPECT_TRUE(state.HasListOption(loClearOnGroup));

    // Recursive into a new list.
    host.chooseRecursive = true;
    host.chooseNewList = true;
    EXPECT_TRUE(ops.AddFolder());
    EXPECT_EQ(Paths(), (std::vector<std::string>{dir.file("music/a.mp3"), dir.file("music/sub/b.mp3")}));
    EXPECT_EQ(list.FilePath, "newlist");
    EXPECT_TRUE(ReadBool(keys::RECURSIVE));

    // A cancelled search leaves the list alone.
    const std::vector<std::string> before = list.Items();
    host.cancelAt = 1;
    host.lastValue = 1;
    EXPECT_TRUE(ops.AddFolder());
    EXPECT_EQ(list.Items(), before);
}

// Cancelling the adding of a folder's files takes back the whole command: the list that was
// cleared for the folder comes back too.
TEST_F(PlaylistOpsTest, CancellingAFoldersFilesBringsBackTheClearedList) {
    for (int i = 0; i < 12; ++i)
        dir.write("many/f" + std::to_string(i) + ".mp3");
    Fill({"/old/one.mp3", "/old/two.mp3"}, 1);
    list.FilePath = dir.write("old.crv");
    const TListSnapshot before = list.Snapshot();
    host.chosen = dir.file("many");
    host.chooseNewList = true;
    host.cancelAt = 4;
    EXPECT_TRUE(ops.AddFolder());
    EXPECT_EQ(list.Items(), before.Items);
    EXPECT_EQ(list.FilePath, before.FilePath);
    EXPECT_EQ(list.CurrentIndex, 1);
}

TEST_F(PlaylistOpsTest, ADropTakesFoldersFilesAndPlaylistsInTheirOrder) {
    dir.write("drop/x.mp3");
    dir.write("drop/y.wav");
    const std::string file = dir.write("single.ogg");
    const std::string playlist = dir.write("saved.crv", "/saved/one.mp3|One|5\r\n");
    list.KeepMissing = true; // the playlist's own file is not there
    EXPECT_TRUE(ops.Drop({dir.file("drop"), file, playlist, "/music/notes.txt"}));
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/saved/one.mp3", dir.file("drop/x.mp3"),
                                                 dir.file("drop/y.wav"), file}));
    EXPECT_EQ(log, (Log{"Playback.PlayListItem"}));
    EXPECT_EQ(host.started, (std::vector<TListProgressKind>{TListProgressKind::Search}));

    // A folder whose search is cancelled drops nothing at all, not even the files before it.
    list.Clear();
    host = FakeOpsHost{};
    host.cancelAt = 1;
    host.lastValue = 1;
    EXPECT_FALSE(ops.Drop({file, dir.file("drop"), dir.write("later.mp3")}));
    EXPECT_EQ(list.Count(), 0);
}

// Missing files go by their rows: a file listed twice, or a name that differs only in letter
// case, is its own row. The pane is refreshed afterwards.
TEST_F(PlaylistOpsTest, RemoveMissingTakesOutExactlyTheMissingRows) {
    const std::string here = dir.write("Here.mp3");
    Fill({here, dir.file("gone.mp3"), here, dir.file("here.mp3"), dir.file("gone.mp3")}, 2);
    EXPECT_EQ(ops.RemoveMissing(), 3);
    EXPECT_EQ(Paths(), (std::vector<std::string>{here, here}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(host.cursor, (std::vector<bool>{true, false}));
    EXPECT_EQ(ops.RemoveMissing(), 0);
    list.Clear();
    EXPECT_EQ(ops.RemoveMissing(), 0);
}

TEST_F(PlaylistOpsTest, SortingByAColumnAndReadOnly) {
    Fill({"/m/b.mp3", "/m/a.mp3", "/m/c.mp3"});
    list.SortColumn = scTitle;
    list.SortAscending = false;
    state.ReadOnlyList = true;
    EXPECT_FALSE(ops.SortByColumn(scPath));
    EXPECT_EQ(list.PathAt(0), "/m/b.mp3");
    EXPECT_EQ(list.SortColumn, scTitle);

    state.ReadOnlyList = false;
    EXPECT_TRUE(ops.SortByColumn(scPath)); // another column: direction kept (descending)
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/m/c.mp3", "/m/b.mp3", "/m/a.mp3"}));
    EXPECT_TRUE(ops.SortByColumn(scPath)); // the same column: the other way round
    EXPECT_TRUE(list.SortAscending);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}));
    EXPECT_FALSE(ops.SortByColumn(3));
}

// The model shows the list's rows as of its last refill, and nothing of rows that went.
TEST_F(PlaylistOpsTest, TheModelShowsTheListAsOfItsLastRefill) {
    const std::string here = dir.write("here.mp3");
    Fill({here, dir.file("gone.mp3")});
    PlaylistModel model(list, ProcessSettingsContext());
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Title");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Time");
    EXPECT_EQ(model.index(0, 0).data().toString(), "here.mp3");
    EXPECT_EQ(model.index(0, 1).data().toString(), QString::fromStdString(here));
    EXPECT_EQ(model.index(0, 2).data().toString(), "0:00:10");

    // The missing file is marked only while MARKBAD is on.
    EXPECT_FALSE(model.index(1, 0).data(PlaylistModel::MissingRole).toBool());
    model.MarkMissing = true;
    EXPECT_FALSE(model.index(0, 0).data(PlaylistModel::MissingRole).toBool());
    EXPECT_TRUE(model.index(1, 0).data(PlaylistModel::MissingRole).toBool());

    list.OnChange = nullptr;
    list.Delete(1);
    list.AddFile("/m/new1.mp3", false, false);
    list.AddFile("/m/new2.mp3", false, false);
    EXPECT_EQ(model.rowCount(), 2);
    list.Clear();
    EXPECT_FALSE(model.index(1, 0).data().isValid());
    model.Refill();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(PlaylistOpsTest, ADragCarriesItsRowsAndTheFilesAsACopy) {
    Fill({"/m/a b.mp3", "/m/c.mp3", "/m/d.mp3"});
    PlaylistModel model(list, ProcessSettingsContext());
    std::unique_ptr<QMimeData> data(
        model.mimeData({model.index(2, 0), model.index(0, 1), model.index(2, 2)}));
    ASSERT_TRUE(data);
    EXPECT_EQ(PlaylistModel::DraggedRows(*data), (std::vector<int>{0, 2}));
    ASSERT_EQ(data->urls().size(), 2);
    EXPECT_EQ(data->urls()[0].toLocalFile(), "/m/a b.mp3");
    EXPECT_EQ(model.supportedDragActions(), Qt::CopyAction);
}

} // namespace
} // namespace qv
