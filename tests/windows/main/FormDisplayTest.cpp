// The main window's layout and what it shows, offscreen, over an engine that plays nothing
// (FakeEngine.h): the panels by the file's kind, full screen and stay-on-top on the window's
// handle (the video's native window stays), the window's place kept on the screen; and the
// pictures where the look is the behaviour: the remote panel's bars and time scale, the status
// bar's volume panel, the title line, the time display's blend, the button strip, the OSD's texts.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include "FakeEngine.h"
#include "MainWindowWorld.h"
#include "WidgetTestApp.h"
#include "WindowFakes.h"
#include "config/ConfigFixture.h"
#include "config/PluginSettPath.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "config/SettingsKeys.h"
#include "controls/VxPanel.h"
#include "controls/VxTrackBar.h"
#include "controls/vxButton.h"
#include "windows/main/FormDisplay.h"
#include "windows/main/FormLayout.h"
#include "windows/main/InterfaceMode.h"
#include "windows/main/OsdOverlay.h"
#include "windows/main/QuorvistaForm.h"
#include "windows/main/RemoteGeometry.h"
#include "windows/main/RemotePanel.h"
#include "windows/main/SettingsGroups.h"
#include "windows/main/StatusDisplay.h"
#include "windows/main/TrayController.h"

namespace qv {
namespace {

using namespace qv::test;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetApp);

class FormDisplayTest : public MainWindowWorld {
protected:
    void SetUp() override {
        MainWindowWorld::SetUp();
        ProcessSettings.FadeFlags = 0;
    }
    void Start() {
        BuildForm();
        form->resize(631, 406);
        form->show();
        WaitFor([this] { return form->isVisible(); }, 2000);
    }
    std::string Play(const std::string& name) {
        const std::string path = dir.write("media/" + name);
        EXPECT_TRUE(form->ExecCommand(cmPlayFile, 0, path)) << name;
        WaitFor([this] { return !form->Playback().FadesPending(); }, 2000);
        return path;
    }
    template <typename W> W* Find(const char* name) const {
        return form->findChild<W*>(QString::fromLatin1(name));
    }
    TFormLayout& Layout() { return form->Layout(); }
    TRemotePanel& Remote() { return form->Remote(); }
    QImage PanelPicture() {
        TVxPanel* panel = Remote().Panel();
        panel->repaint();
        return Snapshot(*panel);
    }
};

// ---- layout ----------------------------------------------------------------------------------

TEST_F(FormDisplayTest, ASongFillsTheWindowAndRefusesFullScreenWithoutKeepingTheWish) {
    Start();
    Play("a.mp3");
    EXPECT_TRUE(Layout().ToolsVisible());
    EXPECT_FALSE(Find<QWidget>("VideoSurface")->isVisible());
    EXPECT_FALSE(Remote().bt_PlayList->isEnabled());
    // Full screen and the hidden panels are refused; the reply says nothing changed.
    EXPECT_FALSE(form->ExecCommand(cmFullScreen, 0));
    EXPECT_TRUE(form->ExecCommand(cmViewMode, 0));
    EXPECT_TRUE(form->ExecCommand(cmToolsPane, 0));
    EXPECT_FALSE(form->isFullScreen());
    EXPECT_TRUE(Layout().RemoteVisible());
    EXPECT_TRUE(Layout().ToolsVisible());
    EXPECT_EQ(form->minimumWidth(), 430);
    EXPECT_EQ(form->minimumHeight(), 300);
    // The next file, a video, does not jump to full screen.
    Play("clip.avi");
    EXPECT_FALSE(form->isFullScreen());
    EXPECT_TRUE(Find<QWidget>("VideoSurface")->isVisible());
    EXPECT_TRUE(Remote().bt_PlayList->isEnabled());
}

TEST_F(FormDisplayTest, OverAVideoTheRemotePanelTakesTheToolsPaneAlongAndBringsItBack) {
    Start();
    Play("clip.avi");
    ASSERT_TRUE(Layout().ToolsVisible());
    EXPECT_TRUE(form->ExecCommand(cmViewMode, 0));
    EXPECT_FALSE(Layout().RemoteVisible());
    EXPECT_FALSE(Layout().ToolsVisible());
    EXPECT_FALSE(Find<QWidget>("bt_ControlState2")->isHidden()); // in the tool bar, for when the pane is shown
    EXPECT_EQ(form->minimumSize(), QSize(0, 0));
    EXPECT_TRUE(form->ExecCommand(cmViewMode, 1));
    EXPECT_TRUE(Layout().ToolsVisible()); // it was shown before

    // Hidden with the pane hidden, the pane stays hidden when the panel comes back.
    EXPECT_TRUE(form->ExecCommand(cmToolsPane, 0));
    ASSERT_FALSE(Layout().ToolsVisible());
    form->ExecCommand(cmViewMode, 0);
    form->ExecCommand(cmViewMode, 1);
    EXPECT_TRUE(Layout().RemoteVisible());
    EXPECT_FALSE(Layout().ToolsVisible());
}

TEST_F(FormDisplayTest, FullScreenHidesTheMenuAndStatusBarAndComesBackToTheSamePlace) {
    Start();
    Play("clip.avi");
    form->setGeometry(40, 50, 600, 420);
    const QRect before = form->geometry();
    QWidget* video = Find<QWidget>("VideoSurface");
    const WId videoWindow = video->winId();
    ASSERT_TRUE(form->ExecCommand(cmFullScreen, 0));
    EXPECT_TRUE(form->isFullScreen());
    EXPECT_FALSE(form->menuBar()->isVisible());
    EXPECT_FALSE(Find<QStatusBar>("a_ststus")->isVisible());
    EXPECT_TRUE(form->State().FullScreen());
    // Stay-on-top in full screen: the window's handle, not a new native window for the video.
    ASSERT_TRUE(form->ExecCommand(cmStayOnTop, 0));
    EXPECT_TRUE(Layout().IsStayOnTop());
    EXPECT_EQ(video->winId(), videoWindow);
    ASSERT_TRUE(form->ExecCommand(cmFullScreen, 0));
    EXPECT_FALSE(form->isFullScreen());
    EXPECT_TRUE(form->menuBar()->isVisible());
    EXPECT_TRUE(Find<QStatusBar>("a_ststus")->isVisible());
    EXPECT_TRUE(WaitFor([&] { return form->geometry() == before; }, 2000)) << form->geometry().x();
    EXPECT_EQ(video->winId(), videoWindow);
    // A song that follows leaves full screen (the window shows no picture then).
    ASSERT_TRUE(form->ExecCommand(cmFullScreen, 0));
    Play("a.mp3");
    EXPECT_FALSE(form->isFullScreen());
    EXPECT_FALSE(form->State().FullScreen());
}

TEST_F(FormDisplayTest, AToolsPaneTooWideForThePictureIsCutToAThird) {
    WriteInt(keys::TOOLS_SZ_W, 600);
    Start();
    form->resize(640, 450);
    WaitFor([this] { return Find<QWidget>("ListSplitter")->width() > 600; }, 2000);
    Play("clip.avi");
    const int area = Find<QWidget>("ListSplitter")->width();
    ASSERT_GT(area, 0);
    ASSERT_GE(600, area - 50);
    EXPECT_EQ(form->State().ToolsWidth, 200);
    EXPECT_TRUE(WaitFor([this] { return Find<QWidget>("a_pnl_Tools")->width() == 200; }, 2000))
        << Find<QWidget>("a_pnl_Tools")->width();
}

TEST_F(FormDisplayTest, SavedAndViewerRectanglesAreKeptOnTheScreen) {
    host.mode = THostMode::InLister;
    Start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        int sizeRule, posRule;
        TWindowRect saved;
        TWindowRect lister;
        std::function<bool(const QRect&)> ok;
    } cases[] = {
        {"the viewer's rectangle", 0, 0, {}, {20, 30, 500, 400},
         [](const QRect& r) { return r.topLeft() == QPoint(20, 30) && r.size() == QSize(500, 400); }},
        {"the design size, centred", 1, 1, {}, {20, 30, 500, 400},
         [screen](const QRect& r) {
             return r.size() == QSize(500, 350) && r.x() == screen.x() + (screen.width() - 500) / 2;
         }},
        {"a saved rectangle on a monitor that is gone: centred", 2, 2, {5000, 4000, 640, 480}, {},
         [screen](const QRect& r) { return r.size() == QSize(640, 480) && screen.contains(r); }},
        {"a saved rectangle larger than the screen: fitted", 2, 2, {0, 0, 5000, 5000}, {},
         [screen](const QRect& r) { return screen.contains(r); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteInt(keys::INT_SIZE, c.sizeRule);
        WriteInt(keys::INT_POS, c.posRule);
        WriteInt(keys::INT_SZ_X, c.saved.X);
        WriteInt(keys::INT_SZ_Y, c.saved.Y);
        WriteInt(keys::INT_SZ_W, c.saved.W);
        WriteInt(keys::INT_SZ_H, c.saved.H);
        Layout().PlaceWindow(mkAudio, c.lister.X, c.lister.Y, c.lister.W, c.lister.H);
        const QRect placed = form->geometry();
        EXPECT_TRUE(c.ok(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                  << placed.height();
    }
    EXPECT_EQ(form->windowTitle(), "Lister (Quorvista)-[]");
}

// ---- the remote panel's pictures ---------------------------------------------------------------

// What the plain look paints: push-button thumbs (a light top-left edge raised, a dark one
// pushed), a frame without edges while nothing is open.
TEST_F(FormDisplayTest, TheBarsThumbsStandWhereTheValuesSayAndShowTheirState) {
    Start();
    Remote().SetThemedLook(false, 0);
    TVxPanel* panel = Remote().Panel();
    const int w = panel->width(), h = panel->height();
    const QPalette& pal = panel->palette();
    const auto edge = [&](const QImage& image, const TRect& thumb) { return image.pixel(thumb.X, thumb.Y); };
    const auto rgb = [&](QPalette::ColorGroup g, QPalette::ColorRole r) { return pal.color(g, r).rgb(); };

    // Nothing open: the position thumb is inactive at the left end.
    QImage image = PanelPicture();
    EXPECT_EQ(edge(image, PositionThumb(w, h, 10)), rgb(QPalette::Disabled, QPalette::WindowText));

    Play("a.mp3");
    form->State().SeekPercent = 50;
    Remote().ShowSeekPercent(50, false);
    Remote().ShowVolume(30);
    image = PanelPicture();
    const TRect pos = PositionThumb(w, h, PositionThumbX(w, true, 50));
    EXPECT_EQ(edge(image, pos), rgb(QPalette::Active, QPalette::Light));
    EXPECT_EQ(image.pixel(pos.Right() - 1, pos.Bottom() - 1), rgb(QPalette::Active, QPalette::Shadow));
    const TRect vol = VolumeThumb(w, h, VolumeThumbX(w, 30));
    EXPECT_EQ(edge(image, vol), rgb(QPalette::Active, QPalette::Light));
    // The track is a one-pixel frame.
    EXPECT_EQ(image.pixel(PositionTrack(w, h).X, PositionTrack(w, h).Y), rgb(QPalette::Active, QPalette::WindowText));

    // A move that waits to be committed: pushed.
    Remote().ShowSeekPercent(50, true);
    image = PanelPicture();
    EXPECT_EQ(edge(image, pos), rgb(QPalette::Active, QPalette::Shadow));
}

TEST_F(FormDisplayTest, TheTimeScaleStandsAboveThePositionBarWhileAFileIsOpenAndTheScaleIsOn) {
    Start();
    Remote().SetThemedLook(false, 0);
    TVxPanel* panel = Remote().Panel();
    const int h = panel->height();
    // The first tick stands at x = 10, 1..4 pixels below the scale's base line.
    const auto tick = [&](const QImage& image) {
        return image.pixel(10, TimeScaleY(h) + 2) == panel->palette().color(QPalette::WindowText).rgb();
    };
    EXPECT_FALSE(tick(PanelPicture())); // nothing open
    Play("a.mp3");
    EXPECT_TRUE(tick(PanelPicture()));
    ProcessSettings.TimeScale = false;
    EXPECT_FALSE(tick(PanelPicture()));
}

TEST_F(FormDisplayTest, APositionBarDraggedWithTheMouseSeeksOnceWhereItWasLetGo) {
    Start();
    Play("a.mp3");
    engine->log.clear();
    TVxTrackBar* bar = Remote().PosTrack;
    const int w = Remote().Panel()->width();
    const auto at = [bar](int panelX) { return QPointF(panelX - bar->x(), bar->height() / 2); };
    const auto mouse = [bar](QEvent::Type type, QPointF p, Qt::MouseButtons buttons) {
        QMouseEvent e(type, p, bar->mapToGlobal(p.toPoint()), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    };
    mouse(QEvent::MouseButtonPress, at(PositionThumbX(w, true, 20)), Qt::LeftButton);
    EXPECT_EQ(form->State().SeekPercent, 20);
    EXPECT_TRUE(form->State().SeekPending);
    mouse(QEvent::MouseMove, at(PositionThumbX(w, true, 75)), Qt::LeftButton);
    EXPECT_EQ(form->State().SeekPercent, 75);
    mouse(QEvent::MouseButtonRelease, at(PositionThumbX(w, true, 75)), Qt::NoButton);
    const auto seeks = std::count_if(engine->log.begin(), engine->log.end(),
                                     [](const std::string& l) { return l.rfind("seek ", 0) == 0; });
    EXPECT_EQ(seeks, 1);
    EXPECT_NE(std::find(engine->log.begin(), engine->log.end(), "seek 0 75"), engine->log.end());
    EXPECT_FALSE(form->State().SeekPending);

    // The volume bar: one pixel per percent from its left end.
    TVxTrackBar* vol = Remote().VolTrack;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(VolumeThumbX(w, 42) - vol->x(), 5),
                      vol->mapToGlobal(QPoint(VolumeThumbX(w, 42) - vol->x(), 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vol, &press);
    EXPECT_EQ(ProcessSettings.Volume, 42);
    EXPECT_EQ(Find<QLabel>("VolumePanel")->text(), "volume 42%");
}

TEST_F(FormDisplayTest, TheTitleScrollsOnlyForLongTextsAndAShortOneStillShows) {
    Start();
    TVxPanel* title = Remote().a_pnl_Title;
    const auto inked = [title](const QImage& image, int x0, int x1) {
        const QColor background = title->Color();
        for (int x = x0; x < x1; ++x)
            for (int y = 2; y < image.height() - 2; ++y)
                if (QColor(image.pixel(x, y)) != background) return true;
        return false;
    };
    Remote().SetThemedLook(false, 0);
    Remote().SetTitleText("abcde"); // five characters: no scroll, the text rests
    EXPECT_FALSE(Remote().TitleScrolling());
    title->repaint();
    EXPECT_TRUE(inked(Snapshot(*title), TTitleScroller::kRestX, TTitleScroller::kRestX + 30));

    Remote().SetTitleText("A title that scrolls");
    EXPECT_TRUE(Remote().TitleScrolling());
    EXPECT_EQ(Remote().Scroller().X(), title->width()); // it comes in from the right edge
    ASSERT_TRUE(WaitFor([this] { return Remote().Scroller().X() < Remote().a_pnl_Title->width() - 60; }, 5000));
    title->repaint();
    const int x = Remote().Scroller().X();
    EXPECT_TRUE(inked(Snapshot(*title), x, x + 20));
    EXPECT_FALSE(inked(Snapshot(*title), 2, std::max(x - 2, 2)));
    // A shorter text set while the scroll runs keeps scrolling; the file's stop ends it.
    Remote().SetTitleText("abc");
    EXPECT_TRUE(Remote().TitleScrolling());
    Play("a.mp3");
    form->ExecCommand(cmStop, 0);
    EXPECT_FALSE(Remote().TitleScrolling());
}

TEST_F(FormDisplayTest, TheThemedTimeDisplayBlendsItsTextUnlessNbDisplayIsOn) {
    Start();
    Remote().SetThemedLook(true, 4);
    TVxPanel* display = Remote().DisplayPanel;
    display->SetColor(Qt::black);
    display->SetFontColor(Qt::white);
    display->SetCaption("88:88");
    const auto whitest = [display] {
        display->repaint();
        const QImage image = Snapshot(*display);
        int best = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                best = std::max(best, qGray(image.pixel(x, y)));
        return best;
    };
    ProcessSettings.NbDisplay = false;
    const int blended = whitest();
    ProcessSettings.NbDisplay = true;
    const int plain = whitest();
    EXPECT_EQ(plain, 255);   // the white text as it is
    EXPECT_LT(blended, 250); // 17/32 of it over the face
    EXPECT_GT(blended, 120);
}

TEST_F(FormDisplayTest, TheButtonStripGivesEachButtonItsFourPictures) {
    Start();
    // A strip whose rows have their own colours: up red, down green, under the mouse blue,
    // disabled grey.
    QImage strip(125, 80, QImage::Format_RGB888);
    const QColor rows[] = {Qt::red, Qt::green, Qt::blue, Qt::gray};
    for (int r = 0; r < 4; ++r)
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 125; ++x)
                strip.setPixelColor(x, r * 20 + y, rows[r]);
    ASSERT_TRUE(strip.save(QString::fromStdString(PluginDir + "standart.bmp"), "BMP"));

    auto* tools = Find<TVxPanel>("a_pnl_Tools");
    auto* state2 = Find<TOrtButton>("bt_ControlState2");
    ASSERT_EQ(ApplyInterfaceMode(1, Remote(), *state2, *tools, PluginDir), 1);
    const auto middle = [](TOrtButton* b) {
        b->repaint();
        const QImage image = Snapshot(*b);
        return QColor(image.pixel(image.width() / 2, image.height() / 2));
    };
    EXPECT_EQ(Remote().bt_Open->size(), QSize(25, 20));
    EXPECT_EQ(Remote().bt_Mute->size(), QSize(20, 20));
    EXPECT_EQ(middle(Remote().bt_Open), QColor(Qt::red));
    EXPECT_EQ(middle(Remote().bt_Stop), QColor(Qt::gray)); // disabled: nothing open

    // A strip too small for the cells gives the image buttons.
    strip.copy(0, 0, 100, 80).save(QString::fromStdString(PluginDir + "standart.bmp"), "BMP");
    EXPECT_EQ(ApplyInterfaceMode(1, Remote(), *state2, *tools, PluginDir), 0);
    EXPECT_EQ(Remote().bt_Open->size(), QSize(30, 25));
    EXPECT_NE(middle(Remote().bt_Open), QColor(Qt::red));
}

// ---- the status bar ----------------------------------------------------------------------------

TEST_F(FormDisplayTest, TheVolumePanelsBarIsAsLongAsTheVolume) {
    QApplication::setStyle(QStringLiteral("windows")); // the plain look: silver on the button face
    Start();
    auto* panel = Find<QLabel>("VolumePanel");
    const auto bar = [panel] {
        panel->repaint();
        const QImage image = Snapshot(*panel);
        int length = 0;
        while (length < image.width() && QColor(image.pixel(length, 1)) == QColor(192, 192, 192))
            ++length;
        return length;
    };
    for (const int volume : {0, 37, 100}) {
        ASSERT_TRUE(form->ExecCommand(cmVolume, volume - ProcessSettings.Volume));
        EXPECT_EQ(bar(), volume) << volume;
        EXPECT_EQ(panel->text(), QString("volume %1%").arg(volume));
    }
    EXPECT_EQ(panel->width(), 101);
    QApplication::setStyle(QStringLiteral("fusion"));
}

TEST_F(FormDisplayTest, OpeningMessagesGoAfterThreeSecondsAndStatusTextsFollowTimeMode) {
    Start();
    Play("a.mp3");
    auto* message = Find<QLabel>("MessagePanel");
    EXPECT_FALSE(message->text().isEmpty()); // the last opening step
    EXPECT_TRUE(form->Display().Status().MessageTimerRunning());
    EXPECT_TRUE(WaitFor([message] { return message->text().isEmpty(); }, TStatusDisplay::kMessageMs + 1000));

    engine->position = 61000;
    ProcessSettings.TimeMode = true;
    engine->Tick(0);
    EXPECT_EQ(Find<QLabel>("TimePanel")->text(), "01:01");
    EXPECT_EQ(Remote().DisplayPanel->Caption(), "-00:00"); // the fake's length is 61.5 s
    form->Playback().PreviewSeek(100);
    EXPECT_EQ(Find<QLabel>("TimePanel")->text(), "01:01"); // 61.5 s shows its whole seconds
    EXPECT_EQ(Remote().DisplayPanel->Caption(), "01:01");
}

// ---- the OSD -----------------------------------------------------------------------------------

TEST_F(FormDisplayTest, TheOsdShowsOverAVideoByItsModeAndAnEventGoesAfterTwoSeconds) {
    Start();
    TOsdOverlay& osd = form->Display().Osd();
    Play("a.mp3");
    EXPECT_FALSE(osd.Allowed()); // a song has no picture
    form->ExecCommand(cmVolume, 1);
    EXPECT_FALSE(osd.EventShown());

    Play("clip.avi");
    ASSERT_TRUE(osd.Allowed()); // OSD_MODE 2 by default
    EXPECT_TRUE(osd.EventShown()); // "Play", from the file's first state
    engine->position = 5000;
    engine->Tick(form->State().Slot);
    const QRect time = osd.TimeRect();
    QWidget* video = Find<QWidget>("VideoSurface");
    ASSERT_FALSE(time.isEmpty());
    EXPECT_EQ(time.left(), 10);
    EXPECT_EQ(time.bottom() + 1, video->height() - 10);
    ASSERT_TRUE(form->ExecCommand(cmVolume, -1));
    const QRect event = osd.EventRect();
    ASSERT_FALSE(event.isEmpty());
    EXPECT_EQ(event.top(), 10);
    EXPECT_LE(std::abs(event.center().x() - video->width() / 2), 1);
    // The text is drawn in the OSD's window (something of it is there to see).
    QImage text = Snapshot(*osd.EventWidget());
    EXPECT_FALSE(text.isNull());
    EXPECT_TRUE(WaitFor([&osd] { return !osd.EventShown(); }, kOsdEventMs + 1000));

    // OSD_MODE 1: only in full screen.
    WriteInt(keys::OSD_MODE, 1);
    form->ApplySettings(sgOsd);
    EXPECT_FALSE(osd.Allowed());
    form->ExecCommand(cmFullScreen, 0);
    EXPECT_TRUE(osd.Allowed());
    form->ExecCommand(cmFullScreen, 0);
    WriteInt(keys::OSD_MODE, 0);
    form->ApplySettings(sgOsd);
    form->ExecCommand(cmFullScreen, 0);
    EXPECT_FALSE(osd.Allowed());
}

// ---- the tray ----------------------------------------------------------------------------------

TEST_F(FormDisplayTest, WithoutATrayAMinimiseIsAnOrdinaryOne) {
    Start();
    Play("a.mp3");
    ASSERT_FALSE(TTrayController::Available()); // the offscreen desktop has none
    form->showMinimized();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(form->Display().Tray().Hidden());
    EXPECT_FALSE(form->Display().Tray().ShowBalloon("Quorvista", "text", 10, 1));
}

} // namespace
} // namespace qv
