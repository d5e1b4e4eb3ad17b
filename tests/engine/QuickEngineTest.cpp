// The quick-view engine and its start-up.
#include <gtest/gtest.h>

#include <fstream>

#include "EngineFixtures.h"
#include "config/PluginSettPath.h"
#include "engine/MediaEngineFast.h"

namespace qv {
namespace {

using namespace qv::test;

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

class QuickEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 0x99 is the owner window the engine hands back for video.
        engine = std::make_unique<TMediaEngineFast>(1, 0x99);
        engine->ForceNullAudio = true;
        // Every event of this engine must carry kQuickSlot.
        engine->OnStateChange = [this](int slot, bool, int state) {
            EXPECT_EQ(slot, kQuickSlot);
            states.push_back(state);
        };
        // Every report here is expected to succeed; only the codes are kept.
        engine->OnProgress = [this](int slot, const std::string&, bool ok, int code, int, double) {
            EXPECT_EQ(slot, kQuickSlot);
            EXPECT_TRUE(ok);
            codes.push_back(code);
        };
    }
    void TearDown() override { engine.reset(); }

    std::unique_ptr<TMediaEngineFast> engine;
    std::vector<int> states;
    std::vector<int> codes;
};

TEST_F(QuickEngineTest, EveryOpenClosesTheSlotFirst) {
    TVideoWindow window = 0;
    // The arguments are the file, the window out parameter and autoPlay.
    ASSERT_TRUE(engine->OpenMedia(WavFile(), window, true));
    // Even the first open reports a close before it opens.
    EXPECT_EQ(states, (std::vector<int>{scClosed, scOpened}));
    EXPECT_EQ(codes, (std::vector<int>{2, 3, 5, 10, 11, 13, 14, 15})); // no PCM tap stage
    EXPECT_EQ(engine->Kind(), mkAudio);
    EXPECT_TRUE(engine->IsPlaying());

    states.clear();
    codes.clear();
    ASSERT_TRUE(engine->OpenMedia(OggFile(), window, false));
    EXPECT_EQ(states, (std::vector<int>{scClosed, scOpened}));
    // With a file already open, the open starts at code 1 before the close; no 13 appears, because
    // autoPlay is off.
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 3, 5, 10, 11, 14, 15}));
    EXPECT_EQ(engine->GetPlayState(), psStopped);
}

