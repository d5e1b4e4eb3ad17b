// The full engine playing real files into real-time null sinks.
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sys/wait.h>
#include <cmath>
#include <mutex>

#include "EngineFixtures.h"
#include "EngineTestTools.h"
#include "engine/MediaEngine.h"
#include "mediainfo/AVITag.h"

namespace qv {
namespace {

using namespace qv::test;

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

constexpr TVideoWindow kVideoOwner = 0x1234; // any id: without a display the picture is discarded

// One OnProgress call as the fixture records it: the slot, whether that stage succeeded, the
// progress code, and the step value the engine passed with it.
struct ReportRec {
    int slot;
    bool ok;
    int code;
    int step;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine starts with a single slot, and kVideoOwner is the window it hands back for
        // video; tests that use slot 1 call SetSlotCount(2) first.
        engine = std::make_unique<TMediaEngine>(1, kVideoOwner);
        engine->ForceNullAudio = true;
        engine->OnProgress = [this](int slot, const std::string&, bool ok, int code, int step,
                                    double elapsed) {
            // An open begins at code 0 or 1, or at code 3 when no close (code 2) came just before
            // it. For a reopen, the sequence 1, 2, 3 resets the clock once, at 1. For a fresh open
            // starting at 3, it resets at 3. Without this rule, the next open's small elapsed
            // value would fail the monotonic check against the previous open's last value.
            const bool newOpen =
                code == 0 || code == 1 || (code == 3 && (reports.empty() || reports.back().code != 2));
            if (newOpen) lastElapsed = 0; // the clock starts again with every open
            reports.push_back({slot, ok, code, step});
            // Elapsed time may never go backwards within one open.
            EXPECT_GE(elapsed, lastElapsed);
            lastElapsed = elapsed;
        };
        engine->OnStateChange = [this](int slot, bool active, int state) {
            states.push_back(state);
            // Every state except scClosed must arrive with active set, and scClosed with it
            // cleared.
            EXPECT_EQ(active, state != scClosed) << "slot " << slot;
        };
        engine->OnFileChange = [this](int, const std::string& name, bool opened) {
            // "+" marks an opened file and "-" a closed one; a close reports the name "...", not
            // the old path.
            fileChanges.push_back(name + (opened ? "+" : "-"));
        };
    }

    void TearDown() override { engine.reset(); } // its last events still reach the records

    // Reduces the reports to their codes, so a whole sequence can be compared with one EXPECT_EQ.
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const ReportRec& r : reports)
            codes.push_back(r.code);
        return codes;
    }
    // lastElapsed is reset together with the records, so the first report after Clear is not
    // compared with a value from before it.
    void Clear() {
        reports.clear();
        states.clear();
        fileChanges.clear();
        lastElapsed = 0;
    }
    // Polls the slot's position in milliseconds until it lies in [lo, hi] inclusive; returns false
    // once timeoutMs has passed without that.
    bool WaitPosition(int slot, int lo, int hi, int timeoutMs = 3000) {
        return WaitUntil(
            [&] {
                const int p = engine->Position(slot);
                return p >= lo && p <= hi;
            },
            timeoutMs);
    }

    std::unique_ptr<TMediaEngine> engine;
    std::vector<ReportRec> reports;
    std::vector<int> states;
    std::vector<std::string> fileChanges;
    double lastElapsed = 0;
};

