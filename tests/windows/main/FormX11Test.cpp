// The main window on an X server of the test's own with a window manager (openbox) and a tray
// (trayer), playing real files into a null audio sink: full screen covers the screen and gives
// the window back its place, a song refuses it and the next video does not jump to it, the
// pointer goes 2 s after its last move over the video, stay-on-top is the window manager's
// "above" state with the video's native window kept, the OSD's texts are on the screen where they
// belong (a grab of the screen), a minimise hides the window to the tray and a click on the icon
// brings it back, and three restarts keep the window's size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

#include "MainWindowWorld.h"
#include "ServerProcess.h"
#include "TestSupport.h"
#include "WidgetTestApp.h"
#include "WindowFakes.h"
#include "XvfbApplication.h"
#include "config/ConfigFixture.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "config/SettingsKeys.h"
#include "engine/EngineFixtures.h"
#include "platform/IniFile.h"
#include "windows/main/FormDisplay.h"
#include "windows/main/FormLayout.h"
#include "windows/main/OsdOverlay.h"
#include "windows/main/QuorvistaForm.h"
#include "windows/main/SettingsGroups.h"
#include "windows/main/TrayController.h"

namespace qv {
namespace {

using namespace qv::test;

// The output of a command run on the test's display.
std::string Output(const std::string& command) {
    return CommandOutput(command + " 2>/dev/null");
}

class FormX11 : public MainWindowWorld {
protected:
    static void SetUpTestSuite() {
        if (!HaveProgram("openbox") || !HaveProgram("trayer") || !HaveProgram("xdotool") ||
            !HaveProgram("xprop"))
            return;
        if (!x11_.StartServer("1024x768x24")) return;
        wm_ = new TServerProcess;
        if (!wm_->Launch("openbox", {"--sm-disable"})) return;
        // The window manager runs once it has put its check window on the root.
        const bool managed = WaitFor(
            [] { return Output("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; },
            10000);
        if (!managed) return;
        tray_ = new TServerProcess;
        tray_->Launch("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width",
                                 "120", "--height", "24", "--SetDockType", "true"});
        // The pictures go through ximagesink: Mesa's software OpenGL, which glimagesink would use
        // here, now and then frees memory on its thread that the address sanitizer never saw
        // allocated and ends the program. What these tests look at is the window manager's side.
        ::setenv("QV_VIDEO_SINK", "ximagesink", 1);
        x11_.StartApp("main_window_x11");
        QApplication::setStyle(QStringLiteral("fusion"));
        trayThere_ = WaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000);
    }
    static void TearDownTestSuite() {
        delete tray_;
        delete wm_;
        tray_ = wm_ = nullptr;
    }

    void SetUp() override {
        if (!x11_.Running()) GTEST_SKIP() << "no Xvfb, openbox, trayer, xdotool or xprop";
        ::setenv("XDG_RUNTIME_DIR", dir.dir("run").c_str(), 1);
        ProcessSettings = TProcessSettings{};
        MainWindowWorld::SetUp();
    }
    void TearDown() override {
        if (x11_.Running()) MainWindowWorld::TearDown();
    }

    // A window as a start-up leaves it, on the screen and managed by the window manager.
    void StartWindow(THostMode mode = THostMode::Standalone) {
        host.mode = mode;
        BuildForm({.realEngine = true,
                   .viewerSettings = mode == THostMode::InLister,
                   .afterSettings = [this] { form->Playback().ApplyEngineSettings(); }});
    }
    void ShowWindow() {
        form->show();
        // Managed: the window manager has put its frame round the window.
        ASSERT_TRUE(WaitFor([this] { return form->isVisible() && form->frameGeometry() != form->geometry(); },
                            10000));
        Settle();
    }
    static void Settle(int ms = 300) { WaitFor([] { return false; }, ms); }
    void PlayAndWait(const std::string& file) {
        ASSERT_TRUE(form->ExecCommand(cmPlayFile, 0, file)) << file;
        ASSERT_TRUE(WaitFor(
            [this] {
                return !form->Playback().FadesPending() && form->Playback().IsPlaying() &&
                       form->Playback().Position() > 300;
            },
            15000));
    }
    std::string WindowState() const {
        return Output("xprop -id " + std::to_string(form->winId()) + " _NET_WM_STATE");
    }
    static std::string Xdotool(const std::string& args) {
        return Output("xdotool " + args);
    }
    // Pixels of the screen as it shows now, in rect (global coordinates).
    static QImage Grab(const QRect& rect) {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The OSD's aqua letters (the default style's colour) over the black video.
    static int Aqua(const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qRed(p) < 90 && qGreen(p) > 190 && qBlue(p) > 190) ++n;
            }
        return n;
    }
    static std::string BlackVideo() {
        return MakeWithGst("black-12s.avi",
                           "videotestsrc pattern=black num-buffers=300 ! "
                           "video/x-raw,width=320,height=240,framerate=25/1 ! jpegenc ! avimux ! filesink OUT");
    }
    static std::string Song() {
        return MakeWithGst("tone-12s.wav", "audiotestsrc freq=440 samplesperbuffer=4410 num-buffers=120 ! "
                                           "audio/x-raw,rate=44100,channels=2 ! wavenc ! filesink OUT");
    }

