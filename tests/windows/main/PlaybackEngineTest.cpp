// The playback control over the real engine, playing generated files into a null sink that keeps
// real time: a cross-fade from one file to the next, the next playlist entry at the end of a
// file (passing over a missing one), and the three end-of-list actions. The machine may be slow
// and loaded: every wait is for a condition, with a generous deadline.
#include <gtest/gtest.h>

#include <memory>

#include "NullSinkEngine.h"
#include "TestSupport.h"
#include "WindowFakes.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "engine/EngineFixtures.h"
#include "windows/main/CommandDispatcher.h"
#include "windows/main/MediaEngineAdapter.h"
#include "windows/main/PlaybackControl.h"

namespace qv {
namespace {

using namespace qv::test;

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

constexpr int kDeadlineMs = 60000;

// About 0.6 s each, in two formats.
std::string ShortTone(const std::string& name, int freq, const std::string& encoder) {
    return MakeWithGst(name, "audiotestsrc freq=" + std::to_string(freq) +
                                 " samplesperbuffer=4410 num-buffers=6 ! audio/x-raw,rate=44100,channels=2 ! "
                                 "audioconvert ! " + encoder + " ! filesink OUT");
}

class PlaybackEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessSettings = TProcessSettings{};
        adapter = NullSinkEngine();
        control = std::make_unique<PlaybackControl>(state, list, ProcessSettingsContext());
        control->SetEngine(adapter.get());
        QObject::connect(control.get(), &PlaybackControl::closeRequested, [this] { ++closeRequests; });
    }
    void TearDown() override {
        control.reset();
        adapter.reset();
        ProcessSettings = TProcessSettings{};
    }
    void FillList(const std::vector<std::string>& paths) {
        std::string text;
        for (const std::string& p : paths)
            text += p + "|" + p + "|1\r\n";
        ASSERT_TRUE(list.LoadFromFile(dir.write("list.crv", text)));
    }
    bool NothingOpen() const { return !adapter->IsOpened(0) && !adapter->IsOpened(1); }

    TempDir dir;
    TPlayerState state;
    TVXList list;
    std::unique_ptr<MediaEngineAdapter> adapter;
    std::unique_ptr<PlaybackControl> control;
    int closeRequests = 0;
};

TEST_F(PlaybackEngineTest, ASecondFileCrossFadesFromTheFirst) {
    const std::string first = WavFile();
    const std::string second = OggFile();
    ASSERT_TRUE(control->PlayFile(first));
    EXPECT_EQ(state.Slot, 0);
    ASSERT_TRUE(WaitUntil([&] { return adapter->Position(0) > 200; }, kDeadlineMs));
    EXPECT_EQ(state.Buttons.PlayPauseTag, cmPause);

    ASSERT_TRUE(control->PlayFile(second));
    // Answered once the file opened: the fades follow from the event loop.
    EXPECT_TRUE(control->FadesPending());
    EXPECT_EQ(state.Slot, 1);
    EXPECT_TRUE(adapter->IsPlaying(0));
    ASSERT_TRUE(WaitUntil([&] { return !control->FadesPending(); }, kDeadlineMs));
    // The new file took the other slot and plays; the old one faded out and closed.
    EXPECT_EQ(state.CurrentFile, second);
    EXPECT_TRUE(adapter->IsPlaying(1));
    EXPECT_FALSE(adapter->IsOpened(0));
    EXPECT_EQ(state.MediaKind, mkAudio);
    EXPECT_EQ(state.Buttons.PlayPauseTag, cmPause); // the closing old slot did not reach the buttons
    EXPECT_TRUE(state.Buttons.StopEnabled);
    const int at = adapter->Position(1);
    ASSERT_TRUE(WaitUntil([&] { return adapter->Position(1) > at + 200; }, kDeadlineMs));

    // And back: the third file goes to slot 0 again.
    ASSERT_TRUE(control->PlayFile(first));
    EXPECT_EQ(state.Slot, 0);
    ASSERT_TRUE(WaitUntil([&] { return !control->FadesPending(); }, kDeadlineMs));
    EXPECT_FALSE(adapter->IsOpened(1));
}