TEST_F(EngineTest, SuccessfulOpensReportEveryStepInOrder) {
    struct Case {
        std::string file;
        bool autoPlay;
        std::vector<int> codes;
        TMediaKind kind;
    };
    // Code 13 appears only when autoPlay is set. Codes 4, 9 and 12 appear only for the video file.
    // The MIDI file also lacks 8, so its list is the shortest.
    const std::vector<Case> cases = {
        {WavFile(), true, {3, 5, 8, 10, 11, 13, 14, 15}, mkAudio},
        {Mp3File(), false, {3, 5, 8, 10, 11, 14, 15}, mkAudio},
        {OggFile(), true, {3, 5, 8, 10, 11, 13, 14, 15}, mkAudio},
        {VideoFile(), true, {3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15}, mkVideo},
        {MidiFile(), false, {3, 5, 10, 11, 14, 15}, mkMidi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The close runs before Clear, so its own close reports and the previous case's leftovers
        // never reach the comparisons.
        engine->CloseMedia(0);
        Clear();
        // An out parameter that stays 0 unless the file is video, in which case the engine sets it
        // to the owner's window.
        TVideoWindow window = 0;
        ASSERT_TRUE(engine->OpenMedia(c.file, 0, c.autoPlay, window));
        EXPECT_EQ(Codes(), c.codes);
        for (const ReportRec& r : reports) {
            EXPECT_TRUE(r.ok);
            EXPECT_EQ(r.slot, 0);
            // Each step repeats its code, except the final code 15, which reports 100.
            EXPECT_EQ(r.step, r.code == 15 ? 100 : r.code);
        }
        EXPECT_TRUE(engine->IsOpened(0));
        EXPECT_EQ(engine->SlotKind(0), c.kind);
        EXPECT_EQ(window, c.kind == mkVideo ? kVideoOwner : 0u);
        EXPECT_EQ(engine->GetVideoDC(0), c.kind == mkVideo ? kVideoOwner : 0u);
        EXPECT_EQ(engine->GetPlayState(0), c.autoPlay ? psRunning : psStopped);
        // Even with autoPlay, the open reports only scOpened, with no separate scRunning.
        EXPECT_EQ(states, std::vector<int>{scOpened});
        EXPECT_EQ(fileChanges, std::vector<std::string>{c.file + "+"});
        EXPECT_GT(engine->Duration(0), 0);
    }
    // Checked after the loop, because the MIDI case runs last.
    EXPECT_TRUE(engine->HasMidi());
    int w = 0, h = 0;
    EXPECT_FALSE(engine->GetVideoSize(0, w, h)); // the MIDI file is open now
}

TEST_F(EngineTest, ReopeningAnOpenSlotClosesTheOldFileFirst) {
    ASSERT_TRUE(engine->OpenMedia(WavFile(), 0, true));
    Clear();
    ASSERT_TRUE(engine->OpenMedia(OggFile(), 0, false));
    // Codes 1 and 2 belong to closing the WAV file, and both carry step 2. No 13 appears, because
    // the OGG file opens without autoPlay.
    EXPECT_EQ(Codes(), (std::vector<int>{1, 2, 3, 5, 8, 10, 11, 14, 15}));
    EXPECT_EQ(reports[0].step, 2);
    EXPECT_EQ(reports[1].step, 2);
    EXPECT_EQ(states, (std::vector<int>{scClosed, scOpened}));
    EXPECT_EQ(fileChanges, (std::vector<std::string>{"...-", OggFile() + "+"}));
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A tag write killed half-way leaves an AVI whose header is half new; the player plays the file
// back from its journal before GStreamer reads it, as every reader of ours does.
TEST_F(EngineTest, AnInterruptedTagWriteIsUndoneBeforeTheFileOpens) {
    // Works on a copy so the shared fixture stays intact; overwrite_existing lets the test run
    // again over a leftover copy.
    const std::string path = FixtureDir() + "/interrupted-tag-write.avi";
    std::filesystem::copy_file(VideoFile(), path, std::filesystem::copy_options::overwrite_existing);
    const std::vector<char> original = ReadAll(path);
    TINFO_tags tags;
    tags.items[0] = std::string(3000, 'T'); // more than the room in front of the movie list
    // The writer runs in a child process, so _exit can stop it in the middle of the header write
    // without unwinding, leaving the file and its journal as a killed process would.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The hook is installed only in the child; after fork the parent's hook stays as it was.
        SetAviTagWriteHook([](AviTagWriteStep step) {
            if (step == AviTagWriteStep::HeadHalfWritten) ::_exit(0);
        });
        // Reaching the end of the write means the hook never fired, so the child then exits with
        // 1.
        WriteAviInfoTags(path, tags);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Exit status 0 can only come from the hook's _exit, which proves the write stopped at
    // HeadHalfWritten.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer did not stop half-way";
    // These two preconditions make the later checks meaningful: a journal exists, and the file
    // really differs from the copy.
    ASSERT_TRUE(std::filesystem::exists(AviTagJournalPath(path)));
    ASSERT_NE(ReadAll(path), original);

    // Opening is what triggers the replay; afterwards the journal must be gone and every byte must
    // match the original.
    ASSERT_TRUE(engine->OpenMedia(path, 0, false));
    EXPECT_FALSE(std::filesystem::exists(AviTagJournalPath(path)));
    EXPECT_EQ(ReadAll(path), original);
    // The video file lasts 3000 ms, so a restored header must give more than 2500.
    EXPECT_GT(engine->Duration(0), 2500);
}

TEST_F(EngineTest, FailingOpensReportWhereTheyStopped) {
    struct Case {
        std::string name;
        std::string file;
        int slot;
        std::vector<int> codes; // the last one failed
        int lastStep;
    };
    // The missing and empty files fail before any report. A bad slot fails at code 0 with step 0.
    // The garbage file passes codes 3 to 10 and then fails with code 100, reporting step 11.
    const std::vector<Case> cases = {
        {"missing file", FixtureDir() + "/no-such-file.wav", 0, {}, 0},
        {"empty file", EmptyFile(), 0, {}, 0},
        {"slot out of range", WavFile(), 3, {0}, 0},
        {"negative slot", WavFile(), -1, {0}, 0},
        {"not media", GarbageFile(), 0, {3, 5, 8, 10, 100}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        EXPECT_FALSE(engine->OpenMedia(c.file, c.slot, true));
        EXPECT_EQ(Codes(), c.codes);
        // Checked only when something was reported, since two of the cases report nothing.
        if (!reports.empty()) {
            EXPECT_FALSE(reports.back().ok);
            EXPECT_EQ(reports.back().step, c.lastStep);
        }
        // Slot 0 is checked in every case, so a bad slot index must not open or disturb slot 0.
        EXPECT_FALSE(engine->IsOpened(0));
        EXPECT_EQ(engine->GetPlayState(0), psNone);
    }
}

TEST_F(EngineTest, TransportAndFadesReportTheirStates) {
    ASSERT_TRUE(engine->OpenMedia(VideoFile(), 0, false));
    // Volume 80 maps to level -1200, which the fade checks below rely on.
    engine->SetVolume(0, 80);
    Clear();
    // The second argument asks for pause, so false means play.
    engine->PlayPause(0, false);
    engine->PlayPause(0, false); // running already: nothing
    EXPECT_TRUE(engine->IsPlaying(0));
    engine->PlayPause(0, true);
    engine->PlayPause(0, true); // paused already: nothing
    EXPECT_EQ(engine->GetPlayState(0), psPaused);
    engine->PlayPause(0, false);
    // Waiting until 300 ms gives Stop a position it must rewind.
    ASSERT_TRUE(WaitPosition(0, 300, 3000));
    // Stop leaves the pipeline paused at position 0, yet reports scStopped.
    engine->Stop(0);
    EXPECT_EQ(engine->GetPlayState(0), psPaused);
    EXPECT_TRUE(WaitPosition(0, 0, 0));
    // The repeated PlayPause calls added no states.
    EXPECT_EQ(states, (std::vector<int>{scRunning, scPaused, scRunning, scStopped}));

    Clear();
    engine->FadeIn(0); // starts the stopped slot
    EXPECT_TRUE(engine->IsPlaying(0));
    // The fade-in ends at the level SetVolume set.
    EXPECT_EQ(engine->GetStreamVolumeLevel(0, 1), -1200);
    engine->FadeOut(0, fmPause);
    EXPECT_EQ(engine->GetPlayState(0), psPaused);
    EXPECT_EQ(engine->SavedVolume(0), -1200); // the level before the fade, for the next fade-in
    int level = 0;
    level = engine->GetStreamVolumeLevel(0, 1);
    // The fade-out pause ran 49 steps of 99 below -1200: -1200 - 4851 = -6051.
    EXPECT_EQ(level, -1200 - 49 * 99);
    // Restores -1200 so the unfaded level can be checked after fmStop.
    engine->SetVolume(0, 80);
    engine->FadeOut(0, fmStop); // paused: no fade, still rewound and reported
    EXPECT_EQ(engine->GetStreamVolumeLevel(0, 1), -1200);
    EXPECT_TRUE(WaitPosition(0, 0, 0));
    engine->FadeOut(0, fmClose);
    EXPECT_FALSE(engine->IsOpened(0));
    // The stop of a paused slot still reports scStopped, and fmClose reports scClosed.
    EXPECT_EQ(states, (std::vector<int>{scRunning, scPaused, scStopped, scClosed}));
}

TEST_F(EngineTest, FadeInAfterAFadeOutRaisesToTheOwnersVolume) {
    ASSERT_TRUE(engine->OpenMedia(WavFile(), 0, true));
    engine->SetVolume(0, 80);
    engine->FadeOut(0, fmPause);
    // The level ended below the floor; the saved -1200 is not above -1000, so without a new
    // SetVolume the fade-in stays where the fade-out ended.
    engine->FadeIn(0);
    // Again -6051, where the fade-out ended.
    EXPECT_EQ(engine->GetStreamVolumeLevel(0, 1), -1200 - 49 * 99);
    engine->FadeOut(0, fmPause);
    // Volume 95 maps to -300, which the fade-in then reaches exactly.
    engine->SetVolume(0, 95);
    engine->FadeIn(0);
    EXPECT_EQ(engine->GetStreamVolumeLevel(0, 1), -300);
    EXPECT_TRUE(engine->IsPlaying(0));
}

TEST_F(EngineTest, PositionAdvancesInRealTimeAndTicksArrive) {
    int ticks = 0;
    // The tick handler counts calls and checks that every tick names slot 0.
    engine->OnTick = [&](int slot) {
        EXPECT_EQ(slot, 0);
        ++ticks;
    };
    ASSERT_TRUE(engine->OpenMedia(WavFile(), 0, true));
    const auto start = std::chrono::steady_clock::now();
    // Processes events for about 700 ms of wall time while the WAV file plays.
    RunEvents(700);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    const int position = engine->Position(0);
    EXPECT_GE(position, 400);
    EXPECT_LE(position, elapsed + 100); // not faster than the clock
    // At least two ticks must arrive in the 700 ms.
    EXPECT_GE(ticks, 2);
    // The WAV fixture is 1500 ms long.
    EXPECT_EQ(engine->Duration(0), 1500);
    const int percent = engine->PositionPercent(0);
    // The tolerance of 3 covers integer rounding and the playback moving on between the two calls.
    EXPECT_NEAR(percent, position * 100 / 1500, 3);
}

TEST_F(EngineTest, SeeksLandWhereAsked) {
    ASSERT_TRUE(engine->OpenMedia(VideoFile(), 0, false));
    // The video fixture is 3000 ms long, which the percent seeks below are computed from.
    EXPECT_EQ(engine->Duration(0), 3000);
    engine->SeekTo(0, 2000);
    EXPECT_TRUE(WaitPosition(0, 1990, 2010));
    engine->SeekPercent(0, 25);
    // 25% of 3000 ms is 750 ms, hence the window from 740 to 760.
    EXPECT_TRUE(WaitPosition(0, 740, 760));
    EXPECT_EQ(engine->PositionPercent(0), 25);
    // Targets far before the file's start reach the pipeline without overflowing: it starts at 0.
    engine->SeekPercent(0, -1e30);
    EXPECT_TRUE(WaitPosition(0, 0, 10));
    // Only checks that such a target leaves the slot open; the next seek and play then still move
    // on from 500.
    engine->SeekTo(0, INT64_MIN);
    EXPECT_TRUE(engine->IsOpened(0));
    engine->SeekTo(0, 500);
    engine->PlayPause(0, false);
    EXPECT_TRUE(WaitPosition(0, 800, 1500));
}

// The program stream's length is the span of its time stamps, whatever the demuxer made of its
// clock references; the middle of the transport is the middle of the pictures.
TEST_F(EngineTest, ProgramStreamLengthIsItsTimeStampsSpan) {
    // An empty rate and two explicit rates, so the same 20-second length must come out for each.
    for (const char* rate : {"", "900k", "1200k"}) {
        SCOPED_TRACE(std::string("bit rate ") + rate);
        ASSERT_TRUE(engine->OpenMedia(MpegPsLongFile(rate), 0, false));
        EXPECT_NEAR(engine->Duration(0), 20000, 200);
        engine->CloseMedia(0);
    }
}

TEST_F(EngineTest, VolumeIsMappedAndClamped) {
    ASSERT_TRUE(engine->OpenMedia(TwoStreamFile(), 0, false));
    struct Case {
        int volume;
        int level;
    };
    // The level is (volume - 100) * 60, clamped to [-6000, 0]. For example, 80 gives -1200 and 0
    // gives -6000. The value -5 clamps to -6000, and 150 clamps to 0.
    for (const Case c : {Case{-5, -6000}, Case{150, 0}, Case{80, -1200}, Case{0, -6000}}) {
        SCOPED_TRACE(c.volume);
        engine->SetVolume(0, c.volume);
        EXPECT_EQ(engine->SavedVolume(0), c.level);
        // Both audio streams of the two-stream file must follow the slot's volume.
        for (int n = 1; n <= 2; ++n) {
            EXPECT_EQ(engine->GetStreamVolumeLevel(0, n), c.level);
            gdouble gain = -1;
            // The renderer's gain is 10^(level/2000). For example, -1200 gives about 0.251, 0
            // gives 1.0, and -6000 gives 0.001.
            g_object_get(engine->FindAudioRenderer(0, n), "volume", &gain, nullptr);
            EXPECT_NEAR(gain, std::pow(10.0, c.level / 2000.0), 1e-6) << "stream " << n;
        }
    }
    // A level above full volume is refused and the previous one stays; silence mutes.
    engine->SetVolumeLevel(0, 500);
    // -6000 is the level the last case (volume 0) left behind.
    EXPECT_EQ(engine->GetStreamVolumeLevel(0, 1), -6000);
    // -10000 on stream 2 sets the renderer's mute flag instead of only lowering its gain.
    engine->SetStreamVolumeLevel(0, -10000, 2);
    gboolean mute = FALSE;
    g_object_get(engine->FindAudioRenderer(0, 2), "mute", &mute, nullptr);
    EXPECT_TRUE(mute);
    // A stream number past the file's two streams finds no renderer and reads level 0.
    EXPECT_EQ(engine->FindAudioRenderer(0, 3), nullptr);
    EXPECT_EQ(engine->GetStreamVolumeLevel(0, 3), 0);
}

TEST_F(EngineTest, MutingOneStreamSilencesOnlyThatTone) {
    PcmCollector pcm;
    // Atomic because the tap callback runs on the pipeline's streaming thread, not the test
    // thread.
    std::atomic<int> tappedSlot{-1};
    engine->OnPCMData = [&](const std::uint8_t* data, std::uint32_t size, std::uint8_t bits,
                            std::uint32_t rate, std::uint8_t channels, int slot, std::uint32_t) {
        tappedSlot = slot;
        pcm.Take(data, size, bits, rate, channels);
    };
    // Uses slot 1, so the test also proves the tap passes the slot number through.
    engine->SetSlotCount(2);
    const std::string file = TwoStreamFile();
    // The tap only runs for audio and video kinds: keep the AVI as it is (kind video).
    ASSERT_TRUE(engine->OpenMedia(file, 1, true));
    ASSERT_EQ(engine->AudioStreamCount(1), 2);

    // Records about 400 ms of tapped audio and measures the power of each tone. The lock keeps the
    // tap from writing while the samples are read. A failing ASSERT here returns only from the
    // lambda.
    auto measure = [&](double& p440, double& p1500) {
        pcm.Record(true);
        RunEvents(400);
        pcm.Record(false);
        std::lock_guard<std::mutex> g(pcm.lock);
        ASSERT_GT(pcm.samples.size(), 4000u);
        p440 = TonePower(pcm.samples, pcm.channels, pcm.rate, 440);
        p1500 = TonePower(pcm.samples, pcm.channels, pcm.rate, 1500);
    };
    double both440 = 0, both1500 = 0, muted440 = 0, muted1500 = 0;
    measure(both440, both1500);
    // Each tone must be within a factor of ten in power of the other.
    EXPECT_GT(both1500, both440 / 10); // both tones sound
    EXPECT_GT(both440, both1500 / 10);
    // Slot 1, volume 0, stream 2: the stream playing the 1500 Hz tone.
    engine->SetStreamVolume(1, 0, 2);
    RunEvents(300); // what the branch had passed on before is played out first
    measure(muted440, muted1500);
    EXPECT_GT(muted440, both440 / 2);       // stream 1 unchanged
    EXPECT_LT(muted1500, both1500 / 10000); // stream 2 down by at least 40 dB
    engine->CloseMedia(1);                  // the tap writes into this test's locals until the pipeline stops
    EXPECT_EQ(tappedSlot, 1);
    // The tap delivered 16-bit samples at 44100 Hz.
    EXPECT_EQ(pcm.bits, 16);
    EXPECT_EQ(pcm.rate, 44100);
}

TEST_F(EngineTest, EndOfFileClosesTheSlotUnlessTheOwnerKeepsIt) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        int completes = 0;
        // closeIt arrives true; the handler clears it to keep the slot open.
        engine->OnComplete = [&](bool& closeIt, int slot) {
            EXPECT_EQ(slot, 0);
            EXPECT_TRUE(closeIt);
            ++completes;
            if (keep) closeIt = false;
        };
        ASSERT_TRUE(engine->OpenMedia(ShortWavFile(), 0, true));
        // Cleared after the open, so only what the end of the file causes is recorded.
        Clear();
        ASSERT_TRUE(WaitUntil([&] { return completes > 0; }, 3000));
        EXPECT_EQ(engine->IsOpened(0), keep);
        // A kept slot reports no state; a closed one reports scClosed once.
        EXPECT_EQ(states, keep ? std::vector<int>{} : std::vector<int>{scClosed});
        // Empties the slot for the next pass of the loop.
        engine->CloseMedia(0);
    }
    // Without a handler the slot closes too.
    engine->OnComplete = nullptr;
    ASSERT_TRUE(engine->OpenMedia(ShortWavFile(), 0, true));
    // With no handler, the slot must close by itself.
    EXPECT_TRUE(WaitUntil([&] { return !engine->IsOpened(0); }, 3000));
}

TEST_F(EngineTest, EventsOfAReplacedFileAreDropped) {
    int completes = 0;
    engine->OnComplete = [&](bool&, int) { ++completes; };
    ASSERT_TRUE(engine->OpenMedia(ShortWavFile(), 0, true));
    // The short file is still playing after these 300 ms.
    RunEvents(300);
    // Reopen before the first file ends; the new file is longer and must stay open.
    ASSERT_TRUE(engine->OpenMedia(WavFile(), 0, true));
    // The short file's end would fall within these 600 ms, and the 1500 ms file cannot end in
    // them, so any completion would have come from the replaced file.
    RunEvents(600);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(engine->IsOpened(0));
}

TEST_F(EngineTest, AVideoFileClosesOtherVideoSlotsOnly) {
    engine->SetSlotCount(2);
    // Opening the same video in slot 1 must close slot 0.
    ASSERT_TRUE(engine->OpenMedia(VideoFile(), 0, false));
    ASSERT_TRUE(engine->OpenMedia(VideoFile(), 1, false));
    EXPECT_FALSE(engine->IsOpened(0));
    EXPECT_TRUE(engine->IsOpened(1));
    // An audio file in slot 0 leaves the video in slot 1 open.
    ASSERT_TRUE(engine->OpenMedia(WavFile(), 0, false));
    EXPECT_TRUE(engine->IsOpened(1));
    int w = 0, h = 0;
    // The video fixture is 160 by 120 pixels.
    EXPECT_TRUE(engine->GetVideoSize(1, w, h));
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 120);
    // A failed query on an audio slot also sets the width to 0.
    EXPECT_FALSE(engine->GetVideoSize(0, w, h));
    EXPECT_EQ(w, 0);
    // -1 means the slot holds no video, and 0 means the cursor is hidden.
    EXPECT_EQ(engine->IsCursorVisible(0), -1);
    engine->ShowCursor(1, false);
    EXPECT_EQ(engine->IsCursorVisible(1), 0);
    EXPECT_EQ(engine->GetColorKey(0), 0u);
}

