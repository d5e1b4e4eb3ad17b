// The streams dialog's model over stream records of the test's own: which record a change
// reaches, when the window is asked to apply it, what is kept in tune_audio.ini and when, and a
// file that changes while the dialog is open.
#include <gtest/gtest.h>

#include "config/ConfigFixture.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "config/SettingsKeys.h"
#include "platform/IniFile.h"
#include "windows/dialogs/logic/StreamsModel.h"
#include "windows/main/StreamStates.h"

namespace qv {
namespace {

using namespace qv::test;

class StreamsModelTest : public ConfigWorld {
protected:
    void SetUp() override {
        ConfigWorld::SetUp();
        ProcessSettings = TProcessSettings{};
        streams = {{100, false}, {80, true}};
        key = StreamKeyFor("/media/two streams.avi", 2000);
    }
    void TearDown() override {
        ProcessSettings = TProcessSettings{};
        LanguageName.clear();
        ConfigWorld::TearDown();
    }
    TStreamsModel Model() {
        return TStreamsModel(ProcessSettingsContext(), streams, 2, key, [this] { ++applied; });
    }
    // The stored lines of a section of tune_audio.ini, "KEY=value" joined by spaces.
    std::string Stored(const std::string& section) const {
        std::string out;
        for (const auto& [k, v] : ini::ReadSection(StreamSettingsFile(ProcessSettingsContext()), section))
            out += (out.empty() ? "" : " ") + k + "=" + v;
        return out;
    }

    std::vector<TStreamState> streams;
    std::string key;
    int applied = 0;
};

TEST_F(StreamsModelTest, AChangeReachesOnlyTheSelectedStreamAndIsAppliedAtOnce) {
    TStreamsModel model = Model();
    EXPECT_EQ(model.StreamNames(), (std::vector<std::string>{"Audio stream 1", "Audio stream 2"}));
    EXPECT_EQ(model.VolumeText(), "Stream volume 100 %");
    model.Select(1);
    EXPECT_EQ(model.Volume(), 80);
    EXPECT_TRUE(model.Muted());
    EXPECT_EQ(applied, 0) << "showing a stream changes nothing";

    model.SetVolume(50);
    EXPECT_EQ(streams[1], (TStreamState{50, true}));
    EXPECT_EQ(streams[0], (TStreamState{100, false}));
    EXPECT_EQ(model.VolumeText(), "Stream volume 50 %");
    model.SetMuted(false);
    EXPECT_EQ(streams[1], (TStreamState{50, false}));
    EXPECT_EQ(applied, 2);

    model.SetVolume(150);
    EXPECT_EQ(streams[1].Volume, 100);
    model.SetVolume(-5);
    EXPECT_EQ(streams[1].Volume, 0);
    for (const int outside : {2, -1}) {
        model.Select(outside);
        EXPECT_EQ(model.Selected(), 1);
    }
}

TEST_F(StreamsModelTest, NothingIsKeptWithTheSwitchOff) {
    TStreamsModel model = Model();
    model.Select(1);
    model.SetMuted(false);
    model.SetVolume(10);
    model.Store();
    model.Close();
    EXPECT_FALSE(FileExists(StreamSettingsFile(ProcessSettingsContext())));
}

// The switch is written at once; the streams at a mute change, a released slider and closing, and
// of these only the stream shown at that moment.
TEST_F(StreamsModelTest, TheSelectedStreamIsKeptWhenTheRuleSays) {
    TStreamsModel model = Model();
    EXPECT_FALSE(model.KeepSettings());
    model.SetKeepSettings(true);
    EXPECT_EQ(ini::ReadValue(SettingsFile, "ENGINE", "RESTOREAPARAM"), "1");
    EXPECT_TRUE(ProcessSettings.RestoreAParam);
    EXPECT_FALSE(FileExists(StreamSettingsFile(ProcessSettingsContext())))
        << "the streams wait for their next change";

    model.SetVolume(70);
    EXPECT_FALSE(FileExists(StreamSettingsFile(ProcessSettingsContext()))) << "a drag is kept when it ends";
    model.Store();
    EXPECT_EQ(Stored(key), "VOLUME_1=70 MUTE_1=0");

    model.SetVolume(60); // stream 1 left before its slider was let go
    model.Select(1);
    model.SetMuted(false);
    EXPECT_EQ(Stored(key), "VOLUME_1=70 MUTE_1=0 VOLUME_2=80 MUTE_2=0");
    model.SetVolume(55);
    model.Close();
    EXPECT_EQ(Stored(key), "VOLUME_1=70 MUTE_1=0 VOLUME_2=55 MUTE_2=0");

    // What the window reads when the file opens again.
    EXPECT_EQ(LoadStreamStates(ProcessSettingsContext(), key, 2, true),
              (std::vector<TStreamState>{{70, false}, {55, false}}));
}

// The window moved on to another file: its records are that file's now. The dialog leaves them
// alone and keeps what it had under its own file's section.
TEST_F(StreamsModelTest, AFileChangeLeavesTheNewRecordsAloneAndKeepsTheOldFilesValues) {
    ProcessSettings.RestoreAParam = true;
    TStreamsModel model = Model();
    model.Select(1);
    model.SetVolume(40);
    EXPECT_FALSE(model.FileGone());

    const std::string old = key;
    key = StreamKeyFor("/media/next.mp3", 5000);
    streams.assign(1, TStreamState{});
    EXPECT_TRUE(model.FileGone());
    model.SetVolume(10);
    model.SetMuted(true);
    EXPECT_EQ(streams[0], TStreamState{});
    model.Close();
    EXPECT_EQ(Stored(old), "VOLUME_2=40 MUTE_2=1");
    EXPECT_EQ(Stored(key), "");
}

TEST_F(StreamsModelTest, ACountBeyondTheRecordsIsHeldToThem) {
    TStreamsModel model(ProcessSettingsContext(), streams, 7, key, {});
    EXPECT_EQ(model.Count(), 2);
    model.Select(1);
    model.SetVolume(30); // no window to ask: nothing breaks
    EXPECT_EQ(streams[1].Volume, 30);
    std::vector<TStreamState> none;
    TStreamsModel empty(ProcessSettingsContext(), none, 1, key, {});
    EXPECT_EQ(empty.Count(), 0);
    empty.SetVolume(30);
    empty.Close();
}

// A translation of the label is text, not a format: "%" signs in it are shown as they are.
TEST_F(StreamsModelTest, TheLabelTakesATranslationAsText) {
    dir.write("plugins/quorvista/Quorvista.lng", "[Test]\n1009=Level %s%n%d\n1005=Spur\n");
    LanguageName = "Test";
    TStreamsModel model = Model();
    EXPECT_EQ(model.VolumeText(), "Level %s%n%d 100 %");
    EXPECT_EQ(model.StreamNames()[1], "Spur 2");
}

} // namespace
} // namespace qv
