// ListLoad and ListCloseWindow in process, on widget trees shaped like Double Commander's:
// which files are taken, the full player beside a hidden viewer, the hand-over of a second file,
// the viewer given back or closed, the quick view in the panel, and the windows the host hands
// back being judged by what they are.
#include <gtest/gtest.h>

#include <QWindow>

#include "ListerHostFixture.h"
#include "engine/EngineFixtures.h"
#include "engine/MediaEngineFast.h"
#include "platform/StartLock.h"
#include "plugin/ListLoad.h"
#include "plugin/ListerKiller.h"
#include "windows/main/CommandCodes.h"
#include "windows/main/QuorvistaForm.h"
#include "windows/quick/QuorvistaQuiqForm.h"

namespace qv {
namespace {

using namespace qv::test;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetApp);

class ListerHost : public TListerWorld {
protected:
    void TearDown() override {
        for (ZIDezeZeva* p : ListerPlayers())
            if (p && !p->Closed()) p->ExecCommand(cmExit, 0);
        for (TAShowQuiqForm* q : QuickViews())
            ListerCloseWindow(q);
        Run(100);
        ASSERT_EQ(Record().PlayerWnd(), 0u);
    }
    ZIDezeZeva* Player() const {
        const std::vector<ZIDezeZeva*> players = ListerPlayers();
        return players.size() == 1 ? players.front() : nullptr;
    }
};

TEST_F(ListerHost, FilesThePlayerDoesNotPlayAreDeclined) {
    TFakeViewer viewer;
    const std::string folder = dir_->dir("movie.avi");
    const std::string text = dir_->write("notes.txt", "text");
    for (const std::string& file : {folder, text, dir_->file("missing.avi")})
        EXPECT_EQ(ListerLoad(viewer.viewport, file), nullptr) << file;
    EXPECT_TRUE(ListerPlayers().empty());
    // While a settings dialog is open anywhere, every file is declined.
    {
        TFileLock dialog = HoldSettingsLock();
        ASSERT_TRUE(dialog.Held());
        EXPECT_EQ(ListerLoad(viewer.viewport, WavFile()), nullptr);
    }
    EXPECT_EQ(Record().PlayerWnd(), 0u);
    delete viewer.form;
}

TEST_F(ListerHost, AViewerFileStartsThePlayerAndTheViewerStaysOffTheScreen) {
    TFakeViewer first, second;
    QWidget* killer = ListerLoad(first.viewport, LongToneFile());
    first.form->show();
    ASSERT_NE(killer, nullptr);
    EXPECT_EQ(killer->objectName(), "LISTER_KILLER");
    EXPECT_EQ(killer->parentWidget(), first.viewport);
    EXPECT_EQ(killer->size(), QSize(10, 10));
    EXPECT_TRUE(first.form->testAttribute(Qt::WA_DontShowOnScreen));
    ZIDezeZeva* player = Player();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isVisible());
    EXPECT_TRUE(player->windowTitle().startsWith("Lister (Quorvista)-[")) << player->windowTitle().toStdString();
    EXPECT_EQ(Record().Mode(), pmInLister);
    EXPECT_NE(Record().PlayerWnd(), 0u);
    EXPECT_EQ(Record().ListerWnd(), static_cast<TListerKiller*>(killer)->Id());
    ASSERT_TRUE(WaitFor([&] { return player->Engine() && player->Engine()->IsPlaying(player->State().Slot); }, 8000));

    // A second file goes to the same player; the first viewer closes, the second stays hidden.
    const std::uint32_t id = Record().PlayerWnd();
    QWidget* killer2 = ListerLoad(second.viewport, WavFile());
    second.form->show();
    ASSERT_NE(killer2, nullptr);
    EXPECT_EQ(Player(), player);
    EXPECT_EQ(Record().PlayerWnd(), id);
    EXPECT_EQ(player->State().CurrentFile, WavFile());
    EXPECT_EQ(Record().ListerWnd(), static_cast<TListerKiller*>(killer2)->Id());
    Run(100);
    EXPECT_FALSE(first.form->isVisible()); // closed
    EXPECT_TRUE(second.form->testAttribute(Qt::WA_DontShowOnScreen));