TEST_F(QuickEngineTest, AnOpenOverAnyKindClosesTheOpenFileOnce) {
    struct Case {
        const char* name;
        std::string first, second;
    };
    const Case cases[] = {
        {"video over video", VideoFile(), VideoFile()},
        {"video over audio", WavFile(), VideoFile()},
        {"audio over video", VideoFile(), WavFile()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVideoWindow window = 0;
        ASSERT_TRUE(engine->OpenMedia(c.first, window, false));
        states.clear();
        codes.clear();
        ASSERT_TRUE(engine->OpenMedia(c.second, window, false));
        // Exactly one scClosed, whatever kinds the two files are.
        EXPECT_EQ(states, (std::vector<int>{scClosed, scOpened}));
        ASSERT_GE(codes.size(), 2u);
        EXPECT_EQ(codes[0], ocPrepareStart);
        EXPECT_EQ(codes[1], ocPrepareDone);
    }
}

TEST_F(QuickEngineTest, TheOwnerAdjustsTheVideoRectangleOnceTheSizeIsKnown) {
    // The owner supplies a 320 by 200 rectangle when asked.
    engine->OnGetVideoRect = [](TVideoRect& r) { r = {0, 0, 320, 200}; };
    std::string seenName;
    TVideoRect seen;
    // The handler sees the rectangle after the video size is known and may change it; here it sets
    // the bottom to 240.
    engine->OnVideoRect = [&](const std::string& name, TVideoRect& r) {
        seenName = name;
        seen = r;
        r.bottom = 240;
    };
    TVideoWindow window = 0;
    ASSERT_TRUE(engine->OpenMedia(VideoFile(), window, false));
    // The video's window is the owner id passed to the constructor.
    EXPECT_EQ(window, 0x99u);
    EXPECT_EQ(seenName, VideoFile());
    EXPECT_EQ(seen.right, 320);
    EXPECT_EQ(seen.bottom, 200);
    EXPECT_EQ(engine->Kind(), mkVideo);
}

TEST_F(QuickEngineTest, FadesReportTheStatesTheWindowShows) {
    TVideoWindow window = 0;
    ASSERT_TRUE(engine->OpenMedia(WavFile(), window, false));
    states.clear();
    engine->SetVolume(80);
    engine->FadeInLevel(); // from -6000 up to exactly the owner's -1200
    EXPECT_EQ(engine->GetVolumeLevel(), -1200);
    // The saved level matches where the fade-in ended.
    EXPECT_EQ(engine->SavedVolume(), -1200);
    EXPECT_TRUE(engine->IsPlaying());
    engine->FadeOut(fmPause);
    EXPECT_EQ(engine->GetPlayState(), psPaused);
    engine->FadeOut(fmStop); // paused: no fade, still rewound
    EXPECT_TRUE(WaitUntil([&] { return engine->Position() == 0; }, 2000));
    // fmClose closes the file and reports scClosed.
    engine->FadeOut(fmClose);
    EXPECT_FALSE(engine->IsOpened());
    EXPECT_EQ(states, (std::vector<int>{scRunning, scPaused, scStopped, scClosed}));
    // Nothing open: transport does nothing.
    engine->PlayPause(false);
    // Like PlayPause, a fade-in with nothing open leaves the state psNone.
    engine->FadeIn();
    EXPECT_EQ(engine->GetPlayState(), psNone);
    EXPECT_EQ(engine->Duration(), 0);
}

TEST_F(QuickEngineTest, TheEndOfTheFileCarriesTheQuickSlot) {
    // The wait below ends only once a completion carries a nonzero slot.
    int completeSlot = 0;
    engine->OnComplete = [&](bool&, int slot) { completeSlot = slot; };
    TVideoWindow window = 0;
    ASSERT_TRUE(engine->OpenMedia(ShortWavFile(), window, true));
    ASSERT_TRUE(WaitUntil([&] { return completeSlot != 0; }, 3000));
    EXPECT_EQ(completeSlot, kQuickSlot);
    // The handler left closeIt as it came, so the file closed at its end.
    EXPECT_FALSE(engine->IsOpened());
}

TEST(StartQuickEngine, AppliesTheEngineSettingsBeforeHandingOverTheEngine) {
    // The process id in the name keeps parallel runs from sharing one settings file.
    const std::string settingsFile = FixtureDir() + "/quick-" + std::to_string(::getpid()) + ".ini";
    {
        std::ofstream ini(settingsFile);
        ini << "[ENGINE]\nM_STARTFADE=0\nARATIO=2\nDEV_AUDIO=7\n";
    }
    // Starts at 0xFF, so the check below proves the flags were replaced, not masked.
    std::uint8_t fadeFlags = 0xFF;
    std::uint8_t aspectMode = 0;
    std::unique_ptr<TMediaEngineFast> ready;
    StartQuickEngine(
        "ignored.avi", 0, 0, [&](std::unique_ptr<TMediaEngineFast> e) { ready = std::move(e); }, fadeFlags,
        aspectMode, settingsFile);
    // Removed before any assertion, so a failure leaves no file behind.
    std::remove(settingsFile.c_str());
    ASSERT_NE(ready, nullptr); // called before StartQuickEngine returned
    // With M_STARTFADE=0, only the seek and stop fade flags remain.
    EXPECT_EQ(fadeFlags, ffSeekFade | ffStopFade);
    EXPECT_EQ(aspectMode, 2);
    EXPECT_EQ(ready->DefaultAspectMode, 2);
    // The settings file sets no fade step, so the engine uses 99.
    EXPECT_EQ(ready->FadeStep(), 99);
}

} // namespace
} // namespace qv