// A second hand-off while the fades of the first still run (the next launcher is faster than
// 600 ms of fades): the first settles at once and the second cross-fades from it.
TEST_F(PlaybackEngineTest, ASecondHandOffDuringTheFadesIsServedAndPlays) {
    const std::string first = WavFile();
    const std::string second = OggFile();
    ASSERT_TRUE(control->PlayFile(first));
    ASSERT_TRUE(WaitUntil([&] { return adapter->Position(0) > 200; }, kDeadlineMs));
    ASSERT_TRUE(control->PlayFile(second));
    // Served between the fade-in and the fade-out, as a request from the event loop is.
    bool served = false;
    QMetaObject::invokeMethod(
        control.get(), [&] { served = control->PlayFile(first); }, Qt::QueuedConnection);
    ASSERT_TRUE(WaitUntil([&] { return served && !control->FadesPending(); }, kDeadlineMs));
    EXPECT_EQ(state.Slot, 0);
    EXPECT_EQ(state.CurrentFile, first);
    EXPECT_TRUE(adapter->IsPlaying(0));
    EXPECT_FALSE(adapter->IsOpened(1));
    EXPECT_EQ(state.Buttons.PlayPauseTag, cmPause);
    const int at = adapter->Position(0);
    ASSERT_TRUE(WaitUntil([&] { return adapter->Position(0) > at + 200; }, kDeadlineMs));
}

TEST_F(PlaybackEngineTest, TheEndOfAFilePlaysTheNextEntry) {
    const std::string a = ShortTone("next-a.wav", 440, "wavenc");
    const std::string c = ShortTone("next-c.ogg", 880, "vorbisenc ! oggmux");
    state.ListEndAction = leStop;
    FillList({a, dir.file("gone.wav"), c});
    ASSERT_TRUE(control->PlayListItem(0));
    ASSERT_TRUE(WaitUntil([&] { return list.CurrentIndex == 2 && state.CurrentFile == c; }, kDeadlineMs));
    // The last entry ends too: with the stop action both slots close.
    ASSERT_TRUE(WaitUntil([&] { return NothingOpen(); }, kDeadlineMs));
    EXPECT_EQ(list.CurrentIndex, 2);
    EXPECT_EQ(state.Buttons.PlayPauseTag, cmPlay);
    EXPECT_FALSE(state.Buttons.PlayPauseEnabled);
}

TEST_F(PlaybackEngineTest, TheEndOfTheListRunsEachAction) {
    const std::vector<std::string> files = {ShortTone("end-a.wav", 440, "wavenc"),
                                            ShortTone("end-b.ogg", 660, "vorbisenc ! oggmux"),
                                            ShortTone("end-c.wav", 990, "wavenc")};
    // What the window does when its close is asked for: the dispatcher's close, as the shell
    // wires it.
    Log log;
    FakeWindow window(log);
    window.onClose = [&] { control->Shutdown(); };
    TConcerns concerns;
    concerns.Playback = control.get();
    concerns.Window = &window;
    CommandDispatcher dispatcher(state, concerns);
    QObject::connect(control.get(), &PlaybackControl::closeRequested,
                     [&] { dispatcher.ExecCommand(cmExit, 0); });

    for (const int action : {leStop, leRestart, leCloseWindow}) {
        SCOPED_TRACE(action);
        state.ListEndAction = action;
        FillList(files);
        ASSERT_TRUE(control->PlayListItem(0));
        ASSERT_TRUE(WaitUntil([&] { return list.CurrentIndex == 2 && adapter->IsPlaying(state.Slot); }, kDeadlineMs));
        switch (action) {
        case leStop:
            ASSERT_TRUE(WaitUntil([&] { return NothingOpen(); }, kDeadlineMs));
            RunEvents(300);
            EXPECT_TRUE(NothingOpen());
            break;
        case leRestart:
            ASSERT_TRUE(WaitUntil([&] { return list.CurrentIndex == 0; }, kDeadlineMs));
            EXPECT_EQ(state.CurrentFile, files[0]);
            EXPECT_TRUE(adapter->IsOpened(state.Slot));
            control->Stop();
            adapter->CloseMedia(0);
            adapter->CloseMedia(1);
            break;
        case leCloseWindow:
            ASSERT_TRUE(WaitUntil([&] { return state.Closing; }, kDeadlineMs));
            EXPECT_EQ(closeRequests, 1);
            EXPECT_TRUE(NothingOpen());
            EXPECT_EQ(log, Log{"Window.Close"});
            // The window is gone for the engine: nothing more reaches the playback control.
            RunEvents(300);
            EXPECT_EQ(closeRequests, 1);
            break;
        }
    }
}

} // namespace
} // namespace qv
