// The quick-view window on real files, offscreen: when its engine starts, its commands and keys,
// the bars and the display, the keys it hands back, and its teardown in every order a host may
// take it down in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QWheelEvent>
#include <QWindow>

#include "QuickViewFixture.h"
#include "config/PluginSettPath.h"
#include "config/SettingsKeys.h"
#include "controls/VxPanel.h"
#include "controls/VxTrackBar.h"
#include "engine/EngineFixtures.h"
#include "platform/IniFile.h"
#include "windows/quick/QuickTimeScale.h"

namespace qv {
namespace {

using namespace qv::test;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetApp);

TEST(QuickTimeScale, LabelsTicksAndTheirPlaces) {
    struct Case {
        const char* name;
        int width;
        std::int64_t durationMs;
        int labelWidth;
        std::vector<TTimeScaleLabel> labels;
    } const cases[] = {
        // 90 minutes read as hours:minutes; four intervals of round(90 / 4) = 22 (halves to even).
        {"long file", 400, 90 * 60000, 20,
         {{5, 90, "0:00"}, {90, 90, "0:22"}, {190, 90, "0:44"}, {290, 90, "1:06"}, {380, 90, "1:28"}}},
        // Under a minute: always four intervals, in seconds.
        {"short file", 100, 30000, 20,
         {{5, 90, "0:00"}, {15, 90, "0:08"}, {40, 90, "0:16"}, {65, 90, "0:24"}, {80, 90, "0:32"}}},
        // Two minutes on a narrow bar: one interval (100 div (5 * 20)).
        {"narrow bar", 100, 120000, 20, {{5, 90, "0:00"}, {80, 90, "2:00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TTimeScale s = TimeScaleLayout(100, c.width, c.durationMs, c.labelWidth, 10);
        EXPECT_EQ(s.labels, c.labels);
        ASSERT_FALSE(s.ticks.empty());
        EXPECT_EQ(s.ticks.front(), 10);
        EXPECT_EQ(s.ticks.back(), c.width);
        EXPECT_EQ(s.tickTop, 101);
        EXPECT_EQ(s.tickBottom, 104);
    }
    // A font that measures nothing draws no scale (the spacing is counted in label widths).
    const TTimeScale none = TimeScaleLayout(100, 400, 60000, 0, 10);
    EXPECT_TRUE(none.labels.empty());
    EXPECT_TRUE(none.ticks.empty());
}

using QuickView = QuickViewWorld;

TEST_F(QuickView, TheEngineStartsOnlyAfterTheFirstPaintAndPlaysAtOnce) {
    form = new TAShowQuiqForm(host, LongToneFile(), ProcessSettingsContext());
    form->OnEngineReady = [this](TAShowQuiqForm&) { ++ready; };
    WaitFor([] { return false; }, 100);
    EXPECT_FALSE(form->EngineStarted());
    EXPECT_TRUE(form->QuickCommand(301, 0)); // does nothing yet
    EXPECT_FALSE(form->QuickCommand(400, 1)); // needs the engine
    EXPECT_FALSE(form->bt_PlayPause->isEnabled());
    EXPECT_FALSE(form->PosTrack->isEnabled());
    EXPECT_EQ(form->geometry(), host->rect());

    host->show();
    ASSERT_TRUE(WaitPlaying());
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(form->Kind(), mkAudio);
    EXPECT_GE(form->Duration(), 5900);
    EXPECT_EQ(form->PosTrack->maximum(), form->Duration() / 1000);
    EXPECT_TRUE(form->PosTrack->isEnabled());
    EXPECT_EQ(form->PlayTag(), 302);
    EXPECT_EQ(form->bt_PlayPause->ImageIndex(), 2);
    EXPECT_FALSE(form->VideoSurface->isVisible()); // no picture: the black display shows
    // The position display follows the engine's ticks.
    ASSERT_TRUE(WaitFor([this] { return form->DisplayPanel->Caption() == "00:01"; }, 3000));
    // It follows the host's panel.
    host->resize(500, 400);
    EXPECT_EQ(form->size(), QSize(500, 400));
    EXPECT_EQ(form->a_pnl_Remote->geometry(), QRect(0, 329, 500, 71));
    EXPECT_EQ(form->VolTrack->x(), 500 - 1 - 100);
}

TEST_F(QuickView, VideosOfEveryKindShowTheirPicture) {
    struct Case {
        std::string file;
        TMediaKind kind;
    } const cases[] = {
        {VideoFile(), mkVideo},
        {ModernFile("mp4"), mkVideo},
        {ModernFile("mkv"), mkVideo},
        {ModernFile("flac"), mkAudio},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Open(c.file);
        ASSERT_TRUE(WaitPlaying());
        EXPECT_EQ(form->Kind(), c.kind);
        EXPECT_EQ(form->VideoSurface->isVisible(), c.kind == mkVideo);
        EXPECT_EQ(form->VideoSurface->geometry(), form->a_pnlDisplay->rect());
        EXPECT_TRUE(WaitFor([this] { return form->Engine()->Position() > 300; }, 3000));
        delete form;
    }
}

TEST_F(QuickView, CommandsDriveTheEngine) {
    Open(LongToneFile());
    ASSERT_TRUE(WaitPlaying());
    TMediaEngineFast& engine = *form->Engine();
    TProcessSettings& values = ProcessSettingsContext().Values;

    // Play and pause by state, through the button's Tag as its click does.
    EXPECT_TRUE(form->QuickCommand(350, 0));
    EXPECT_EQ(engine.GetPlayState(), psPaused);
    EXPECT_EQ(form->PlayTag(), 301);
    EXPECT_EQ(form->bt_PlayPause->ImageIndex(), 0);
    form->bt_PlayPause->click(); // resumes, with a fade
    EXPECT_TRUE(engine.IsPlaying());
    EXPECT_EQ(form->PlayTag(), 302);
    EXPECT_TRUE(form->QuickCommand(302, 0));
    EXPECT_EQ(engine.GetPlayState(), psPaused);

    // One percent on and back, paused.
    const int at = engine.PositionPercent();
    EXPECT_TRUE(form->QuickCommand(403, 0));
    EXPECT_TRUE(WaitFor([&] { return engine.PositionPercent() == at + 1; }, 2000));
    EXPECT_TRUE(form->QuickCommand(404, 0));
    EXPECT_TRUE(WaitFor([&] { return engine.PositionPercent() == at; }, 2000));

    // The volume in 0..100 whatever the parameter; the bar does not follow.
    struct VolumeCase {
        int code, param, volume;
    } const volumes[] = {
        {401, 0, 81}, {351, 0, 82}, {402, 0, 81}, {400, 2147483647, 100}, {400, -2147483647 - 1, 0}, {400, 30, 30},
    };
    for (const VolumeCase& c : volumes) {
        EXPECT_TRUE(form->QuickCommand(c.code, c.param)) << c.code;
        EXPECT_EQ(values.Volume, c.volume) << c.code << " " << c.param;
    }
    EXPECT_EQ(engine.GetVolumeLevel(), VolumeToLevel(30));
    EXPECT_EQ(form->VolTrack->value(), 80);

    // Aspect modes 0..2 only; unknown codes and the main window's own are refused.
    EXPECT_TRUE(form->QuickCommand(410, 2));
    EXPECT_EQ(values.AspectMode, 2);
    EXPECT_FALSE(form->QuickCommand(410, 3));
    EXPECT_FALSE(form->QuickCommand(410, -1));
    EXPECT_EQ(values.AspectMode, 2);
    EXPECT_TRUE(form->QuickCommand(110, 0));
    for (int code : {0, 8, 200, 500, 502, 9999})
        EXPECT_FALSE(form->QuickCommand(code, 0)) << code;

    EXPECT_TRUE(form->QuickCommand(303, 0)); // faded stop: at the start, the button offers play
    EXPECT_TRUE(WaitFor([&] { return engine.Position() == 0; }, 2000));
    EXPECT_EQ(form->PlayTag(), 301);
    EXPECT_FALSE(form->PosTrack->isEnabled());
}

TEST_F(QuickView, KeysRunTheirCommandsOrGoBackToTheHost) {
    Open(LongToneFile());
    ASSERT_TRUE(WaitPlaying());
    TMediaEngineFast& engine = *form->Engine();
    const auto press = [this](int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        hostKeys.clear();
        QKeyEvent e(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(form, &e);
        QKeyEvent r(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(form, &r);
    };
    press(Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(engine.GetPlayState(), psPaused);
    EXPECT_TRUE(hostKeys.empty());
    press(Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_TRUE(engine.IsPlaying());

    const int volume = ProcessSettingsContext().Values.Volume;
    press(Qt::Key_Plus, Qt::KeypadModifier, "+"); // the keypad's plus: volume up
    EXPECT_EQ(ProcessSettingsContext().Values.Volume, volume + 1);
    press(Qt::Key_I, Qt::NoModifier, "i"); // information: nothing in the quick view, and kept
    EXPECT_TRUE(hostKeys.empty());
    press(Qt::Key_Right);
    EXPECT_TRUE(hostKeys.empty());

    // Exit (Escape), the view modes, and the main window's keys are the host's.
    struct Case {
        int key;
        const char* text;
    } const handedBack[] = {
        {Qt::Key_Escape, "\x1b"}, {Qt::Key_1, "1"}, {Qt::Key_3, "3"}, {Qt::Key_7, "7"},
        {Qt::Key_L, "l"},         {Qt::Key_Return, "\r"}, {Qt::Key_M, "m"}, {Qt::Key_N, "n"},
    };
    for (const Case& c : handedBack) {
        press(c.key, Qt::NoModifier, QString::fromLatin1(c.text));
        ASSERT_EQ(hostKeys.size(), 1u) << c.text;
        EXPECT_EQ(hostKeys[0], (THostKey{c.key, Qt::NoModifier, QString::fromLatin1(c.text)}));
    }
    EXPECT_TRUE(engine.IsPlaying());
}

TEST_F(QuickView, TheWheelMovesTheVolumeAndTheDisplayTogglesRemainingTime) {
    Open(LongToneFile());
    ASSERT_TRUE(WaitPlaying());
    TProcessSettings& values = ProcessSettingsContext().Values;
    const auto wheel = [](QWidget* w, int delta) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent e(at, QPointF(w->mapToGlobal(at.toPoint())), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };
    // Over the window: one step per notch.
    wheel(form->a_pnlDisplay, 120);
    EXPECT_EQ(values.Volume, 81);
    wheel(form->a_pnl_Remote, -120);
    EXPECT_EQ(values.Volume, 80);
    // Over the position bar: the volume bar turns, and the volume with it.
    const int position = form->PosTrack->value();
    wheel(form->PosTrack, -120);
    EXPECT_NE(form->VolTrack->value(), 79);
    EXPECT_EQ(values.Volume, form->VolTrack->value());
    EXPECT_EQ(form->Engine()->GetVolumeLevel(), VolumeToLevel(values.Volume));
    EXPECT_LE(form->PosTrack->value() - position, 1); // only playback moved it

    ASSERT_FALSE(values.TimeMode);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->DisplayPanel, &dbl);
    EXPECT_TRUE(values.TimeMode);
    EXPECT_TRUE(WaitFor([this] { return form->DisplayPanel->Caption().startsWith('-'); }, 1000));
}

// However the host takes the quick view down, the pipeline stops once, at the first of them, and
// the closing steps (the volume saved, the host told) run once.
TEST_F(QuickView, TeardownInEveryOrderStopsOnce) {
    struct Case {
        const char* name;
        std::function<void()> takeDown;
    } const cases[] = {
        {"the host stops it, then deletes it",
         [this] {
             form->StopVideo();
             EXPECT_EQ(form->Engine(), nullptr);
             form->StopVideo();
             delete form;
         }},
        {"the host deletes its panel", [this] { delete host; host = nullptr; }},
        {"the native window goes first",
         [this] {
             form->VideoSurface->windowHandle()->destroy();
             EXPECT_EQ(form->Engine(), nullptr);
             delete form;
         }},
        {"command 10 without a host hook",
         [this] {
             EXPECT_TRUE(form->QuickCommand(10, 0));
             EXPECT_FALSE(form->QuickCommand(301, 0)); // closing: nothing more
             // Deleted from the event loop (deferred deletes wait for it).
             EXPECT_TRUE(WaitFor(
                 [&] {
                     QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                     return form.isNull();
                 },
                 2000));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!host) {
            host = new QWidget;
            host->resize(420, 320);
        }
        ini::WriteString(SettingsFile, "ENGINE", "VOLUME", "80");
        stopped = 0;
        Open(VideoFile());
        ASSERT_TRUE(WaitPlaying());
        form->QuickCommand(402, 0);
        c.takeDown();
        EXPECT_EQ(stopped, 1);
        EXPECT_TRUE(form.isNull());
        EXPECT_EQ(ini::ReadValue(SettingsFile, "ENGINE", "VOLUME").value_or(""), "79");
        ProcessSettingsContext().Values.Volume = 80;
    }
}

// At the end of the file the engine closes it and the window is empty: no picture, no play
// button; with "auto exit" on (the default) the host is asked to end the quick view.
TEST_F(QuickView, AtTheEndOfTheFileTheWindowIsEmptyAndTheHostIsAsked) {
    for (const bool autoClose : {true, false}) {
        SCOPED_TRACE(autoClose);
        ini::WriteString(SettingsFile, "ENGINE", "QUIG_AUTOCLOSE", autoClose ? "1" : "0");
        int asked = 0;
        Open(WidePixelFile()); // one second of video
        form->OnPlayEnd = [&](TAShowQuiqForm&) { ++asked; };
        ASSERT_TRUE(WaitPlaying());
        EXPECT_TRUE(form->VideoSurface->isVisible());
        ASSERT_TRUE(WaitFor([this] { return !form->Engine()->IsOpened(); }, 5000));
        EXPECT_FALSE(form->VideoSurface->isVisible());
        EXPECT_FALSE(form->bt_PlayPause->isEnabled());
        EXPECT_EQ(asked, autoClose ? 1 : 0);
        delete form;
    }
}

TEST_F(QuickView, AFileThatCannotPlayLeavesTheWindowEmpty) {
    for (const std::string& file : {dir.file("missing.avi"), GarbageFile("garbage.avi")}) {
        SCOPED_TRACE(file);
        Open(file);
        ASSERT_TRUE(WaitFor([this] { return form->Engine() != nullptr; }, 8000));
        EXPECT_FALSE(form->Engine()->IsOpened());
        EXPECT_FALSE(form->bt_PlayPause->isEnabled());
        EXPECT_FALSE(form->PosTrack->isEnabled());
        EXPECT_TRUE(form->QuickCommand(350, 0)); // nothing to play
        EXPECT_TRUE(form->QuickCommand(403, 0));
        delete form;
    }
}

// Keys the quick view does not use reach the file manager as keys typed there: the panel's own
// keys its viewer widget, every other key the widget that had the focus before the quick view.
TEST(HostKeys, GoToTheViewerOrToWhereTheFocusWas) {
    class TRecorder : public QWidget {
    public:
        using QWidget::QWidget;
        QString typed;

    protected:
        void keyPressEvent(QKeyEvent* e) override { typed += e->text(); }
    };
    QWidget window;
    window.resize(400, 300);
    auto* files = new QLineEdit(&window);
    auto* viewer = new TRecorder(&window);
    viewer->setFocusPolicy(Qt::StrongFocus);
    viewer->setGeometry(100, 0, 300, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    files->setFocus();
    ASSERT_TRUE(WaitFor([&] { return files->hasFocus(); }, 2000));

    TAShowQuiqForm* quick = CreateQuickView(viewer, "/nonexistent.avi");
    quick->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(WaitFor([&] { return quick->hasFocus(); }, 2000));
    for (const auto& [key, text] : {std::pair{Qt::Key_L, "l"}, {Qt::Key_3, "3"}, {Qt::Key_Q, "q"}}) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(quick, &e);
    }
    EXPECT_TRUE(WaitFor([&] { return files->text() == "lq" && viewer->typed == "3"; }, 2000))
        << files->text().toStdString() << " / " << viewer->typed.toStdString();

    for (const auto& [key, viewerKey] : {std::pair{Qt::Key_1, true}, {Qt::Key_4, true}, {Qt::Key_5, false},
                                         {Qt::Key_P, true}, {Qt::Key_Escape, false}})
        EXPECT_EQ(IsViewerKey({key, Qt::NoModifier, {}}), viewerKey) << key;
    EXPECT_FALSE(IsViewerKey({Qt::Key_3, Qt::ControlModifier, {}}));

    // A target gone before the key is delivered: nothing happens.
    auto* gone = new QLineEdit(&window);
    HandKeyToHost(gone, {Qt::Key_A, Qt::NoModifier, QStringLiteral("a")});
    delete gone;
    WaitFor([] { return false; }, 50);
    EXPECT_EQ(files->text(), "lq");
    delete quick;
}

} // namespace
} // namespace qv
