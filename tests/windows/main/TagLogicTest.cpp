// The tag editor without widgets, over copies of an encoder-made AVI file: which files it edits,
// a save while the file plays (the file is closed for the write and comes back as it stood),
// failures and read-only media, and the recent values of the drop-down fields in tag_avi.cfg.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <sys/stat.h>

#include "FakeEngine.h"
#include "TestMedia.h"
#include "config/ConfigFixture.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "platform/IniFile.h"
#include "windows/main/PlaybackControl.h"
#include "windows/main/TagEditorLogic.h"

namespace qv {
namespace {

using namespace qv::test;

constexpr int kName = 0;  // ed_name
constexpr int kGenre = 7; // ed_genre, with a history list
constexpr int kComment = 15;

class FakeTagPlayback : public ITagPlayback {
public:
    std::optional<TResumePoint> ReleaseFile(const std::string& fileName) override {
        calls.push_back("release " + std::string(NamePart(fileName)));
        if (!holds) return std::nullopt;
        // The file is closed while it is written: a write now would find it closed.
        return point;
    }
    bool ResumeFile(const std::string& fileName, const TResumePoint& at) override {
        calls.push_back("resume " + std::string(NamePart(fileName)) + " " + std::to_string(at.Slot) + " " +
                        std::to_string(at.PositionMs) + (at.Playing ? " playing" : " paused"));
        return true;
    }
    bool holds = true;
    TResumePoint point{1, 4321, true};
    std::vector<std::string> calls;
};

class TagLogicTest : public ConfigWorld {
protected:
    void SetUp() override {
        ConfigWorld::SetUp();
        LoadSettings();
        avi = dir.file("clip.avi");
        WriteFileAtomic(avi, Slurp(Fixture("ffmpeg-mpeg4.avi")));
        logic.SetPlayback(&playback);
        logic.OnReadOnlyMedium = [this](const std::string&) { return readOnly; };
        state.ToolMode = tmTagEditor;
    }
    TTagValues Read(const std::string& file) {
        TINFO_tags tags;
        EXPECT_EQ(ReadAviInfoTags(file, tags), itOk);
        return tags.items;
    }

