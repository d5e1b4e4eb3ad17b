// The MPRIS bridge over the window's own playback control, dispatcher and playlist, with an
// engine that plays nothing: the status of the shown slot, the track (its serial, its title
// from the tags, the playlist entry or the name, its length), seeks held within the file and
// reported, and nothing done for a window that closes.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

#include "FakeEngine.h"
#include "TestSupport.h"
#include "WindowFakes.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "engine/EngineFixtures.h"
#include "windows/main/CommandDispatcher.h"
#include "windows/main/MprisWindowBridge.h"
#include "windows/main/PlaybackControl.h"

namespace qv {
namespace {

using namespace qv::test;

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

class MprisWindowBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessSettings = TProcessSettings{};
        control = std::make_unique<PlaybackControl>(state, list, ProcessSettingsContext());
        control->SetEngine(&engine);
        TConcerns concerns;
        concerns.Playback = control.get();
        concerns.Window = &window;
        dispatcher = std::make_unique<CommandDispatcher>(state, concerns);
        bridge =
            std::make_unique<MprisWindowBridge>(*dispatcher, *control, state, list, ProcessSettingsContext());
        QObject::connect(bridge.get(), &MprisBridge::changed, [this] { ++changes; });
        QObject::connect(bridge.get(), &MprisBridge::seeked, [this] { ++seeks; });
    }
    void TearDown() override {
        bridge.reset();
        dispatcher.reset();
        control.reset();
        ProcessSettings = TProcessSettings{};
    }
    bool EngineLogHas(const std::string& line) const {
        return std::find(engine.log.begin(), engine.log.end(), line) != engine.log.end();
    }

    TempDir dir;
    FakeEngine engine;
    TPlayerState state;
    TVXList list;
    Log log;
    FakeWindow window{log};
    std::unique_ptr<PlaybackControl> control;
    std::unique_ptr<CommandDispatcher> dispatcher;
    std::unique_ptr<MprisBridge> bridge;
    int changes = 0;
    int seeks = 0;
};

TEST_F(MprisWindowBridgeTest, TheStatusFollowsTheShownSlot) {
    EXPECT_EQ(bridge->Status(), TMprisStatus::Stopped);
    ASSERT_TRUE(control->PlayFile(dir.write("a.mp3")));
    QCoreApplication::processEvents(); // the fade-in follows the open
    EXPECT_EQ(bridge->Status(), TMprisStatus::Playing);
    EXPECT_GT(changes, 0);
    struct Step {
        std::int32_t code;
        TMprisStatus status;
    };
    const Step steps[] = {{cmPause, TMprisStatus::Paused},
                          {cmPlay, TMprisStatus::Playing},
                          {cmStop, TMprisStatus::Stopped},
                          {cmPlayPause, TMprisStatus::Playing},
                          {cmPlayPause, TMprisStatus::Paused}};
    for (const Step& s : steps) {
        ASSERT_TRUE(bridge->ExecCommand(s.code, 0)) << s.code;
        EXPECT_EQ(bridge->Status(), s.status) << s.code;
    }
    engine.CloseMedia(state.Slot);
    EXPECT_EQ(bridge->Status(), TMprisStatus::Stopped);
}

TEST_F(MprisWindowBridgeTest, EachOpenIsANewTrackNamedByItsEntryOrItsFile) {
    EXPECT_EQ(bridge->Track(), TMprisTrack{});
    // No tags (not an MPEG file): the name.
    const std::string loose = dir.write("loose one.mp3");
    ASSERT_TRUE(control->PlayFile(loose));
    const TMprisTrack first = bridge->Track();
    EXPECT_NE(first.Serial, 0u);
    EXPECT_EQ(first.FileName, loose);
    EXPECT_EQ(first.Title, "loose one.mp3");
    EXPECT_EQ(first.Artist, "");
    EXPECT_EQ(first.LengthMs, 61500);  // the engine's length
    EXPECT_EQ(bridge->Track(), first); // asking again changes nothing

    // A file of the playlist: its entry's title.
    const std::string listed = dir.write("listed.mp3");
    ASSERT_TRUE(list.LoadFromFile(dir.write("list.crv", listed + "|Entry Title|61\r\n")));
    ASSERT_TRUE(control->PlayFile(listed));
    const TMprisTrack second = bridge->Track();
    EXPECT_GT(second.Serial, first.Serial);
    EXPECT_EQ(second.Title, "Entry Title");

    // The same file again is another track: a position meant for the first is stale.
    ASSERT_TRUE(control->PlayFile(listed));
    EXPECT_GT(bridge->Track().Serial, second.Serial);

    engine.CloseMedia(0);
    engine.CloseMedia(1);
    EXPECT_EQ(bridge->Track().Serial, 0u);
}

TEST_F(MprisWindowBridgeTest, SeeksAreHeldWithinTheFileAndReported) {
    EXPECT_FALSE(bridge->SeekTo(1000)); // nothing open
    EXPECT_EQ(seeks, 0);
    ASSERT_TRUE(control->PlayFile(dir.write("a.mp3")));
    const std::string slot = std::to_string(state.Slot);
    struct Case {
        std::int64_t ms, engineMs;
    };
    for (const Case c : {Case{5000, 5000}, Case{-40, 0}, Case{999999999, 61500}}) {
        engine.log.clear();
        EXPECT_TRUE(bridge->SeekTo(c.ms));
        EXPECT_TRUE(EngineLogHas("seekto " + slot + " " + std::to_string(c.engineMs))) << c.ms;
    }
    EXPECT_EQ(seeks, 3);
    // A seek from the position slider or a command is reported as well.
    ASSERT_TRUE(dispatcher->ExecCommand(cmPosition, 50));
    EXPECT_EQ(seeks, 4);
}

TEST_F(MprisWindowBridgeTest, AClosingWindowIsNeitherRaisedNorMoved) {
    ASSERT_TRUE(control->PlayFile(dir.write("a.mp3")));
    bridge->Raise();
    EXPECT_EQ(log, Log{"Window.ForceFocus"});
    ASSERT_TRUE(bridge->ExecCommand(cmExit, 0));
    log.clear();
    bridge->Raise();
    engine.log.clear();
    EXPECT_FALSE(bridge->SeekTo(1000));
    EXPECT_FALSE(bridge->ExecCommand(cmPlay, 0));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(engine.log.empty());
}

// Full screen is offered over a shown video only, and follows the window's layout.
TEST_F(MprisWindowBridgeTest, FullScreenIsOfferedOverAVideoAndFollowsTheLayout) {
    Log layoutLog;
    FakeLayout layout(state, layoutLog);
    dispatcher->Concerns().Layout = &layout;
    EXPECT_FALSE(bridge->CanSetFullScreen()); // nothing open
    ASSERT_TRUE(control->PlayFile(dir.write("a.mp3")));
    EXPECT_FALSE(bridge->CanSetFullScreen()); // a song has no picture
    ASSERT_TRUE(control->PlayFile(dir.write("clip.avi")));
    QCoreApplication::processEvents();
    ASSERT_TRUE(bridge->CanSetFullScreen());
    EXPECT_FALSE(bridge->IsFullScreen());
    EXPECT_TRUE(bridge->ExecCommand(cmFullScreen, 0));
    EXPECT_TRUE(bridge->IsFullScreen());
    // A window without its layout (being built) offers nothing.
    dispatcher->Concerns().Layout = nullptr;
    EXPECT_FALSE(bridge->CanSetFullScreen());
    EXPECT_FALSE(bridge->IsFullScreen());
}

} // namespace
} // namespace qv
