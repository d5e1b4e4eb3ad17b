// MPRIS over the real window logic: the engine on a null sink that keeps real time, the
// playback control, the file commands and the dispatcher, driven from another process by
// playerctl on a session bus of the test's own. What a desktop's media keys and applets do.
#include <gtest/gtest.h>

#include <QUrl>
#include <memory>

#include "DbusDaemon.h"
#include "MprisBusClient.h"
#include "NullSinkEngine.h"
#include "TestSupport.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "windows/main/CommandDispatcher.h"
#include "windows/main/FileCommands.h"
#include "windows/main/MediaEngineAdapter.h"
#include "windows/main/MprisService.h"
#include "windows/main/MprisWindowBridge.h"
#include "windows/main/PlaybackControl.h"

namespace qv {
namespace {

using namespace qv::test;

// Registers the Qt environment with gtest during static initialisation, before any test runs; the
// pointer is kept only so that the call is made.
const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Bounds each wait on the player, the bus or a tool to 60 s.
constexpr int kDeadlineMs = 60000;

// 6 s of a tone with its title, artist and album in the Vorbis comments.
std::string TaggedOgg() {
    // 60 buffers of 4410 samples at 44100 Hz make 264600 samples, that is 6 s, which the metadata
    // check reads back as mpris:length; taginject supplies the title, artist and album it
    // compares.
    return MakeWithGst(
        "mpris-tagged.ogg",
        "audiotestsrc freq=440 samplesperbuffer=4410 num-buffers=60 ! "
        "audio/x-raw,rate=44100,channels=2 ! audioconvert ! "
        "taginject tags=\"title=Tone,artist=Maker,album=Tests\" ! vorbisenc ! oggmux ! filesink OUT");
}

class MprisEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test drives the player through playerctl, so without it the test is skipped rather
        // than failed.
        if (!HaveProgram("playerctl")) GTEST_SKIP() << "playerctl is not installed (scripts/deps/mpris.txt)";
        address = daemon.Start();
        // An empty address means the private daemon did not start, and nothing else is set up.
        ASSERT_FALSE(address.empty()) << "dbus-daemon did not start";
        // Starts from default settings, so a volume set by an earlier test cannot leak in.
        ProcessSettings = TProcessSettings{};
        // Wires the window's logic without a window: playback control over the adapter, file
        // commands over the control, and the dispatcher over both.
        adapter = NullSinkEngine();
        control = std::make_unique<PlaybackControl>(state, list, ProcessSettingsContext());
        control->SetEngine(adapter.get());
        files = std::make_unique<FileCommands>(state, list, *control, ProcessSettingsContext());
        TConcerns concerns;
        concerns.Playback = control.get();
        concerns.Files = files.get();
        dispatcher = std::make_unique<CommandDispatcher>(state, concerns);

        // Two connections to the same private bus under separate names, so the client's calls and
        // signals travel apart from the service's.
        serviceBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromStdString(address), QStringLiteral("mpris-service")));
        clientBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromStdString(address), QStringLiteral("mpris-client")));
        service = std::make_unique<MprisService>(
            new MprisWindowBridge(*dispatcher, *control, state, list, ProcessSettingsContext()), *serviceBus);
        // Active means the service is up on the bus; without it, no call below could reach the
        // player.
        ASSERT_TRUE(service->Active());
        // Subscribes to PropertiesChanged and Seeked from the service's own name.
        ASSERT_TRUE(recorder.Listen(*clientBus, service->ServiceName()));
    }
    // The service goes before its bus connection, and both named connections are dropped from Qt's
    // registry so the next SetUp can reuse the names. The control is shut down before the
    // dispatcher and file commands that refer to it, and the adapter, which the control points to,
    // goes last.
    void TearDown() override {
        service.reset();
        serviceBus.reset();
        clientBus.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("mpris-service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("mpris-client"));
        if (control) control->Shutdown();
        dispatcher.reset();
        files.reset();
        control.reset();
        adapter.reset();
        ProcessSettings = TProcessSettings{};
    }

    TToolRun Ctl(const QStringList& args) {
        // The -p option aims playerctl at this player, so any other player on the bus is ignored.
        return RunTool(address, QStringLiteral("playerctl"), QStringList{"-p", "quorvista"} + args);
    }
    std::string Status() { return Ctl({"status"}).out; }
    // playerctl prints seconds as text; output that does not parse reads as 0.
    double PositionSeconds() { return QString::fromStdString(Ctl({"position"}).out).toDouble(); }

    TDbusDaemon daemon;
    std::string address;
    TPlayerState state;
    TVXList list;
    std::unique_ptr<MediaEngineAdapter> adapter;
    std::unique_ptr<PlaybackControl> control;
    std::unique_ptr<FileCommands> files;
    std::unique_ptr<CommandDispatcher> dispatcher;
    std::unique_ptr<QDBusConnection> serviceBus, clientBus;
    std::unique_ptr<MprisService> service;
    TSignalRecorder recorder;
};

