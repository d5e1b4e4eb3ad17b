// The tools pane's pages in the main window, offscreen, over an engine that plays nothing
// (FakeEngine.h) and files made by encoders: drops on the playlist with the progress window and
// its Cancel, a hand-over while files are added, deleting selected lines, the header's sort
// marks, Enter on a line, the information pages and the tag editor's page.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>

#include "FakeEngine.h"
#include "FakeShellDialogs.h"
#include "MainWindowWorld.h"
#include "TestMedia.h"
#include "WidgetTestApp.h"
#include "WindowFakes.h"
#include "config/ConfigFixture.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "config/SettingsKeys.h"
#include "controls/APIDialogs.h"
#include "controls/VxPanel.h"
#include "mediainfo/MediaInfoString.h"
#include "mediainfo/VX_MediaInfo.h"
#include "windows/main/FormLayout.h"
#include "windows/main/MainPanes.h"
#include "windows/main/PlaylistModel.h"
#include "windows/main/PlaylistPane.h"
#include "windows/main/QuorvistaForm.h"
#include "windows/main/SettingsGroups.h"
#include "windows/main/TagPane.h"

namespace qv {
namespace {

using namespace qv::test;

// Registers the widget application environment for the whole test binary; gtest takes ownership of
// the object, and the pointer is kept only so that the call runs during static initialisation.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetApp);

// One record per progress window that was started, holding exactly the arguments Start received,
// so a test can check the owner, the modality and the bar flags afterwards.
struct TProgressStart {
    QWidget* owner;
    bool modal, noBar, noMinimize, autoTime;
};

// The desktop's dialogs: progress windows that record how they were started and cancel when
// told to; every other dialog is declined.
class FakeShell : public FakeShellDialogs {
public:
    // Every call is forwarded to the shell that created the window, so all progress windows in a
    // test share the same starts, firstLines, open and value.
    class Progress : public IProgressWindow {
    public:
        explicit Progress(FakeShell& shell) : shell_(shell) {}
        // Start adds one to open and Stop takes one away, so open is back at 0 only when every
        // window that was started has also been stopped.
        void Start(QWidget* owner, bool modal, bool noBar, bool noMinimize, bool autoTime) override {
            shell_.starts.push_back({owner, modal, noBar, noMinimize, autoTime});
            ++shell_.open;
        }
        void SetLine(int line, const std::string& text) override {
            if (line == 1) shell_.firstLines.push_back(text);
        }
        // processEvents lets queued events run each time the add polls for a cancel. With cancelAt
        // 5, the answer turns true once SetValue has reported 5 or more; a cancelAt of 0 never
        // cancels.
        bool HasUserCancelled() override {
            QCoreApplication::processEvents();
            return shell_.cancelAt != 0 && shell_.value >= shell_.cancelAt;
        }
        // The total is ignored. onValue runs inside the progress update itself, so a test can act
        // in the middle of a running add.
        void SetValue(std::uint32_t completed, std::uint32_t) override {
            shell_.value = completed;
            if (shell_.onValue) shell_.onValue(completed);
        }
        void Stop() override { --shell_.open; }

    private:
        FakeShell& shell_;
    };

    // The count is reset for each new window, so a value left over from an earlier add cannot
    // trigger an immediate cancel.
    std::unique_ptr<IProgressWindow> CreateProgress(const QString&) override {
        value = 0;
        return std::make_unique<Progress>(*this);
    }