TEST_F(EngineTest, TheElementListNamesTheBranches) {
    ASSERT_TRUE(engine->OpenMedia(TwoStreamFile(), 0, false));
    std::vector<TFilterEntry> filters;
    engine->ListFilters(0, filters);
    int volumes = 0;
    for (const TFilterEntry& f : filters)
        if (f.name.rfind("volume", 0) == 0) ++volumes;
    // One volume element per audio stream, found by the "volume" name prefix that rfind at
    // position 0 tests.
    EXPECT_EQ(volumes, 2);

    std::string caption;
    std::vector<TFilterProperty> shown;
    // The handler runs before ShowFilterProperties returns. Its apply callback returns true for a
    // property the element has, and false for an unknown one.
    engine->OnFilterProperties =
        [&](const std::string& c, const std::vector<TFilterProperty>& props,
            const std::function<bool(const std::string&, const std::string&)>& apply) {
            caption = c;
            shown = props;
            EXPECT_TRUE(apply("volume", "0.5"));
            EXPECT_FALSE(apply("no-such-property", "1"));
        };
    // gst_element_get_name returns a copy, freed with g_free once the caption is compared.
    gchar* name = gst_element_get_name(engine->FindAudioRenderer(0, 1));
    engine->ShowFilterProperties(0, name);
    EXPECT_EQ(caption, name);
    g_free(name);
    bool hasVolume = false;
    for (const TFilterProperty& p : shown)
        hasVolume |= p.name == "volume" && p.writable;
    EXPECT_TRUE(hasVolume);
    gdouble gain = 0;
    g_object_get(engine->FindAudioRenderer(0, 1), "volume", &gain, nullptr);
    // The apply call in the handler really set the renderer's gain to 0.5.
    EXPECT_DOUBLE_EQ(gain, 0.5);

    engine->CloseMedia(0);
    // The list from the open slot must be cleared, not appended to, once nothing is open.
    engine->ListFilters(0, filters);
    EXPECT_TRUE(filters.empty());
}