    // Closing the player closes the hidden viewer, and the record names nothing.
    player->ExecCommand(cmExit, 0);
    Run(100);
    EXPECT_FALSE(second.form->isVisible());
    EXPECT_EQ(Record().PlayerWnd(), 0u);
    EXPECT_EQ(Record().ListerWnd(), 0u);
    EXPECT_TRUE(ListerPlayers().empty());
    // The host then closes its windows: the stand-ins go, anything else is not ours.
    ListerCloseWindow(killer);
    ListerCloseWindow(killer2);
    ListerCloseWindow(second.viewport);
    EXPECT_EQ(FindKiller(killer2), nullptr);
    delete first.form;
    delete second.form;
}

TEST_F(ListerHost, TheViewModeMenuGivesTheViewerBackInThatMode) {
    TFakeViewer viewer;
    ASSERT_NE(ListerLoad(viewer.viewport, LongToneFile()), nullptr);
    viewer.form->show();
    ZIDezeZeva* player = Player();
    ASSERT_NE(player, nullptr);
    // "Hex" with "Close Quorvista" on (the default): the player closes, the viewer is back on
    // the screen and gets the key of its hex mode.
    EXPECT_TRUE(player->ExecCommand(cmListerMode, 3));
    EXPECT_TRUE(WaitFor([&] { return viewer.form->typed == "3"; }, 3000)) << viewer.form->typed.toStdString();
    EXPECT_FALSE(viewer.form->testAttribute(Qt::WA_DontShowOnScreen));
    EXPECT_TRUE(viewer.form->isVisible());
    EXPECT_EQ(Record().ListerWnd(), 0u);
    Run(50);
    EXPECT_TRUE(ListerPlayers().empty());
    delete viewer.form;
}

TEST_F(ListerHost, TheQuickViewPlaysInThePanelAndTheHostClosesIt) {
    QWidget* panel = NewPanel();
    TFakeViewer quick(panel);

    EXPECT_EQ(ListerLoad(quick.viewport, dir_->write("list.m3u", "a.mp3\n")), nullptr); // no playlists here
    QWidget* widget = ListerLoad(quick.viewport, VideoFile());
    auto* view = FindQuickView(widget);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), quick.viewport);
    ASSERT_TRUE(WaitFor([&] { return view->Engine() && view->Engine()->IsPlaying(); }, 8000));
    EXPECT_EQ(Record().Mode(), pmQuickView);
    EXPECT_NE(Record().PlayerWnd(), 0u);

    // With the quick view playing, a viewer window of its own is declined.
    TFakeViewer f3;
    EXPECT_EQ(ListerLoad(f3.viewport, WavFile()), nullptr);
    EXPECT_TRUE(ListerPlayers().empty());

    ListerCloseWindow(widget);
    EXPECT_EQ(FindQuickView(widget), nullptr);
    EXPECT_EQ(Record().PlayerWnd(), 0u);
    delete f3.form;
    delete panel;
}

// The host judges a window it closes by what it is: a quick view that closed itself already (a
// request of another process) leaves a pointer that is no longer ours, and the stand-in of a
// viewer closed after a quick view took over must not close that quick view.
TEST_F(ListerHost, ClosingAWindowDecidesByTheWindowNotByTheRecord) {
    QWidget* panel = NewPanel();
    TFakeViewer quick(panel), viewer;
    QWidget* killer = ListerLoad(viewer.viewport, LongToneFile());
    ASSERT_NE(killer, nullptr);
    viewer.form->show();
    ASSERT_NE(Player(), nullptr);
    // The quick view takes over: the full player closes first.
    QWidget* widget = ListerLoad(quick.viewport, VideoFile());
    ASSERT_NE(FindQuickView(widget), nullptr);
    Run(50);
    EXPECT_TRUE(ListerPlayers().empty());
    auto* view = FindQuickView(widget);
    ASSERT_TRUE(WaitFor([&] { return view->Engine() && view->Engine()->IsPlaying(); }, 8000));
    const std::uint32_t quickId = Record().PlayerWnd();
    ASSERT_NE(quickId, 0u);
    // Now the host closes the viewer the player had hidden: the quick view plays on.
    ListerCloseWindow(killer);
    Run(300);
    EXPECT_EQ(Record().PlayerWnd(), quickId);
    EXPECT_TRUE(view->Engine() && view->Engine()->IsPlaying());

    // A close by request (code 10 from elsewhere), then the host's own close of the same window.
    EXPECT_TRUE(view->QuickCommand(cmExit, 0));
    Run(100);
    EXPECT_EQ(FindQuickView(widget), nullptr);
    ListerCloseWindow(widget); // gone: nothing happens
    EXPECT_EQ(Record().PlayerWnd(), 0u);
    delete viewer.form;
    delete panel;
}

} // namespace
} // namespace qv