TEST_F(MprisEngineTest, PlayerctlOpensSeesSeeksPausesAndSetsTheVolume) {
    const std::string song = TaggedOgg();
    // Before any file is opened, the player reports Stopped.
    EXPECT_EQ(Status(), "Stopped");

    // OpenUri with a file URL: an exit code of 0 means the service took it, after which the file
    // is the current one and the list's only entry.
    const TToolRun open = Ctl({"open", QUrl::fromLocalFile(QString::fromStdString(song)).toString()});
    ASSERT_EQ(open.exitCode, 0) << open.err;
    EXPECT_EQ(state.CurrentFile, song);
    EXPECT_EQ(list.Count(), 1);
    ASSERT_TRUE(WaitUntil([&] { return Status() == "Playing"; }, kDeadlineMs));

    const TToolRun meta =
        Ctl({"metadata", "--format", "{{xesam:title}}|{{artist}}|{{album}}|{{mpris:length}}|{{xesam:url}}"});
    const QStringList fields = QString::fromStdString(meta.out).split('|');
    ASSERT_EQ(fields.size(), 5) << meta.out << meta.err;
    EXPECT_EQ(fields[0], "Tone");
    EXPECT_EQ(fields[1], "Maker");
    EXPECT_EQ(fields[2], "Tests");
    // mpris:length is in microseconds: the 6 s file gives 6000000, within 100 ms.
    EXPECT_NEAR(fields[3].toLongLong(), 6000000, 100000);
    EXPECT_EQ(QUrl(fields[4]).toLocalFile().toStdString(), song);

    // The position runs on.
    const double first = PositionSeconds();
    // Polls until the reported position has advanced by more than 0.3 s from the first reading.
    ASSERT_TRUE(WaitUntil([&] { return PositionSeconds() > first + 0.3; }, kDeadlineMs));

    // An absolute position (SetPosition with the track id), reported with Seeked.
    recorder.seeks.clear();
    // Position 4 becomes 4 s; the engine reports milliseconds (at least 3900) and Seeked reports
    // microseconds (3.9 to 4.5 s).
    ASSERT_EQ(Ctl({"position", "4"}).exitCode, 0);
    EXPECT_GE(adapter->Position(state.Slot), 3900);
    ASSERT_TRUE(WaitUntil([&] { return !recorder.seeks.empty(); }, kDeadlineMs));
    EXPECT_GE(recorder.seeks.back(), 3900000);
    EXPECT_LE(recorder.seeks.back(), 4500000);
    // And back by a relative seek.
    ASSERT_EQ(Ctl({"position", "3-"}).exitCode, 0);
    // "3-" moves back 3 s from about 4 s, so the engine lands below 2500 ms.
    EXPECT_LT(adapter->Position(state.Slot), 2500);

    ASSERT_EQ(Ctl({"pause"}).exitCode, 0);
    // The status reads Paused at once, while the PropertiesChanged signal may arrive later, hence
    // the wait.
    EXPECT_EQ(Status(), "Paused");
    ASSERT_TRUE(
        WaitUntil([&] { return recorder.LastPlayer("PlaybackStatus").toString() == "Paused"; }, kDeadlineMs));

    ASSERT_EQ(Ctl({"volume", "0.3"}).exitCode, 0);
    // 0.3 on the 0 to 1 scale is stored as 30 on the player's 0 to 100 scale, and reads back as
    // 0.300000.
    EXPECT_EQ(ProcessSettings.Volume, 30);
    EXPECT_EQ(Ctl({"volume"}).out, "0.300000");

    // A file that is not there is refused and changes nothing.
    const TToolRun missing = Ctl({"open", "file:///no/such/file.ogg"});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_EQ(state.CurrentFile, song);

    ASSERT_EQ(Ctl({"stop"}).exitCode, 0);
    EXPECT_EQ(Status(), "Stopped");
}

TEST_F(MprisEngineTest, TheEndOfTheListLeavesNoTrack) {
    // leStop makes the end of the list stop playback instead of moving on.
    state.ListEndAction = leStop;
    const std::string shortFile = ShortWavFile();
    // Playback starts through the dispatcher, not over the bus, as the window's own command would
    // start it.
    ASSERT_TRUE(dispatcher->ExecCommand(cmPlayFile, 0, shortFile));
    ASSERT_TRUE(WaitUntil([&] { return Status() == "Playing"; }, kDeadlineMs));
    const std::string trackId = Ctl({"metadata", "mpris:trackid"}).out; // playerctl quotes object paths
    EXPECT_TRUE(QString::fromStdString(trackId).startsWith("'/org/quorvista/track/")) << trackId;
    // The one entry ends: both slots close, nothing plays.
    ASSERT_TRUE(WaitUntil([&] { return !adapter->IsOpened(0) && !adapter->IsOpened(1); }, kDeadlineMs));
    ASSERT_TRUE(WaitUntil([&] { return Status() == "Stopped"; }, kDeadlineMs));
    // With nothing open, the last Metadata signal carries the no-track id.
    const QVariantMap last = AsMap(recorder.LastPlayer("Metadata"));
    EXPECT_EQ(last.value("mpris:trackid").value<QDBusObjectPath>().path(), kMprisNoTrack);

    // Play starts the list again: a new track id.
    ASSERT_EQ(Ctl({"play"}).exitCode, 0);
    // Play after the end reopens the list in the current slot, and the new track gets a different
    // id from the first.
    ASSERT_TRUE(WaitUntil([&] { return adapter->IsOpened(state.Slot); }, kDeadlineMs));
    const std::string again = Ctl({"metadata", "mpris:trackid"}).out;
    EXPECT_NE(again, trackId);
}

} // namespace
} // namespace qv
