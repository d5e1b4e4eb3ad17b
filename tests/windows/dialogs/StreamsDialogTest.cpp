// The streams dialog offscreen over the real engine, playing a file with two audio streams into a
// null sink: the second stream's level changes alone and at once, the label follows, the keep
// switch decides what reaches tune_audio.ini, Escape and Enter close with the changes kept, and
// the dialog closes by itself when the window moves on to another file.
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>

#include "NullSinkEngine.h"
#include "WidgetTestApp.h"
#include "config/ConfigFixture.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "controls/VxTrackBar.h"
#include "engine/EngineFixtures.h"
#include "platform/IniFile.h"
#include "windows/dialogs/MediaAudioSetts.h"
#include "windows/dialogs/PlayerDialogs.h"
#include "windows/main/CommandDispatcher.h"
#include "windows/main/MediaEngineAdapter.h"
#include "windows/main/PlaybackControl.h"
#include "windows/main/StreamStates.h"

namespace qv {
namespace {

using namespace qv::test;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetApp);

constexpr int kDeadlineMs = 30000;

// The gain of a level in hundredths of a decibel, as the engine sets it.
double Gain(int level) {
    return std::pow(10.0, level / 2000.0);
}

// Runs act on the dialog once its modal loop runs.
void WhileOpen(TPlayerDialogs& dialogs, std::function<void(TAStreamsForm&)> act) {
    QTimer::singleShot(0, [&dialogs, act = std::move(act)] {
        auto* form = dynamic_cast<TAStreamsForm*>(dialogs.Running());
        ASSERT_NE(form, nullptr);
        act(*form);
    });
}

class StreamsDialog : public ConfigWorld {
protected:
    void SetUp() override {
        ConfigWorld::SetUp();
        ProcessSettings = TProcessSettings{};
        ProcessSettings.FadeFlags = 0;
        ProcessSettings.Volume = 80;
        adapter = NullSinkEngine();
        control = std::make_unique<PlaybackControl>(state, list, ProcessSettingsContext());
        control->SetEngine(adapter.get());
        concerns.Playback = control.get();
        dispatcher = std::make_unique<CommandDispatcher>(state, concerns);
        dialogs = std::make_unique<TPlayerDialogs>(
            nullptr, ProcessSettingsContext(),
            [this](int code, int param) { return dispatcher->ExecCommand(code, param); },
            TPlayerDialogs::TEnvironment{});
    }
    void TearDown() override {
        dialogs.reset();
        dispatcher.reset();
        control.reset();
        adapter.reset();
        ProcessSettings = TProcessSettings{};
        ConfigWorld::TearDown();
    }
    double StreamGain(int n) {
        gdouble gain = -1;
        g_object_get(adapter->Engine().FindAudioRenderer(state.Slot, n), "volume", &gain, nullptr);
        return gain;
    }
    void Run() { dialogs->RunStreams(state.Streams, state.StreamCount, state.StreamKey); }
    std::string Stored() const {
        std::string out;
        for (const auto& [k, v] :
             ini::ReadSection(StreamSettingsFile(ProcessSettingsContext()), state.StreamKey))
            out += (out.empty() ? "" : " ") + k + "=" + v;
        return out;
    }
    static void ChooseStream(TAStreamsForm& form, int index) {
        auto* combo = form.findChild<QComboBox*>("StreamsCombo");
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    static void Click(QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

    TPlayerState state;
    TVXList list;
    std::unique_ptr<MediaEngineAdapter> adapter;
    std::unique_ptr<PlaybackControl> control;
    TConcerns concerns;
    std::unique_ptr<CommandDispatcher> dispatcher;
    std::unique_ptr<TPlayerDialogs> dialogs;
};

TEST_F(StreamsDialog, TheSecondStreamsLevelChangesAloneAndIsKeptWhenAsked) {
    ASSERT_TRUE(control->PlayFile(TwoStreamFile()));
    ASSERT_EQ(state.StreamCount, 2);
    ASSERT_NEAR(StreamGain(2), Gain(-1200), 1e-4);

    // With the keep switch off: the level changes at once, nothing is written, Escape keeps it.
    WhileOpen(*dialogs, [this](TAStreamsForm& form) {
        EXPECT_EQ(form.windowTitle(), "Quorvista");
        EXPECT_EQ(form.findChild<QComboBox*>("StreamsCombo")->count(), 2);
        EXPECT_FALSE(form.findChild<QCheckBox*>("SaveLoadCheck")->isChecked());
        ChooseStream(form, 1);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(form.OffsetTrack(), Qt::Key_PageDown);
        EXPECT_EQ(form.findChild<QLabel*>("lOffset")->text(), "Stream volume 50 %");
        EXPECT_TRUE(WaitUntil([this] { return std::abs(StreamGain(2) - 0.00794) < 1e-4; }, kDeadlineMs))
            << "applied while the dialog is open: " << StreamGain(2);
        EXPECT_NEAR(StreamGain(1), 0.2512, 1e-4);
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    Run();
    EXPECT_FALSE(dialogs->ModalRunning());
    EXPECT_EQ(state.Streams[1].Volume, 50);
    EXPECT_EQ(state.Streams[0].Volume, 100);
    RunEvents(100);
    EXPECT_NEAR(StreamGain(2), 0.00794, 1e-4) << "Escape keeps the change";
    EXPECT_FALSE(FileExists(StreamSettingsFile(ProcessSettingsContext())));

    // Switched on: the switch is written at once, the stream at its next change.
    WhileOpen(*dialogs, [this](TAStreamsForm& form) {
        Click(form.findChild<QCheckBox*>("SaveLoadCheck"));
        EXPECT_EQ(ini::ReadValue(SettingsFile, "ENGINE", "RESTOREAPARAM"), "1");
        EXPECT_FALSE(FileExists(StreamSettingsFile(ProcessSettingsContext())));
        ChooseStream(form, 1);
        EXPECT_EQ(form.OffsetTrack()->value(), 50);
        auto* mute = form.findChild<QCheckBox*>("MuteCheck");
        Click(mute);
        EXPECT_EQ(Stored(), "VOLUME_2=50 MUTE_2=1");
        EXPECT_TRUE(WaitUntil([this] { return StreamGain(2) <= Gain(-6000) + 1e-6; }, kDeadlineMs));
        Click(mute);
        QTest::keyClick(&form, Qt::Key_Return);
    });
    Run();
    EXPECT_EQ(Stored(), "VOLUME_2=50 MUTE_2=0");
    EXPECT_TRUE(ProcessSettings.RestoreAParam);
    RunEvents(100);
    EXPECT_NEAR(StreamGain(2), 0.00794, 1e-4);
    EXPECT_NEAR(StreamGain(1), 0.2512, 1e-4);

    // The next time the file opens its streams come back as kept.
    adapter->CloseMedia(state.Slot);
    ASSERT_TRUE(control->PlayFile(TwoStreamFile()));
    EXPECT_EQ(state.Streams, (std::vector<TStreamState>{{100, false}, {50, false}}));
    EXPECT_NEAR(StreamGain(2), 0.00794, 1e-4);
}

// Without a file the window offers no dialog; with one, a change of file closes it and keeps
// its values under the old file's section.
TEST_F(StreamsDialog, AFileChangeClosesTheDialog) {
    std::vector<TStreamState> streams(2);
    std::string key = StreamKeyFor("/media/first.avi", 2000);
    TPlayerDialogs runner(nullptr, ProcessSettingsContext(), {}, {});
    runner.RunStreams(streams, 0, key);
    EXPECT_FALSE(runner.ModalRunning());

    ProcessSettings.RestoreAParam = true;
    const std::string first = key;
    WhileOpen(runner, [&](TAStreamsForm& form) {
        ChooseStream(form, 1);
        form.OffsetTrack()->setValue(30);
        key = StreamKeyFor("/media/second.mp3", 1000);
        streams.assign(1, TStreamState{});
    });
    QElapsedTimer clock;
    clock.start();
    runner.RunStreams(streams, 2, key);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(streams, std::vector<TStreamState>(1));
    EXPECT_EQ(ini::ReadValue(StreamSettingsFile(ProcessSettingsContext()), first, "VOLUME_2"), "30");
    EXPECT_EQ(ini::SectionNames(StreamSettingsFile(ProcessSettingsContext())),
              std::vector<std::string>{first});
}

} // namespace
} // namespace qv