// MP4, MKV, FLAC ... say nothing of their content by their extension: the slot takes its kind
// from the streams it finds.
TEST_F(EngineTest, FilesOfTheModernFormatsTakeTheirKindFromTheirStreams) {
    struct Case {
        const char* ext;
        TMediaKind kind;
    } const cases[] = {
        {"mp4", mkVideo}, {"mkv", mkVideo}, {"webm", mkVideo},
        {"flac", mkAudio}, {"opus", mkAudio}, {"m4a", mkAudio},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        ASSERT_TRUE(engine->OpenMedia(ModernFile(c.ext), 0, true));
        EXPECT_EQ(engine->SlotKind(0), c.kind);
        // Each file lasts at least 1900 ms.
        EXPECT_GE(engine->Duration(0), 1900);
        // With autoPlay set, the position must pass 200 ms.
        EXPECT_TRUE(WaitPosition(0, 200, 2000));
        engine->CloseMedia(0);
    }
}

TEST_F(EngineTest, ClosingAnEmptySlotStillReports) {
    engine->CloseMedia(0);
    // A close with nothing open still reports the "..." name and scClosed.
    EXPECT_EQ(fileChanges, std::vector<std::string>{"...-"});
    EXPECT_EQ(states, std::vector<int>{scClosed});
    engine->CloseMedia(7); // out of range: nothing
    EXPECT_EQ(states.size(), 1u);
}

TEST_F(EngineTest, DeviceListsWithoutDevicesHoldTheNoneTexts) {
    std::vector<std::string> audio, midi;
    ASSERT_TRUE(engine->GetAudioDevices(audio));
    ASSERT_TRUE(engine->GetMidiDevices(midi));
    ASSERT_FALSE(audio.empty());
    // A single entry is the none text alone; with devices present, the first entry is the default
    // device.
    if (audio.size() == 1)
        EXPECT_EQ(audio[0], "< No audio renderer preset>");
    else
        EXPECT_EQ(audio[0], "< Default device >");
    if (midi.size() == 1)
        EXPECT_EQ(midi[0], "< No MIDI renderer preset>");
    else
        EXPECT_EQ(midi[0], "< Default device >");
    // An index past the list is ignored; the file still plays.
    engine->SelectAudioDevice(static_cast<int>(audio.size()) + 1);
    engine->SelectMidiDevice(static_cast<int>(midi.size()) + 1);
    ASSERT_TRUE(engine->OpenMedia(MidiFile(), 0, true));
    // The MIDI file still plays after both out-of-range selections.
    EXPECT_TRUE(WaitPosition(0, 100, 600));
}

} // namespace
} // namespace qv