    static inline TXvfbApplication x11_;
    static inline TServerProcess* wm_ = nullptr;
    static inline TServerProcess* tray_ = nullptr;
    static inline bool trayThere_ = false;
};

TEST_F(FormX11, FullScreenOfAPlayingVideoCoversTheScreenAndComesBackToTheSameGeometry) {
    StartWindow();
    form->move(90, 70);
    ShowWindow();
    PlayAndWait(BlackVideo());
    ASSERT_TRUE(form->State().VideoPresent);
    Settle();
    const QRect before = form->geometry();
    QWidget* video = form->findChild<QWidget*>("VideoSurface");
    const WId videoWindow = video->winId();

    ASSERT_TRUE(form->ExecCommand(cmFullScreen, 0));
    const QRect screen = form->screen()->geometry();
    ASSERT_TRUE(WaitFor([&] { return form->geometry() == screen; }, 5000)) << form->geometry().width();
    EXPECT_NE(WindowState().find("_NET_WM_STATE_FULLSCREEN"), std::string::npos);
    EXPECT_FALSE(form->menuBar()->isVisible());
    EXPECT_FALSE(form->statusBar()->isVisible());
    EXPECT_EQ(video->winId(), videoWindow);

    // The pointer over the video goes 2 s after its last move and comes back with the next.
    const QPoint centre = video->mapToGlobal(video->rect().center());
    Xdotool("mousemove " + std::to_string(centre.x()) + " " + std::to_string(centre.y()));
    ASSERT_TRUE(WaitFor([&] { return QCursor::pos() == centre; }, 2000));
    Settle(1000);
    Xdotool("mousemove " + std::to_string(centre.x() + 30) + " " + std::to_string(centre.y() + 20));
    QElapsedTimer sinceMove;
    sinceMove.start();
    ASSERT_TRUE(WaitFor([&] { return QCursor::pos() == centre + QPoint(30, 20); }, 2000));
    EXPECT_FALSE(form->Layout().CursorHidden());
    ASSERT_TRUE(WaitFor([&] { return form->Layout().CursorHidden(); }, 4000));
    EXPECT_NEAR(sinceMove.elapsed(), TFormLayout::kCursorHideMs, 300);
    EXPECT_EQ(video->cursor().shape(), Qt::BlankCursor);
    Xdotool("mousemove " + std::to_string(centre.x()) + " " + std::to_string(centre.y()));
    EXPECT_TRUE(WaitFor([&] { return !form->Layout().CursorHidden(); }, 2000));

    ASSERT_TRUE(form->ExecCommand(cmFullScreen, 0));
    EXPECT_TRUE(WaitFor([&] { return form->geometry() == before; }, 5000))
        << form->geometry().x() << "," << form->geometry().y() << " " << form->geometry().width() << "x"
        << form->geometry().height();
    EXPECT_EQ(WindowState().find("_NET_WM_STATE_FULLSCREEN"), std::string::npos);
    EXPECT_TRUE(form->menuBar()->isVisible());
    EXPECT_TRUE(form->statusBar()->isVisible());
    EXPECT_FALSE(form->Layout().CursorHidden());
    EXPECT_EQ(video->winId(), videoWindow);
}

TEST_F(FormX11, ASongRefusesFullScreenAndTheNextVideoDoesNotJumpToIt) {
    StartWindow();
    ShowWindow();
    PlayAndWait(Song());
    const QRect before = form->geometry();
    EXPECT_FALSE(form->ExecCommand(cmFullScreen, 0));
    Settle(500);
    EXPECT_EQ(WindowState().find("_NET_WM_STATE_FULLSCREEN"), std::string::npos);
    EXPECT_EQ(form->geometry(), before);
    PlayAndWait(BlackVideo());
    ASSERT_TRUE(WaitFor([this] { return form->State().VideoPresent; }, 5000));
    Settle(500);
    EXPECT_FALSE(form->isFullScreen());
    EXPECT_EQ(WindowState().find("_NET_WM_STATE_FULLSCREEN"), std::string::npos);
    EXPECT_NE(form->geometry().size(), form->screen()->geometry().size());
}

TEST_F(FormX11, StayOnTopIsTheWindowManagersAboveStateAndKeepsTheVideosWindow) {
    StartWindow();
    ShowWindow();
    PlayAndWait(BlackVideo());
    QWidget* video = form->findChild<QWidget*>("VideoSurface");
    const WId videoWindow = video->winId();
    ASSERT_TRUE(form->ExecCommand(cmStayOnTop, 0));
    EXPECT_TRUE(WaitFor([this] { return WindowState().find("_NET_WM_STATE_ABOVE") != std::string::npos; }, 5000))
        << WindowState();
    EXPECT_EQ(video->winId(), videoWindow);
    EXPECT_TRUE(form->Playback().IsPlaying());
    ASSERT_TRUE(form->ExecCommand(cmStayOnTop, 0));
    EXPECT_TRUE(WaitFor([this] { return WindowState().find("_NET_WM_STATE_ABOVE") == std::string::npos; }, 5000));
    EXPECT_EQ(video->winId(), videoWindow);
}

