// The playback control's rules, over an engine that plays nothing (FakeEngine.h): which slot a
// file goes to and how the window fades between files, the fade-in and volume by streams, the
// per-file stream settings, the transport with and without fades, the seek keys, the states of
// the shown slot, and the end of a file with the next entry and the end-of-list actions.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <climits>
#include <memory>

#include "FakeEngine.h"
#include "WindowFakes.h"
#include "config/ConfigFixture.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "engine/EngineFixtures.h"
#include "platform/IniFile.h"
#include "windows/main/CommandDispatcher.h"
#include "windows/main/PlaybackControl.h"
#include "windows/main/StreamStates.h"

namespace qv {
namespace {

using namespace qv::test;
using Lines = std::vector<std::string>;

// Registers the Qt environment for the whole binary; gtest owns the object.
const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// All three fade flags; cases remove single bits from this set to check each fade on its own.
constexpr std::uint8_t kAllFades = M_STARTFADE | M_STOPFADE | M_SEEKFADE;

// The fixture resets the global ProcessSettings so that fade flags or a volume from an earlier
// test do not leak in, and it wires one PlaybackControl to the fake engine, layout, pane and
// dialogs.
class PlaybackRules : public ConfigWorld {
protected:
    void SetUp() override {
        ConfigWorld::SetUp();
        ProcessSettings = TProcessSettings{};
        // The files are written empty; the fake engine keys its behaviour, such as failing and
        // streams, on base names.
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "clip.avi", "six.ogg", "two.ogg", "tune.mid", "song.mid"})
            media[name] = dir.write(std::string("media/") + name);
        control = std::make_unique<PlaybackControl>(state, list, ProcessSettingsContext());
        control->SetEngine(&engine);
        control->SetLayout(&layout);
        control->SetPlaylistPane(&pane);
        control->SetDialogs(&dialogs);
        // Records every file the control reports to the tag pane, in order.
        QObject::connect(control.get(), &PlaybackControl::tagFileChanged,
                         [this](const QString& name) { tagFiles.push_back(name.toStdString()); });
        QObject::connect(control.get(), &PlaybackControl::closeRequested, [this] { ++closeRequests; });
    }
    void TearDown() override {
        // The control goes first, while the settings it was built with still exist.
        control.reset();
        ProcessSettings = TProcessSettings{};
        ConfigWorld::TearDown();
    }

    Lines Take() {
        // Moves the log out and then clears it: a moved-from vector is valid but unspecified, and
        // the clear makes each Take return only the calls made since the previous one.
        Lines l = std::move(engine.log);
        engine.log.clear();
        return l;
    }
    // What the event loop has queued (the fades after an open, step by step).
    static void RunQueued() {
        // Each round runs the events queued so far, so a chain of up to eight queued steps
        // finishes, such as a fade-in step that queues the fade-out.
        for (int i = 0; i < 8; ++i)
            QCoreApplication::processEvents();
    }
    // Plays name at once (no fades) and forgets what that took.
    void Playing(const std::string& name) {
        // With fades off, the file starts without the event loop. The flags are restored
        // afterwards, and the log and tagFiles are cleared so the next checks see only what
        // follows.
        const std::uint8_t flags = ProcessSettings.FadeFlags;
        ProcessSettings.FadeFlags = 0;
        ASSERT_TRUE(control->PlayFile(media[name]));
        ProcessSettings.FadeFlags = flags;
        Take();
        tagFiles.clear();
    }
    // Entries of the given media (a name not in `media` stands for a missing file).
    void FillList(const Lines& names, int current = 0) {
        // A name not in media becomes a path under gone/ that was never written. The title is the
        // name, and CurrentIndex is set as given, even past the end.
        std::string text;
        for (const std::string& n : names)
            text += (media.count(n) ? media[n] : dir.file("gone/" + n)) + "|" + n + "|1\r\n";
        ASSERT_TRUE(list.LoadFromFile(dir.write("list.crv", text)));
        list.CurrentIndex = current;
    }

    TPlayerState state;
    TVXList list;
    FakeEngine engine;
    Log log;
    FakeLayout layout{state, log};
    FakePane pane{log};
    FakeDialogs dialogs{log};
    std::unique_ptr<PlaybackControl> control;
    std::map<std::string, std::string> media;
    Lines tagFiles;
    int closeRequests = 0;
};