    std::vector<TProgressStart> starts;
    std::vector<std::string> firstLines;
    // The number of progress windows currently started and not yet stopped.
    int open = 0;
    std::uint32_t value = 0, cancelAt = 0;
    std::function<void(std::uint32_t)> onValue;
};

// The fixture builds its world on MainWindowWorld; its shell member replaces the desktop's dialogs
// for as long as shellOverride lives.
class PanesFormTest : public MainWindowWorld {
protected:
    void Start() {
        // Shows the form so that the isVisible checks in the tests can be true.
        BuildForm({.layTools = false});
        form->show();
    }
    // A real MP3 under a name of the test's own.
    std::string Mp3(const std::string& name) {
        // Every call writes a fresh copy of the same fixture under its own name, so all of these
        // files carry the same tags, including the title the first test expects.
        return dir.write("media/" + name, Slurp(Fixture("lame-cbr-id3.mp3")));
    }
    // Names the files drop0.mp3 up to drop(n-1).mp3, so each file is a distinct path and the list
    // order can be checked against this vector.
    std::vector<std::string> Mp3s(int n) {
        std::vector<std::string> files;
        for (int i = 0; i < n; ++i)
            files.push_back(Mp3("drop" + std::to_string(i) + ".mp3"));
        return files;
    }
    // findChild searches all of the form's descendants by objectName and returns null when no
    // child of type W has that name.
    template <typename W> W* Find(const char* name) const {
        return form->findChild<W*>(QString::fromLatin1(name));
    }
    QTreeView* ListBox() const { return Find<QTreeView>("aPlayListBox"); }
    TPlaylistPane& Pane() { return form->Panes().Playlist(); }
    // The titles are read from the list itself, in list order, and not from the view.
    std::vector<std::string> Titles() const {
        std::vector<std::string> out;
        for (int i = 0; i < form->List().Count(); ++i)
            out.push_back(form->List().TitleAt(i));
        return out;
    }
    // Writes one "path|title|3" line ending in CRLF for each entry, then loads that file. An
    // ASSERT failure here returns only from this helper, not from the calling test.
    void Fill(const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string text;
        for (const auto& [path, title] : entries)
            text += path + "|" + title + "|3\r\n";
        ASSERT_TRUE(form->List().LoadFromFile(dir.write("fill.crv", text)));
    }
    // Drops the files on the list as a file manager would, proposing to move them. The answer
    // is what the drop told the source.
    Qt::DropAction DropFiles(const std::vector<std::string>& files) {
        // The mime data lives on this stack frame; the events only borrow it for the duration of
        // sendEvent.
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& f : files)
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(f)));
        data.setUrls(urls);
        QWidget* viewport = ListBox()->viewport();
        const QPoint at(10, 10);
        // Both copy and move are offered, Shift is held, and move is proposed. The pane must still
        // answer with copy, so the source is never told to delete the files it dragged.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ShiftModifier);
        enter.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(viewport, &enter);
        // When the enter event is refused, no drop event is sent and the helper answers
        // IgnoreAction.
        if (!enter.isAccepted()) return Qt::IgnoreAction;
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ShiftModifier);
        drop.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(viewport, &drop);
        if (!drop.isAccepted()) return Qt::IgnoreAction;
        // The files are added once the drop has been answered, from the event loop.
        EXPECT_FALSE(Pane().Busy());
        QCoreApplication::processEvents();
        // Busy is false both before and after this one processEvents, so the whole add, progress
        // window included, starts and finishes inside that call.
        EXPECT_FALSE(Pane().Busy());
        return drop.dropAction();
    }
    // Sends the press and the release straight to the target, whichever widget holds the focus.
    void Key(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(target, &release);
    }
    // Reads the column-0 text of each top-level item of the tree named treeInfo, in order.
    std::vector<std::string> TopItems() const {
        std::vector<std::string> out;
        const QTreeWidget* tree = Find<QTreeWidget>("treeInfo");
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out.push_back(tree->topLevelItem(i)->text(0).toStdString());
        return out;
    }

    // Members are built in declaration order, so shell already exists when shellOverride is made
    // from it.
    FakeShell shell;
    TDialogsOverride shellOverride{shell};
};