    std::string avi;
    TPlayerState state;
    FakeTagPlayback playback;
    TagEditorLogic logic{state};
    bool readOnly = false;
};

TEST(TagKinds, ByTheExtensionInAnyLetterCase) {
    const std::pair<const char*, TTagKind> cases[] = {
        {"/m/a.avi", tkAvi}, {"/m/a.DivX", tkAvi}, {"/m/a.MP3", tkMp3}, {"/m/a.ogg", tkOgg},
        {"/m/a.wma", tkWma}, {"/m/a.mpg", tkNone}, {"/m/avi", tkNone},  {"", tkNone},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(TagKindOf(name), kind) << name;
}

TEST_F(TagLogicTest, ASaveWritesTheFileWhileItIsClosedAndBringsItBackAsItStood) {
    logic.FileChanged(avi);
    EXPECT_TRUE(logic.CanTag());
    EXPECT_TRUE(logic.EditorShown());
    const std::optional<TTagLoad> load = logic.Load();
    ASSERT_TRUE(load);
    EXPECT_EQ(load->Code, itOk);
    EXPECT_EQ(load->Values[kName], "Avi Title");
    EXPECT_TRUE(load->Editable);

    TTagValues values = load->Values;
    values[kName] = "New name";
    values[kGenre] = "Documentary";
    values[kComment] = "Ünïcode comment";
    ASSERT_EQ(logic.Save(values), itOk);
    EXPECT_EQ(playback.calls,
              (std::vector<std::string>{"release clip.avi", "resume clip.avi 1 4321 playing"}));
    EXPECT_EQ(Read(avi), values);
    EXPECT_EQ(logic.History().Values(kGenre), (std::vector<std::string>{"Documentary"}));
    EXPECT_TRUE(logic.Editable());

    // A file that is not the one playing is written without touching the playback.
    playback.calls.clear();
    playback.holds = false;
    values[kName] = "Again";
    ASSERT_EQ(logic.Save(values), itOk);
    EXPECT_EQ(playback.calls, (std::vector<std::string>{"release clip.avi"}));
    EXPECT_EQ(Read(avi)[kName], "Again");
}

// A write that fails is shown (the code), keeps no recent values and leaves the fields
// disabled; the file plays on all the same.
TEST_F(TagLogicTest, AFailedWriteKeepsNoHistoryAndTheFileStillComesBack) {
    logic.FileChanged(avi);
    ASSERT_TRUE(logic.Load());
    // The file is damaged after it was read: its RIFF header no longer says AVI.
    std::string bytes = Slurp(avi);
    bytes.replace(8, 4, "WAVE");
    WriteFileAtomic(avi, bytes);
    TTagValues values;
    values[kGenre] = "Never kept";
    const std::optional<int> code = logic.Save(values);
    ASSERT_TRUE(code);
    EXPECT_NE(*code, itOk);
    EXPECT_FALSE(InfoTagErrorText(*code).empty());
    EXPECT_FALSE(logic.Editable());
    EXPECT_TRUE(logic.History().Values(kGenre).empty());
    EXPECT_FALSE(FileExists(JoinPath(SettingsDir, "tag_avi.cfg")));
    EXPECT_EQ(playback.calls.back(), "resume clip.avi 1 4321 playing");
    EXPECT_EQ(Slurp(avi), bytes);
    // Disabled for this file: a second save writes nothing.
    EXPECT_FALSE(logic.Save(values));
}

TEST_F(TagLogicTest, AFileOnAReadOnlyMediumIsReadButNeverWritten) {
    readOnly = true;
    logic.FileChanged(avi);
    const std::optional<TTagLoad> load = logic.Load();
    ASSERT_TRUE(load);
    EXPECT_EQ(load->Values[kName], "Avi Title");
    EXPECT_FALSE(load->Editable);
    const std::string before = Slurp(avi);
    EXPECT_FALSE(logic.Save(load->Values));
    EXPECT_EQ(Slurp(avi), before);
    EXPECT_TRUE(playback.calls.empty());
}

TEST_F(TagLogicTest, OnlyAviFilesAreEdited) {
    const std::string mp3 = dir.write("song.mp3", Slurp(Fixture("lame-cbr-id3.mp3")));
    logic.FileChanged(mp3);
    EXPECT_EQ(logic.Kind(), tkMp3);
    EXPECT_TRUE(logic.CanTag());
    EXPECT_FALSE(logic.EditorShown());
    EXPECT_FALSE(logic.Load());
    logic.FileChanged(dir.file("gone.avi"));
    EXPECT_FALSE(logic.CanTag());
    EXPECT_FALSE(logic.Load());
    logic.FileChanged(dir.write("notes.txt"));
    EXPECT_FALSE(logic.CanTag());
}

// A file the owner may not write is made writable for the write and gets its mode back.
TEST_F(TagLogicTest, AReadOnlyFileIsWrittenAndKeepsItsMode) {
    ASSERT_EQ(::chmod(avi.c_str(), 0444), 0);
    logic.FileChanged(avi);
    ASSERT_TRUE(logic.Load());
    TTagValues values;
    values[kName] = "Locked";
    EXPECT_EQ(logic.Save(values), itOk);
    struct stat st;
    ASSERT_EQ(::stat(avi.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(Read(avi)[kName], "Locked");
}

// A value typed twice is listed once; the 21st distinct value pushes the oldest out, in the
// field's list and in tag_avi.cfg, which the next window reads.
TEST_F(TagLogicTest, RecentValuesAreListedOnceAndTwentyAtMost) {
    TagHistory history;
    history.Load();
    EXPECT_TRUE(history.Values(kGenre).empty());
    EXPECT_TRUE(history.Remember(kGenre, "Drama"));
    EXPECT_FALSE(history.Remember(kGenre, "drama"));
    EXPECT_FALSE(history.Remember(kGenre, ""));
    EXPECT_FALSE(history.Remember(kName, "no list for this field"));
    for (int i = 1; i <= 20; ++i)
        EXPECT_TRUE(history.Remember(kGenre, "Genre " + std::to_string(i)));
    ASSERT_EQ(history.Values(kGenre).size(), 20u);
    EXPECT_EQ(history.Values(kGenre).front(), "Genre 20");
    EXPECT_EQ(history.Values(kGenre).back(), "Genre 1");

    const std::string cfg = JoinPath(SettingsDir, "tag_avi.cfg");
    EXPECT_EQ(ini::ReadSection(cfg, "ED_GENRE").size(), 20u);
    TagHistory next;
    next.Load();
    EXPECT_EQ(next.Values(kGenre), history.Values(kGenre));
}

// The playback's side: only the shown slot holding the file is closed, and it comes back in
// its slot at its position, running only when it ran.
class TagPlaybackTest : public ConfigWorld {
protected:
    void SetUp() override {
        ConfigWorld::SetUp();
        ProcessSettings = TProcessSettings{};
        clip = dir.write("media/clip.avi");
        other = dir.write("media/other.avi");
        control = std::make_unique<PlaybackControl>(state, list, ProcessSettingsContext());
        control->SetEngine(&engine);
        QObject::connect(control.get(), &PlaybackControl::fileOpened,
                         [this](const QString& name) { opened.push_back(name.toStdString()); });
    }
    void TearDown() override {
        control.reset();
        ProcessSettings = TProcessSettings{};
        ConfigWorld::TearDown();
    }

    std::string clip, other;
    TPlayerState state;
    TVXList list;
    FakeEngine engine;
    std::unique_ptr<PlaybackControl> control;
    std::vector<std::string> opened;
};

TEST_F(TagPlaybackTest, TheShownFileComesBackWhereItWasAsItWas) {
    for (bool playing : {true, false}) {
        ASSERT_TRUE(control->PlayFile(clip));
        if (!playing) control->Pause();
        const int slot = state.Slot;
        engine.position = 2500;
        EXPECT_FALSE(control->ReleaseFile(other));
        EXPECT_TRUE(engine.IsOpened(slot));

        const std::optional<TResumePoint> at = control->ReleaseFile(clip);
        ASSERT_TRUE(at);
        EXPECT_FALSE(engine.IsOpened(slot));
        EXPECT_EQ(at->Slot, slot);
        EXPECT_EQ(at->PositionMs, 2500);
        EXPECT_EQ(at->Playing, playing);

        engine.log.clear();
        opened.clear();
        ASSERT_TRUE(control->ResumeFile(clip, *at));
        EXPECT_EQ(state.Slot, slot);
        EXPECT_TRUE(engine.IsOpened(slot));
        EXPECT_EQ(engine.IsPlaying(slot), playing) << playing;
        const std::string s = std::to_string(slot);
        // Opened without a start, at the window's volume, then moved, then run when it ran.
        std::vector<std::string> expected = {"open " + s + " clip.avi",
                                             "volume " + s + " " + std::to_string(ProcessSettings.Volume),
                                             "seekto " + s + " 2500"};
        if (playing) expected.push_back("playpause " + s + " run");
        std::erase_if(engine.log, [](const std::string& l) { return l.rfind("aspect", 0) == 0; });
        EXPECT_EQ(engine.log, expected);
        EXPECT_EQ(opened, (std::vector<std::string>{clip}));
        EXPECT_EQ(state.Buttons.PlayPauseTag, playing ? cmPause : cmPlay);
        control->Stop();
        engine.CloseMedia(0);
        engine.CloseMedia(1);
    }
}

// The list's duration request for a MIDI file: the engine's length, only for the file it plays,
// named exactly so.
TEST_F(TagPlaybackTest, AMidiFilesLengthComesFromTheEngineWhenItPlaysThatFile) {
    const std::string tune = dir.write("media/tune.mid");
    double seconds = 7;
    control->AnswerDuration(tune, seconds);
    EXPECT_EQ(seconds, 7);
    ASSERT_TRUE(control->PlayFile(tune));
    control->AnswerDuration(dir.file("media/TUNE.mid"), seconds);
    EXPECT_EQ(seconds, 7);
    control->AnswerDuration(tune, seconds);
    EXPECT_EQ(seconds, 61.5);
    seconds = 7;
    ASSERT_TRUE(control->PlayFile(clip));
    control->AnswerDuration(clip, seconds);
    EXPECT_EQ(seconds, 7) << "not a MIDI file";
}

} // namespace
} // namespace qv