TEST_F(FormX11, TheOsdShowsTheTimeInItsCornerAndTheVolumeForTwoSeconds) {
    StartWindow();
    form->resize(700, 500);
    ShowWindow();
    PlayAndWait(BlackVideo());
    TOsdOverlay& osd = form->Display().Osd();
    ASSERT_TRUE(WaitFor([&] { return !osd.TimeRect().isEmpty(); }, 5000));
    Settle(500);
    QWidget* time = osd.TimeWidget();
    const QRect timeRect(time->mapToGlobal(QPoint(0, 0)), time->size());
    EXPECT_GT(Aqua(Grab(timeRect)), 20) << "the time in its rectangle";
    // Beside it the video shows (black).
    EXPECT_EQ(Aqua(Grab(timeRect.translated(timeRect.width() + 20, 0))), 0);

    ASSERT_TRUE(form->ExecCommand(cmVolume, -5));
    QElapsedTimer shown;
    shown.start();
    QWidget* event = osd.EventWidget();
    const QRect eventRect(event->mapToGlobal(QPoint(0, 0)), event->size());
    Settle(300);
    EXPECT_GT(Aqua(Grab(eventRect)), 20) << "the volume text";
    ASSERT_TRUE(WaitFor([&] { return Aqua(Grab(eventRect)) == 0; }, 4000));
    EXPECT_NEAR(shown.elapsed(), kOsdEventMs, 400);

    // OSD_MODE 0: nothing over the video.
    WriteInt(keys::OSD_MODE, 0);
    form->ApplySettings(sgOsd);
    Settle(500);
    EXPECT_EQ(Aqua(Grab(timeRect)), 0);
}

TEST_F(FormX11, AMinimiseHidesTheWindowToTheTrayAndAClickOnTheIconBringsItBack) {
    if (!trayThere_) GTEST_SKIP() << "trayer gave no tray";
    StartWindow();
    ShowWindow();
    PlayAndWait(Song());
    TTrayController& tray = form->Display().Tray();
    Xdotool("windowminimize " + std::to_string(form->winId()));
    ASSERT_TRUE(WaitFor([&] { return tray.Hidden() && !form->isVisible(); }, 5000));
    const std::string id = std::to_string(form->winId());
    EXPECT_TRUE(WaitFor([&] { return Output("xwininfo -id " + id).find("IsUnMapped") != std::string::npos; }, 3000))
        << Output("xwininfo -id " + id);
    ASSERT_TRUE(WaitFor([&] { return tray.Icon()->isVisible() && !tray.Icon()->geometry().isEmpty(); }, 5000));
    // While playing the icon steps through frames 0 to 3.
    std::set<int> frames;
    WaitFor(
        [&] {
            frames.insert(tray.ShownFrame());
            return frames.size() >= 3;
        },
        3000);
    EXPECT_TRUE(frames.count(0) || frames.count(1) || frames.count(2) || frames.count(3));
    EXPECT_GE(frames.size(), 3u);

    const QPoint icon = tray.Icon()->geometry().center();
    Xdotool("mousemove " + std::to_string(icon.x()) + " " + std::to_string(icon.y()) + " click 1");
    ASSERT_TRUE(WaitFor([&] { return form->isVisible() && !tray.Hidden(); }, 5000));
    EXPECT_FALSE(form->isMinimized());
    EXPECT_FALSE(tray.Icon()->isVisible());
    // Qt shows the window at once; the window manager maps it a moment later.
    EXPECT_TRUE(WaitFor([&] { return Output("xwininfo -id " + id).find("IsViewable") != std::string::npos; }, 3000))
        << Output("xwininfo -id " + id);
}

TEST_F(FormX11, ThreeRestartsKeepTheSameWindowSize) {
    WriteInt(keys::INT_SIZE, 2);
    WriteInt(keys::INT_POS, 2);
    WriteInt(keys::INT_SZ_X, 120);
    WriteInt(keys::INT_SZ_Y, 90);
    WriteInt(keys::INT_SZ_W, 640);
    WriteInt(keys::INT_SZ_H, 440);
    std::vector<QRect> runs;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        StartWindow(THostMode::InLister);
        form->Layout().PlaceWindow(mkAudio, 0, 0, 800, 600);
        ShowWindow();
        runs.push_back(form->geometry());
        ASSERT_TRUE(form->ExecCommand(cmExit, 0)); // the place and size are kept as the window closes
        form.reset();
    }
    EXPECT_EQ(runs[0].size(), QSize(640, 440));
    EXPECT_EQ(runs[1], runs[0]);
    EXPECT_EQ(runs[2], runs[0]);
    EXPECT_EQ(ini::ReadValue(SettingsFile, "INTERFACE", "INT_SZ_W"), "640");
    EXPECT_EQ(ini::ReadValue(SettingsFile, "INTERFACE", "INT_SZ_H"), "440");
}

} // namespace
} // namespace qv