// Runs once over an empty list and once over a two-entry list. The cancel arrives at value 5 of
// 11, and afterwards the list, the model's rows and the view must match the state before the drop.
TEST_F(PanesFormTest, DroppingElevenFilesShowsTheProgressAndCancelLeavesTheListAsItWas) {
    Start();
    const std::vector<std::string> eleven = Mp3s(11);
    for (bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty list" : "two entries");
        form->List().Clear();
        if (!empty) Fill({{Mp3("kept1.mp3"), "Kept one"}, {Mp3("kept2.mp3"), "Kept two"}});
        const std::vector<std::string> before = form->List().Items();
        shell.starts.clear();
        shell.cancelAt = 5;
        EXPECT_EQ(DropFiles(eleven), Qt::CopyAction);
        ASSERT_EQ(shell.starts.size(), 1u);
        // The window is owned by the main form and is modal, with a bar and an automatic time
        // display.
        EXPECT_EQ(shell.starts[0].owner, form.get());
        EXPECT_TRUE(shell.starts[0].modal);
        EXPECT_FALSE(shell.starts[0].noBar);
        EXPECT_TRUE(shell.starts[0].autoTime);
        EXPECT_EQ(shell.firstLines.back(), "Add files to playlist");
        // 0 here means the cancelled window was also stopped.
        EXPECT_EQ(shell.open, 0);
        EXPECT_EQ(form->List().Items(), before);
        EXPECT_EQ(Pane().Model().rowCount(), static_cast<int>(before.size()));
        EXPECT_TRUE(ListBox()->isEnabled());
    }

    // Ten files are added without a progress window; eleven with one, to the end.
    form->List().Clear();
    // Turning the cancel off: from here on, both drops run to the end.
    shell.starts.clear();
    shell.cancelAt = 0;
    EXPECT_EQ(DropFiles(std::vector<std::string>(eleven.begin(), eleven.begin() + 10)), Qt::CopyAction);
    // Ten files do not start a window, while the eleven below do, so the threshold lies between
    // the two counts.
    EXPECT_TRUE(shell.starts.empty());
    EXPECT_EQ(form->List().Count(), 10);
    EXPECT_EQ(DropFiles(eleven), Qt::CopyAction);
    EXPECT_EQ(shell.starts.size(), 1u);
    // 10 + 11 = 21. Index 20, the last dropped file, holds the title taken from the fixture's
    // tags, which shows the new files went to the end.
    EXPECT_EQ(form->List().Count(), 21);
    EXPECT_EQ(Pane().Model().rowCount(), 21);
    EXPECT_EQ(form->List().TitleAt(20), "CBR Artist - CBR Title");
}

// A hand-over from another process while files are added plays its file but leaves the list
// to the adding; a playlist handed over meanwhile is refused; so is a second drop.
TEST_F(PanesFormTest, AHandOverDuringALongAddCannotBreakTheList) {
    // At value 4 the callback plays the handed file, tries to load a one-entry playlist and sends
    // a second drop, all while the first add is still running.
    Start();
    const std::vector<std::string> eleven = Mp3s(11);
    const std::string handed = Mp3("handed.mp3");
    const std::string playlist = dir.write("handed.crv", handed + "|Handed|3\r\n");
    // loaded starts as true and second as CopyAction, so the false and IgnoreAction expected below
    // prove that the commands actually ran and were refused.
    bool played = false, loaded = true;
    Qt::DropAction second = Qt::CopyAction;
    shell.onValue = [&](std::uint32_t value) {
        if (value != 4) return;
        played = form->ExecCommand(cmPlayFile, 0, handed);
        loaded = form->ExecCommand(cmLoadPlaylist, 0, playlist);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(handed))});
        // A bare drop event with no enter event before it, as a second drop during the add would
        // arrive.
        QDropEvent drop(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ListBox()->viewport(), &drop);
        second = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    };
    DropFiles(eleven);
    EXPECT_TRUE(played);
    EXPECT_EQ(form->State().CurrentFile, handed);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(second, Qt::IgnoreAction);
    EXPECT_EQ(form->List().Count(), 11);
    // The eleven dropped files keep their drop order, and the handed file was not added to the
    // list.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(form->List().PathAt(i), eleven[static_cast<std::size_t>(i)]);
}

// Two files whose names differ in letter case are two entries: deleting the selected lines
// removes exactly those lines.
TEST_F(PanesFormTest, DeletingSelectedLinesRemovesExactlyThoseLines) {
    // The list holds lower, upper, lower and b. Row 1 is selected, and row 2 becomes current and
    // is selected too, so Delete must remove "A" and "second a" while keeping "first a", which has
    // the same path as "second a".
    Start();
    const std::string lower = Mp3("a.mp3"), upper = Mp3("A.mp3"), b = Mp3("b.mp3");
    Fill({{lower, "first a"}, {upper, "A"}, {lower, "second a"}, {b, "b"}});
    QTreeView* view = ListBox();
    QItemSelectionModel* selection = view->selectionModel();
    selection->clearSelection();
    selection->select(Pane().Model().index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->setCurrentIndex(Pane().Model().index(2, 0),
                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Key(view, Qt::Key_Delete);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"first a", "b"}));

    // Only the last line selected: it goes and the new last line is selected.
    Pane().SelectLine(1);
    // Deletes "b", the last line, which SelectLine(1) just selected; the selection then moves to
    // row 0.
    Key(view, Qt::Key_Delete);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"first a"}));
    EXPECT_EQ(Pane().SelectedIndex(), 0);
    // The empty index is the root, so this checks top-level row 0.
    EXPECT_TRUE(selection->isRowSelected(0, {}));

    // A screen reader reads the lines.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(view);
    // The tree view must expose a table interface, whose cells give the line titles.
    ASSERT_TRUE(reader && reader->tableInterface());
    EXPECT_EQ(reader->tableInterface()->rowCount(), 1);
    EXPECT_EQ(reader->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), "first a");

    // Ctrl+A selects every line.
    Fill({{lower, "1"}, {upper, "2"}, {b, "3"}});
    Pane().SelectLine(1);
    Key(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selection->selectedRows().size(), 3);
    EXPECT_EQ(Pane().SelectedIndex(), 1);
}