TEST_F(PlaybackRules, ANewFileGoesToTheSlotAndFadeItsCaseAsksFor) {
    enum Before { Nothing, PlayingA, PausedA };
    struct Case {
        const char* what;
        Before before;
        std::uint8_t fades;
        Lines answered; // the calls before PlayFile answers
        Lines after;    // the fades that follow from the event loop
        int slot;
        bool newPlays;
    };
    // Example: over a playing a.mp3 with all fades, b opens in slot 1 at volume 80 without
    // starting; only the event loop then fades slot 1 in and fades slot 0 out with a close.
    const std::vector<Case> cases = {
        {"empty slot, start fade", Nothing, kAllFades, {"open 0 b.mp3", "volume 0 80"}, {"fadein 0"}, 0, true},
        {"empty slot, no fades", Nothing, 0, {"open 0 b.mp3 play", "volume 0 80"}, {}, 0, true},
        {"over a playing file: cross-fade", PlayingA, kAllFades, {"open 1 b.mp3", "volume 1 80"},
         {"fadein 1", "fadeout 0 close"}, 1, true},
        {"over a playing file without the start fade: at once", PlayingA, M_STOPFADE | M_SEEKFADE,
         {"open 1 b.mp3", "volume 1 80", "playpause 1 run", "close 0"}, {}, 1, true},
        {"over a paused file: opened, not started", PausedA, kAllFades,
         {"open 1 b.mp3", "volume 1 80", "fadeout 0 close"}, {}, 1, false},
        {"over a paused file without the start fade", PausedA, 0, {"open 1 b.mp3", "volume 1 80", "close 0"}, {},
         1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both slots and the state are reset for each case so that the cases do not depend on each
        // other.
        engine.CloseMedia(0);
        engine.CloseMedia(1);
        state = TPlayerState{};
        tagFiles.clear();
        if (c.before != Nothing) Playing("a.mp3");
        // Pauses slot 0 directly on the engine, not through the control.
        if (c.before == PausedA) engine.PlayPause(0, true);
        Take();
        ProcessSettings.FadeFlags = c.fades;
        EXPECT_TRUE(control->PlayFile(media["b.mp3"]));
        EXPECT_EQ(Take(), c.answered);
        // FadesPending is true exactly when steps remain queued after PlayFile has returned.
        EXPECT_EQ(control->FadesPending(), !c.after.empty());
        RunQueued();
        EXPECT_EQ(Take(), c.after);
        EXPECT_FALSE(control->FadesPending());
        EXPECT_EQ(state.Slot, c.slot);
        EXPECT_EQ(state.CurrentFile, media["b.mp3"]);
        EXPECT_EQ(engine.IsPlaying(c.slot), c.newPlays);
        // There are two slots, so 1 - slot is the other one.
        EXPECT_FALSE(engine.IsOpened(1 - c.slot)); // the old slot is closed
        EXPECT_EQ(state.Buttons.PlayPauseTag, c.newPlays ? cmPause : cmPlay);
        EXPECT_EQ(tagFiles, Lines{media["b.mp3"]});
    }
}

// A second hand-off (or another command) that comes before the fades of the first have run.
TEST_F(PlaybackRules, ACommandDuringTheFadesOfAnOpenSettlesThem) {
    // In each case, b has opened in slot 1 over a playing a in slot 0, with its fades still
    // queued.
    ProcessSettings.FadeFlags = kAllFades;
    struct Case {
        const char* what;
        bool afterFadeIn; // the command comes between the fade-in and the fade-out
        std::function<void()> command;
        Lines calls;
        int slot;
        bool plays;
        std::string file;
    };
    // In the first case, b is started at once without a fade and a is closed. c then takes slot 0,
    // the other slot, fades in, and b fades out and closes, so no step of b's fades runs twice.
    const std::vector<Case> cases = {
        {"a second file before the fade-in: b starts at once, a closes, b fades out to c", false,
         [this] { EXPECT_TRUE(control->PlayFile(media["c.mp3"])); },
         {"playpause 1 run", "close 0", "open 0 c.mp3", "volume 0 80", "fadein 0", "fadeout 1 close"}, 0, true,
         "c.mp3"},
        {"a second file between the fades: a closes at once, b fades out to c", true,
         [this] { EXPECT_TRUE(control->PlayFile(media["c.mp3"])); },
         {"fadein 1", "close 0", "open 0 c.mp3", "volume 0 80", "fadein 0", "fadeout 1 close"}, 0, true,
         "c.mp3"},
        {"a pause: a closes, b stays standing", false, [this] { control->Pause(); },
         {"close 0", "fadeout 1 pause"}, 1, false, "b.mp3"},
        {"a stop between the fades: a closes, b fades out to its start", true, [this] { control->Stop(); },
         {"fadein 1", "close 0", "fadeout 1 stop"}, 1, false, "b.mp3"},
        {"play: a closes, b fades in once", false, [this] { control->PlayOrResume(); },
         {"close 0", "volume 1 80", "fadein 1"}, 1, true, "b.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.CloseMedia(0);
        engine.CloseMedia(1);
        state = TPlayerState{};
        Playing("a.mp3");
        ASSERT_TRUE(control->PlayFile(media["b.mp3"]));
        Take();
        if (c.afterFadeIn) {
            // Served from the event loop after the fade-in step, before the fade-out step it queues.
            QMetaObject::invokeMethod(
                control.get(), [&c] { c.command(); }, Qt::QueuedConnection);
        } else {
            c.command();
        }
        // Runs whatever steps are still queued; the expected calls show that the settled fades do
        // not run again.
        RunQueued();
        EXPECT_EQ(Take(), c.calls);
        EXPECT_FALSE(control->FadesPending());
        EXPECT_EQ(state.Slot, c.slot);
        EXPECT_EQ(engine.IsPlaying(c.slot), c.plays);
        EXPECT_FALSE(engine.IsOpened(1 - c.slot));
        EXPECT_EQ(state.CurrentFile, media[c.file]);
    }
}

TEST_F(PlaybackRules, AFileThatDoesNotOpenLeavesTheShownFileAlone) {
    // a plays in slot 0, and the buttons are copied so they can be compared after the failed open.
    Playing("a.mp3");
    const TRemoteButtons buttons = state.Buttons;
    engine.failing.insert("b.mp3");
    EXPECT_FALSE(control->PlayFile(media["b.mp3"]));
    EXPECT_EQ(state.Slot, 0);
    EXPECT_EQ(state.CurrentFile, media["a.mp3"]);
    EXPECT_TRUE(engine.IsPlaying(0));
    EXPECT_EQ(state.Buttons, buttons);
    // The tag pane stays on the file that plays.
    EXPECT_EQ(tagFiles, Lines{media["a.mp3"]});
    // A path that does not exist and an empty name are both refused without a single engine call.
    Take();
    EXPECT_FALSE(control->PlayFile(dir.file("media/none.mp3")));
    EXPECT_FALSE(control->PlayFile(""));
    EXPECT_TRUE(Take().empty());
}

TEST_F(PlaybackRules, FadeInFollowsTheMutedStreams) {
    struct Case {
        const char* file;
        int streams;
        std::vector<bool> muted;
        Lines calls;
    };
    // With several streams, only the unmuted stream fades in, numbered from 1: {false, true} fades
    // stream 1, and {true, false, true} fades stream 2. A muted single stream or no counted
    // streams just runs.
    const std::vector<Case> cases = {
        {"a.mp3", 1, {false}, {"fadein 0"}},
        {"two.ogg", 2, {false, true}, {"fadeinstream 0 1"}},
        {"six.ogg", 3, {true, false, true}, {"fadeinstream 0 2"}},
        {"a.mp3", 1, {true}, {"playpause 0 run"}},
        // Streams the engine does not count (a silent file): started without a fade.
        {"b.mp3", 0, {}, {"playpause 0 run"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::string(" ") + std::to_string(c.streams));
        engine.CloseMedia(0);
        // Sets the number of streams the fake engine reports for this base name.
        engine.streams[c.file] = c.streams;
        // Opened without playing; RememberFile then tells the control which file the slot holds.
        ASSERT_TRUE(engine.OpenMedia(media[c.file], 0, false));
        control->RememberFile(media[c.file]);
        for (std::size_t i = 0; i < c.muted.size(); ++i)
            state.Streams[i].Muted = c.muted[i];
        Take();
        control->StartFadeIn();
        EXPECT_EQ(Take(), c.calls);
        EXPECT_TRUE(engine.IsPlaying(0));
    }
}

TEST_F(PlaybackRules, VolumeReachesEachStream) {
    struct Case {
        const char* file;
        int streams;
        std::vector<TStreamState> states;
        Lines calls;
    };
    // The expected values fit the master volume minus the stream's distance from 100: with master
    // 80, a stream at 50 gives 30 and one at 90 gives 70. A muted stream gets a mute call instead.
    const std::vector<Case> cases = {
        {"a.mp3", 1, {{50, false}}, {"volume 0 30"}},
        {"a.mp3", 1, {{50, true}}, {"mute 0 1"}},
        {"two.ogg", 2, {{100, false}, {60, true}}, {"streamvolume 0 80 1", "mute 0 2"}},
        {"six.ogg", 6, std::vector<TStreamState>(6, {90, false}),
         {"streamvolume 0 70 1", "streamvolume 0 70 2", "streamvolume 0 70 3", "streamvolume 0 70 4",
          "streamvolume 0 70 5", "streamvolume 0 70 6"}},
        {"tune.mid", 0, {{100, false}}, {"volume 0 80"}},
        {"tune.mid", 0, {{100, true}}, {"mute 0 0"}},
        {"b.mp3", 0, {{100, false}}, {}}, // nothing to set on a file without audio
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::string(" ") + std::to_string(c.streams));
        engine.CloseMedia(0);
        engine.streams[c.file] = c.streams;
        ASSERT_TRUE(engine.OpenMedia(media[c.file], 0, true));
        control->RememberFile(media[c.file]);
        state.Streams = c.states;
        Take();
        // Applies master volume 80 to slot 0. With several streams, each stream gets its own call;
        // a MIDI file with no counted streams is still set as stream 0.
        control->ApplyVolume(0, 80);
        EXPECT_EQ(Take(), c.calls);
        // The mute button follows the mute state of the first stream.
        EXPECT_EQ(state.Buttons.MuteDown, c.states[0].Muted);
    }
}

TEST_F(PlaybackRules, StoredStreamSettingsComeBackWhenAsked) {
    // The key is the upper-cased base name, "_" and the duration. 61500 matches what PlayFile sees
    // for a.mp3 here, otherwise the stored stream state would not be found.
    const std::string key = StreamKeyFor(media["a.mp3"], 61500);
    EXPECT_EQ(key, "A.MP3_61500");
    WriteStreamState(ProcessSettingsContext(), key, 1, {50, false});
    ProcessSettings.FadeFlags = 0;
    // With restoring on, the stored 50 turns master 80 into 30.
    ProcessSettings.RestoreAParam = true;
    ASSERT_TRUE(control->PlayFile(media["a.mp3"]));
    EXPECT_EQ(Take(), (Lines{"open 0 a.mp3 play", "volume 0 30"}));
    // Switched off, the file plays at the master volume.
    ProcessSettings.RestoreAParam = false;
    // Slot 0 is closed so the file opens in slot 0 again.
    engine.CloseMedia(0);
    Take();
    ASSERT_TRUE(control->PlayFile(media["a.mp3"]));
    EXPECT_EQ(Take(), (Lines{"open 0 a.mp3 play", "volume 0 80"}));
}

TEST(StreamStatesTest, AFileNameCannotNameOrCreateAnotherSection) {
    struct Case {
        const char* file;
        std::int64_t duration;
        const char* key;
    };
    // The directory is dropped, ASCII letters are upper-cased, and "]", CR and LF each become "_".
    // In "evil]\r\n[OTHER", three characters become three underscores, while "[" stays.
    const std::vector<Case> cases = {
        {"/music/a.mp3", 61500, "A.MP3_61500"},
        {"/music/Mixed Case.Ogg", 0, "MIXED CASE.OGG_0"},
        {"/music/évé]x.mp3", 5, "éVé_X.MP3_5"},     // only ASCII letters change case
        {"/m/evil]\r\n[OTHER", 1, "EVIL___[OTHER_1"}, // no "]" and no line end survive
    };
    for (const Case& c : cases)
        EXPECT_EQ(StreamKeyFor(c.file, c.duration), c.key) << c.file;
}

class StreamFileTest : public ConfigWorld {};

TEST_F(StreamFileTest, OneSectionPerFileAndVolumesWithinRange) {
    // The same hostile name as above, so its CR, LF and "]" cannot start a section of their own.
    const std::string key = StreamKeyFor("/m/evil]\n[OTHER", 1);
    WriteStreamState(ProcessSettingsContext(), key, 1, {0, true});
    // Writing under that key produces exactly one section, and reading OTHER_1 returns the default
    // of 100, unmuted.
    EXPECT_EQ(ini::SectionNames(StreamSettingsFile(ProcessSettingsContext())), Lines{key});
    EXPECT_EQ(ReadStreamState(ProcessSettingsContext(), "OTHER_1", 1), (TStreamState{100, false}));
    EXPECT_EQ(ReadStreamState(ProcessSettingsContext(), key, 1), (TStreamState{0, true}));
    // Hand-edited values past the dialog's range are held within it.
    ini::WriteString(StreamSettingsFile(ProcessSettingsContext()), "BIG_1", "VOLUME_1", "2147483647");
    // 2147483647 is read as 100 and -40 as 0, so hand-edited values are clamped to 0..100.
    ini::WriteString(StreamSettingsFile(ProcessSettingsContext()), "BIG_1", "VOLUME_2", "-40");
    EXPECT_EQ(ReadStreamState(ProcessSettingsContext(), "BIG_1", 1).Volume, 100);
    EXPECT_EQ(ReadStreamState(ProcessSettingsContext(), "BIG_1", 2).Volume, 0);
    EXPECT_EQ(LoadStreamStates(ProcessSettingsContext(), "BIG_1", 0, true).size(), 1u);
}

TEST_F(PlaybackRules, MutesBelongToTheirFileAndEveryStream) {
    // A MIDI file has no counted streams: the mute button still silences it ...
    ProcessSettings.FadeFlags = 0;
    // Without fades, tune.mid opens in slot 0 and starts at once.
    ASSERT_TRUE(control->PlayFile(media["tune.mid"]));
    EXPECT_TRUE(state.Buttons.MuteEnabled);
    Take();
    EXPECT_TRUE(control->ToggleMute(1));
    EXPECT_EQ(Take(), Lines{"mute 0 0"});
    // Only stream 1 exists for this file, so toggling stream 2 is refused.
    EXPECT_FALSE(control->ToggleMute(2));
    // ... and the next file starts unmuted.
    ASSERT_TRUE(control->PlayFile(media["song.mid"]));
    // The new file starts unmuted in slot 1; the old slot closes after the new one runs.
    EXPECT_FALSE(state.Streams[0].Muted);
    EXPECT_FALSE(state.Buttons.MuteDown);
    EXPECT_EQ(Take(), (Lines{"open 1 song.mid", "volume 1 80", "playpause 1 run", "close 0"}));
    // Every stream of a file with more than four can be muted.
    engine.streams["six.ogg"] = 6;
    // six.ogg reports 6 streams, so the control keeps six stream states.
    ASSERT_TRUE(control->PlayFile(media["six.ogg"]));
    EXPECT_EQ(state.StreamCount, 6);
    EXPECT_EQ(state.Streams.size(), 6u);
    Take();
    // Toggling accepts the numbers 1 through 6 and refuses 7 and 0.
    EXPECT_TRUE(control->ToggleMute(6));
    EXPECT_EQ(Take().back(), "mute 0 6");
    EXPECT_FALSE(control->ToggleMute(7));
    EXPECT_FALSE(control->ToggleMute(0));
    // The filter menu lists the pipeline's elements, not the source that carries the file name.
    ASSERT_EQ(state.Filters.size(), 2u);
    EXPECT_EQ(state.Filters[0].name, "audioconvert0");
}

TEST_F(PlaybackRules, VolumeCommandsStayWithinTheScale) {
    // The dispatcher is given only the playback concern.
    TConcerns concerns;
    concerns.Playback = control.get();
    CommandDispatcher d(state, concerns);
    std::vector<int> shown;
    QObject::connect(control.get(), &PlaybackControl::volumeChanged, [&](int v) { shown.push_back(v); });
    ProcessSettings.Volume = 80;
    // 250 and INT_MAX are clamped to 100 and INT_MIN to 0, with no overflow. Down at 0 stays 0,
    // and up from 0 gives 1.
    EXPECT_TRUE(d.ExecCommand(cmVolume, 250));
    EXPECT_EQ(ProcessSettings.Volume, 100);
    EXPECT_TRUE(d.ExecCommand(cmVolume, INT_MAX));
    EXPECT_EQ(ProcessSettings.Volume, 100);
    EXPECT_TRUE(d.ExecCommand(cmVolume, INT_MIN));
    EXPECT_EQ(ProcessSettings.Volume, 0);
    EXPECT_TRUE(d.ExecCommand(cmVolumeDown, 0));
    EXPECT_EQ(ProcessSettings.Volume, 0);
    EXPECT_TRUE(d.ExecCommand(cmVolumeUp, 0));
    EXPECT_EQ(ProcessSettings.Volume, 1);
    // volumeChanged is emitted for every command, even when the value does not change, hence 100
    // twice and 0 twice.
    EXPECT_EQ(shown, (std::vector<int>{100, 100, 0, 0, 1}));
    EXPECT_TRUE(Take().empty()); // nothing open: nothing reaches the engine
    // The playing file follows.
    Playing("a.mp3");
    // Up from 1 gives 2, and the playing slot receives it.
    EXPECT_TRUE(d.ExecCommand(cmVolumeUp, 0));
    EXPECT_EQ(Take(), Lines{"volume 0 2"});
    // Without an engine the command is refused and the volume stays.
    control->SetEngine(nullptr);
    // With no engine, the command is refused and the volume stays at 2.
    EXPECT_FALSE(d.ExecCommand(cmVolume, 5));
    EXPECT_EQ(ProcessSettings.Volume, 2);
}

TEST_F(PlaybackRules, PauseStopAndResumeUseTheirFades) {
    struct Case {
        std::uint8_t fades;
        Lines pause, resume, stop;
    };
    // The start fade plays no part in these three transport calls. A faded resume sets the volume
    // first and then fades in.
    const std::vector<Case> cases = {
        {kAllFades, {"fadeout 0 pause"}, {"volume 0 80", "fadein 0"}, {"fadeout 0 stop"}},
        {0, {"playpause 0 pause"}, {"playpause 0 run"}, {"stop 0"}},
        // Pause and resume follow the seek fade, stop the stop fade.
        {M_SEEKFADE, {"fadeout 0 pause"}, {"volume 0 80", "fadein 0"}, {"stop 0"}},
        {M_STARTFADE | M_STOPFADE, {"playpause 0 pause"}, {"playpause 0 run"}, {"fadeout 0 stop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.fades});
        engine.CloseMedia(0);
        Playing("a.mp3");
        ProcessSettings.FadeFlags = c.fades;
        control->Pause();
        EXPECT_EQ(Take(), c.pause);
        // The play/pause tag is shown as play after the pause and after the stop, and as pause
        // after the resume.
        EXPECT_EQ(state.Buttons.PlayPauseTag, cmPlay);
        control->PlayOrResume();
        EXPECT_EQ(Take(), c.resume);
        EXPECT_EQ(state.Buttons.PlayPauseTag, cmPause);
        control->Stop();
        EXPECT_EQ(Take(), c.stop);
        EXPECT_EQ(state.Buttons.PlayPauseTag, cmPlay);
        EXPECT_FALSE(state.Buttons.StopEnabled);
    }
}

TEST_F(PlaybackRules, PlayWithNothingOpenPlaysTheCurrentEntry) {
    ProcessSettings.FadeFlags = 0;
    struct Case {
        Lines entries;
        int current;
        const char* plays;
    };
    // An index of 7 for a two-entry list falls back to the first entry.
    const std::vector<Case> cases = {
        {{"a.mp3"}, 0, "open 0 a.mp3 play"}, // one entry is enough
        {{"a.mp3", "b.mp3", "c.mp3"}, 2, "open 0 c.mp3 play"},
        {{"a.mp3", "b.mp3"}, 7, "open 0 a.mp3 play"}, // no current entry: the first
    };
    for (const Case& c : cases) {
        engine.CloseMedia(0);
        engine.CloseMedia(1);
        FillList(c.entries, c.current);
        Take();
        control->PlayOrResume();
        const Lines calls = Take();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), c.plays);
        // The pane's selection follows the list's current entry.
        EXPECT_EQ(pane.selected, list.CurrentIndex);
    }
}

TEST_F(PlaybackRules, NeighboursWrapAroundTheList) {
    ProcessSettings.FadeFlags = 0;
    FillList({"a.mp3", "b.mp3", "c.mp3"});
    pane.selected = 0;
    // Previous from entry 0 wraps to the last entry, and next from entry 2 wraps to entry 0.
    control->PlayNeighbour(false);
    EXPECT_EQ(state.CurrentFile, media["c.mp3"]);
    EXPECT_EQ(pane.selected, 2);
    control->PlayNeighbour(true);
    EXPECT_EQ(state.CurrentFile, media["a.mp3"]);
    EXPECT_EQ(list.CurrentIndex, 0);
    // A line whose file does not open is still selected, and the file played before stays.
    engine.failing.insert("b.mp3");
    control->PlayNeighbour(true);
    EXPECT_EQ(pane.selected, 1);
    EXPECT_EQ(state.CurrentFile, media["a.mp3"]);
}

TEST_F(PlaybackRules, ShownSlotStatesSetTheButtons) {
    Playing("clip.avi");
    EXPECT_EQ(state.MediaKind, mkVideo);
    EXPECT_TRUE(state.VideoPresent);
    struct Case {
        int code;
        TRemoteButtons buttons;
        std::int32_t seek;
    };
    // Paused and running keep the seek position at 40; stopped and closed reset it to 0. The
    // buttons are compared as a whole.
    const std::vector<Case> cases = {
        {scPaused, {cmPlay, true, true, true, true, false}, 40},
        {scRunning, {cmPause, true, true, true, true, false}, 40},
        {scStopped, {cmPlay, true, false, false, true, false}, 0},
        {scClosed, {cmPlay, false, false, false, false, false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        state.Buttons = {cmPause, true, true, true, true, false};
        state.SeekPercent = 40;
        // Slot 0 is the shown slot here; the state change on slot 1 below leaves the buttons as
        // they were.
        control->EngineStateChanged(0, true, c.code);
        EXPECT_EQ(state.Buttons, c.buttons);
        EXPECT_EQ(state.SeekPercent, c.seek);
        // A slot that is not shown (a file fading out) changes nothing.
        state.Buttons = c.buttons;
        control->EngineStateChanged(1, true, scClosed);
        EXPECT_EQ(state.Buttons, c.buttons);
    }
    // A video opens with the aspect mode; anything else leaves full screen.
    Take();
    // An opened video receives the aspect call.
    control->EngineStateChanged(0, true, scOpened);
    EXPECT_EQ(Take(), (Lines{"aspect 0 1"}));
    layout.fullScreen = true;
    engine.CloseMedia(0);
    // Playing an MP3 leaves full screen and clears the video flag and the shot button.
    Playing("a.mp3");
    EXPECT_FALSE(layout.fullScreen);
    EXPECT_FALSE(state.VideoPresent);
    EXPECT_FALSE(state.Buttons.ShotEnabled);
}

TEST_F(PlaybackRules, TheEndOfAFilePlaysTheNextEntryThatOpens) {
    ProcessSettings.FadeFlags = 0;
    // gone.mp3 was never written, and b.mp3 fails to open.
    FillList({"a.mp3", "gone.mp3", "b.mp3", "c.mp3"});
    engine.failing.insert("b.mp3");
    ASSERT_TRUE(control->PlayListItem(0));
    Take();
    // Completing a skips the entries at 1 and 2 and plays c at index 3; the other slot ends up
    // closed.
    engine.Complete(0);
    EXPECT_EQ(list.CurrentIndex, 3); // a missing and a broken entry are passed over
    EXPECT_EQ(state.CurrentFile, media["c.mp3"]);
    EXPECT_EQ(pane.selected, 3);
    EXPECT_TRUE(engine.IsPlaying(state.Slot));
    EXPECT_FALSE(engine.IsOpened(1 - state.Slot));
}

TEST_F(PlaybackRules, AnEndThatIsNotTheShownFilesOnlyClosesItsSlot) {
    ProcessSettings.FadeFlags = 0;
    FillList({"a.mp3", "b.mp3", "c.mp3"});
    ASSERT_TRUE(control->PlayListItem(0));
    // The end of a slot that is not shown.
    engine.units[1] = engine.units[0];
    // Copying slot 0's unit into slot 1 lets an end arrive on slot 1, which is not the shown slot.
    Take();
    bool closeIt = false;
    // The control only asks for the slot to be closed and makes no engine call itself.
    control->EngineComplete(closeIt, 1);
    EXPECT_TRUE(closeIt);
    EXPECT_TRUE(Take().empty());
    // An end that arrives while a file opens.
    engine.duringOpen = [&] {
        // Clears the hook first so that it fires only once. The end arrives while b is opening and
        // is answered with a close request only: there is one open, and the list does not advance.
        engine.duringOpen = nullptr;
        bool close = false;
        control->EngineComplete(close, state.Slot);
        EXPECT_TRUE(close);
    };
    ASSERT_TRUE(control->PlayFile(media["b.mp3"]));
    const Lines calls = Take();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& l) { return l.rfind("open", 0) == 0; }),
              1);
    EXPECT_EQ(list.CurrentIndex, 0);
}

TEST_F(PlaybackRules, TheEndOfTheListRunsItsAction) {
    ProcessSettings.FadeFlags = 0;
    struct Case {
        int action;
        bool plays;
        int closes;
    };
    // Each case plays the last entry to its end. leStop leaves nothing open, leRestart plays entry
    // 0 again, and leCloseWindow asks for one close.
    for (const Case& c : {Case{leStop, false, 0}, Case{leRestart, true, 0}, Case{leCloseWindow, false, 1}}) {
        SCOPED_TRACE(c.action);
        engine.CloseMedia(0);
        engine.CloseMedia(1);
        closeRequests = 0;
        state.ListEndAction = c.action;
        FillList({"a.mp3", "b.mp3"});
        ASSERT_TRUE(control->PlayListItem(1));
        engine.Complete(state.Slot);
        EXPECT_EQ(engine.IsOpened(0) || engine.IsOpened(1), c.plays);
        if (c.plays) {
            EXPECT_EQ(list.CurrentIndex, 0);
            EXPECT_EQ(state.CurrentFile, media["a.mp3"]);
        }
        // The window's close never happens inside the engine's event.
        EXPECT_EQ(closeRequests, 0);
        // The close request is queued and is only delivered here.
        QCoreApplication::processEvents();
        EXPECT_EQ(closeRequests, c.closes);
    }
    // When no later entry opens, the action runs too.
    state.ListEndAction = leRestart;
    // The last entry is missing, so no later entry opens, and the restart action still plays a at
    // index 0.
    FillList({"a.mp3", "gone.mp3"});
    ASSERT_TRUE(control->PlayListItem(0));
    Take();
    engine.Complete(state.Slot);
    EXPECT_EQ(list.CurrentIndex, 0);
    EXPECT_TRUE(engine.IsPlaying(state.Slot));
}

TEST_F(PlaybackRules, PlayFirstPlayableAsksWhenNothingOpens) {
    FillList({"gone1.mp3", "gone2.mp3"});
    dialogs.yes = true;
    // With every file missing, the control asks once; a yes answer returns true and a no returns
    // false.
    EXPECT_TRUE(control->PlayFirstPlayable());
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0], "All files in list are absent on specified path(s)\nContinue?");
    dialogs.yes = false;
    EXPECT_FALSE(control->PlayFirstPlayable());
    FillList({"gone1.mp3", "b.mp3"});
    // b at index 1 opens, so no new question is asked and the count stays at 2.
    EXPECT_TRUE(control->PlayFirstPlayable());
    EXPECT_EQ(list.CurrentIndex, 1);
    EXPECT_EQ(dialogs.questions.size(), 2u);
}