TEST_F(PanesFormTest, EnterOnALinePlaysItAndTheHeaderSortsUnlessReadOnly) {
    Start();
    const std::string a = Mp3("a.mp3"), b = Mp3("b.mp3"), c = Mp3("c.mp3");
    // The entries are out of title order (B, A, C), so any sort shows up in Titles().
    Fill({{b, "B"}, {a, "A"}, {c, "C"}});
    Pane().SelectLine(2);
    ListBox()->setFocus();
    Key(ListBox(), Qt::Key_Return); // Enter is also full screen, which a sound file refuses
    EXPECT_EQ(form->State().CurrentFile, c);
    // The list's current entry follows the played line.
    EXPECT_EQ(form->List().CurrentIndex, 2);

    QHeaderView* header = ListBox()->header();
    ASSERT_TRUE(form->State().ReadOnlyList); // the default
    // Emits the signal a header click would emit, without sending a mouse event.
    emit header->sectionClicked(0);
    // While the list is read only, the click changes neither the order nor the marks: -1 means no
    // mark.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(Pane().SortMarkImage(0), -1);
    EXPECT_FALSE(header->isSortIndicatorShown());

    // The list sorts by title, descending, until told otherwise: a click on the title turns it
    // round, the next one back.
    form->State().ReadOnlyList = false;
    // The first click gives ascending order and mark 13 on column 0; column 1 keeps no mark.
    emit header->sectionClicked(0);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Pane().SortMarkImage(0), 13);
    EXPECT_EQ(Pane().SortMarkImage(1), -1);
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(form->List().PathAt(form->List().CurrentIndex), c); // the same file stays current
    emit header->sectionClicked(0);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"C", "B", "A"}));
    // The second click reverses the order to C, B, A and the mark becomes 12.
    EXPECT_EQ(Pane().SortMarkImage(0), 12);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

    // Checking "Read only" takes the marks away.
    QAction* readOnly = form->findChild<QAction*>(QStringLiteral("mPlayRedOnly"));
    // The action is found by object name; trigger toggles it, turning read-only back on.
    ASSERT_TRUE(readOnly);
    readOnly->trigger();
    EXPECT_TRUE(form->State().ReadOnlyList);
    EXPECT_EQ(Pane().SortMarkImage(0), -1);
    EXPECT_FALSE(header->isSortIndicatorShown());
}

TEST_F(PanesFormTest, TheInformationPagesShowThePlayingFileAndWhatGStreamerOffers) {
    // Drops the fixture's form so that Start builds a new one after I_ONSTART has been written.
    form = nullptr;
    WriteBool(keys::I_ONSTART, true);
    Start();
    const std::string mp3 = Mp3("song.mp3");
    ASSERT_TRUE(form->ExecCommand(cmPlayFile, 0, mp3));
    ASSERT_TRUE(form->ExecCommand(cmShowInfo, 0));
    EXPECT_EQ(form->State().ToolMode, tmFileInfo);
    EXPECT_TRUE(Find<QTreeWidget>("treeInfo")->isVisible());
    // Three top-level items: the file name, TAG, and one item per stream.
    EXPECT_EQ(TopItems(), (std::vector<std::string>{"song.mp3", "TAG", "Stream: 1"}));
    const QTreeWidget* tree = Find<QTreeWidget>("treeInfo");
    EXPECT_TRUE(tree->topLevelItem(2)->isExpanded());
    // The stream item is expanded and has two levels of children; the grandchild holds the MP3
    // mode line.
    EXPECT_EQ(tree->topLevelItem(2)->child(0)->child(0)->text(0), "MP3 mode: Joint Stereo");
    EXPECT_EQ(Find<QLabel>("MessagePanel")->text(), "File information is received");

    // Unchecking the expand box collapses the stream item at once.
    Find<QCheckBox>("chkExpand")->setChecked(false);
    EXPECT_FALSE(tree->topLevelItem(2)->isExpanded());

    // Command 201: the clipboard mask's text of the file.
    ProcessSettings.ClipInfoCap = true;
    // The expected text comes from the same CollectMediaInfo and ExpandInfoMask calls, so this
    // checks that the command copies their result, not the format of the mask.
    ASSERT_TRUE(form->ExecCommand(cmCopyInfo, 0));
    TMediaInfoRec rec;
    ASSERT_TRUE(CollectMediaInfo(rec, mp3, false));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              ExpandInfoMask(ProcessSettings.ClipInfoMask, rec, false));

    // The system page replaces the file's items with exactly three top-level items.
    ASSERT_TRUE(form->ExecCommand(cmShowSysInfo, 0));
    const std::vector<std::string> system = TopItems();
    ASSERT_EQ(system.size(), 3u);
    // rfind with position 0 is a prefix check; the actual text is printed when it fails.
    EXPECT_EQ(system[0].rfind("DirectX version: GStreamer 1.", 0), 0u) << system[0];
    EXPECT_EQ(system[1], "Available audio decoders");
    EXPECT_EQ(system[2], "Available video decoders");
}

TEST_F(PanesFormTest, TheTagPageEditsAviFilesOnly) {
    Start();
    const std::string mp3 = Mp3("song.mp3");
    const std::string avi = dir.write("media/clip.avi", Slurp(Fixture("ffmpeg-mpeg4.avi")));
    ASSERT_TRUE(form->ExecCommand(cmPlayFile, 0, mp3));
    // The tag button is enabled even for an MP3, which the editor page then declines.
    EXPECT_TRUE(Find<QToolButton>("tbt_EditTag")->isEnabled());
    ASSERT_TRUE(form->ExecCommand(cmTagEditor, 0));
    EXPECT_EQ(form->State().ToolMode, tmTagEditor);
    // For an MP3 the AVI box stays hidden and the list panel shows the unsupported caption.
    EXPECT_FALSE(Find<QScrollArea>("boxAviTags")->isVisible());
    EXPECT_EQ(Find<TVxPanel>("pnl_List")->Caption(), "Sorry, this files type unsupported");

    // Playing the AVI while the tag page is open switches the page to its fields, filled from the
    // file's tags.
    ASSERT_TRUE(form->ExecCommand(cmPlayFile, 0, avi));
    EXPECT_TRUE(Find<QScrollArea>("boxAviTags")->isVisible());
    EXPECT_TRUE(Find<QGroupBox>("gropAviTag")->isVisible());
    auto* name = Find<QLineEdit>("ed_name");
    auto* genre = Find<QComboBox>("ed_genre");
    ASSERT_TRUE(name && genre);
    EXPECT_EQ(name->text(), "Avi Title");
    EXPECT_EQ(Find<QLabel>("lb_name")->text(), "Name");
    EXPECT_EQ(name->accessibleName(), "Name");
    EXPECT_TRUE(name->isEnabled());
    auto* save = Find<QPushButton>("btAviTagSave");
    EXPECT_TRUE(save->isVisible());
    // Save stays disabled until a field changes, and is disabled again after a save.
    EXPECT_FALSE(save->isEnabled());
    name->setText("Changed");
    EXPECT_TRUE(save->isEnabled());
    genre->setEditText("Drama");
    save->click();
    EXPECT_FALSE(save->isEnabled());
    TINFO_tags tags;
    // Reading the file back shows the name at items[0] and the genre at items[7].
    ASSERT_EQ(ReadAviInfoTags(avi, tags), itOk);
    EXPECT_EQ(tags.items[0], "Changed");
    EXPECT_EQ(tags.items[7], "Drama");
    // After the save, the genre box holds only the saved genre.
    EXPECT_EQ(genre->count(), 1);
    EXPECT_EQ(genre->itemText(0), "Drama");
    EXPECT_TRUE(shell.errors.empty());

    // A file that cannot be read is reported, and nothing can be edited.
    const std::string bad = dir.write("media/bad.avi", "RIFF....WAVEnothing");
    // The content is not an AVI: exactly one error is reported, and the name field is left empty
    // and disabled.
    ASSERT_TRUE(form->ExecCommand(cmPlayFile, 0, bad));
    ASSERT_EQ(shell.errors.size(), 1u);
    EXPECT_FALSE(name->isEnabled());
    EXPECT_TRUE(name->text().isEmpty());
}

} // namespace
} // namespace qv