TEST_F(PlaybackRules, HeldSeekKeysSeekOnceWhenLetGo) {
    Playing("a.mp3");
    ProcessSettings.FadeFlags = 0;
    std::vector<int> previews;
    QObject::connect(control.get(), &PlaybackControl::seekPreview, [&](int p) { previews.push_back(p); });
    // Key repeats while the key is held: the slider moves, nothing seeks.
    for (int i = 0; i < 3; ++i)
        control->SeekKey(1);
    // Each key step moves the preview by 1, from 1 to 3, and marks a seek as pending; waiting
    // three ticks issues no seek.
    EXPECT_EQ(previews, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(state.SeekPending);
    RunEvents(3 * PlaybackControl::kSeekTickMs);
    EXPECT_TRUE(Take().empty());
    // The engine's tick does not move a slider the user holds.
    engine.percent = 60;
    // While the seek is pending, the engine's 60 does not replace the held 3.
    engine.Tick(0);
    EXPECT_EQ(state.SeekPercent, 3);
    // Releasing the key issues exactly one seek, to 3, and clears the pending state and the key
    // timer.
    control->SeekKeyReleased();
    ASSERT_TRUE(WaitUntil([&] { return !engine.log.empty(); }, 5000));
    EXPECT_EQ(Take(), Lines{"seek 0 3"});
    EXPECT_FALSE(state.SeekPending);
    EXPECT_FALSE(control->SeekKeys().Running());
    // Back at 0 the slider stays at 0; a release lost with the focus still lets the seek go.
    state.SeekPercent = 0;
    // At 0, stepping back stays at 0; losing the focus acts as a release and seeks to 0.
    control->SeekKey(-1);
    EXPECT_EQ(state.SeekPercent, 0);
    control->FocusLost();
    ASSERT_TRUE(WaitUntil([&] { return !engine.log.empty(); }, 5000));
    EXPECT_EQ(Take(), Lines{"seek 0 0"});
    // Afterwards the tick follows the file again.
    engine.Tick(0);
    // With nothing pending, the tick sets the position from the engine again.
    EXPECT_EQ(state.SeekPercent, 60);
}

TEST_F(PlaybackRules, SeekWithTheSeekFadeFadesBackIn) {
    Playing("a.mp3");
    ProcessSettings.FadeFlags = M_SEEKFADE;
    // On a playing file, a seek with the seek fade is followed by a fade-in.
    control->SeekToPercent(50);
    EXPECT_EQ(Take(), (Lines{"seek 0 50", "fadein 0"}));
    engine.PlayPause(0, true);
    Take();
    control->SeekToPercent(20); // a paused file stays paused
    EXPECT_EQ(Take(), Lines{"seek 0 20"});
}

TEST_F(PlaybackRules, OpeningStepsBecomeStatusMessages) {
    std::vector<std::pair<std::string, bool>> messages;
    QObject::connect(control.get(), &PlaybackControl::progressMessage, [&](const QString& text, bool clear) {
        messages.emplace_back(text.toStdString(), clear);
    });
    ProcessSettings.FadeFlags = 0;
    control->PlayFile(media["a.mp3"]);
    engine.failing.insert("b.mp3");
    control->PlayFile(media["b.mp3"]);
    // Each open gives two messages prefixed with the file name; only the last one, a success or an
    // error, carries the clear flag.
    EXPECT_EQ(messages, (std::vector<std::pair<std::string, bool>>{
                            {"a.mp3: Create DirectShow stream ", false},
                            {"a.mp3: Media stream created ", true},
                            {"b.mp3: Create DirectShow stream ", false},
                            {"b.mp3: DS Engine error ", true},
                        }));
}

TEST_F(PlaybackRules, AfterTheCloseBeganEngineEventsAreIgnored) {
    FillList({"a.mp3", "b.mp3"});
    ASSERT_TRUE(control->PlayListItem(0));
    // Once the close has begun, the end of slot 0 only closes that slot, the buttons stay as they
    // were, and PlayFile is refused.
    state.Closing = true;
    const TRemoteButtons buttons = state.Buttons;
    Take();
    engine.Complete(0);
    EXPECT_EQ(Take(), Lines{"close 0"});
    EXPECT_EQ(state.Buttons, buttons);
    EXPECT_FALSE(control->PlayFile(media["b.mp3"]));
}

} // namespace
} // namespace qv
