// The MPRIS service on a session bus of the test's own, over a fake bridge: what other
// processes read, what their calls do (the command codes that reach the window), what is
// refused, the signals they receive, the name a second player takes, and a process without a
// bus.
#include <gtest/gtest.h>

#include <QDBusError>
#include <QDBusObjectPath>
#include <QUrl>
#include <cmath>
#include <memory>

#include "DbusDaemon.h"
#include "MprisBusClient.h"
#include "TestSupport.h"
#include "windows/main/CommandCodes.h"
#include "windows/main/MprisService.h"

namespace qv {
namespace {

using namespace qv::test;

// Registering the Qt environment at static initialisation makes it run before any test here. gtest
// owns the object from then on.
const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// A player whose state the test sets. The volume command (400) moves the volume as the window
// does, held within 0..100.
class FakeBridge : public MprisBridge {
public:
    // One ExecCommand call as the window would receive it. The defaulted equality lets tests
    // compare a whole vector of calls at once.
    struct TCall {
        std::int32_t code, param;
        std::string file;
        bool operator==(const TCall&) const = default;
    };

    // Every call is recorded before anything is decided, so a refused call (accept false) still
    // shows up. The volume command is relative: at 80, a param of +50 gives 100, not 130.
    bool ExecCommand(std::int32_t code, std::int32_t param, const std::string& fileName) override {
        calls.push_back({code, param, fileName});
        if (code == cmVolume) volume = std::clamp(volume + param, 0, 100);
        return accept;
    }
    TMprisStatus Status() const override { return status; }
    TMprisTrack Track() const override { return track; }
    std::int64_t PositionMs() const override { return position; }
    // Seeking moves the position and emits seeked. The Seeked signal that the seek test waits for
    // comes from this emission.
    bool SeekTo(std::int64_t ms) override {
        seeks.push_back(ms);
        position = ms;
        emit seeked();
        return true;
    }
    int Volume() const override { return volume; }
    int EntryCount() const override { return entries; }
    // Raise is only counted and never recorded as a command, so a test can tell it apart from the
    // command calls.
    void Raise() override { ++raised; }

    std::vector<TCall> calls;
    std::vector<std::int64_t> seeks;
    // The value ExecCommand returns. Setting it false makes OpenUri report Failed.
    bool accept = true;
    TMprisStatus status = TMprisStatus::Stopped;
    TMprisTrack track;
    std::int64_t position = 0;
    int volume = 80;
    int entries = 0;
    int raised = 0;
};

// Serial 7 shows up as the track id /org/quorvista/track/7. 10000 ms reads back as 10000000 µs.
// The space in the name becomes %20 in the URL.
TMprisTrack SongTrack() {
    TMprisTrack t;
    t.Serial = 7;
    t.FileName = "/music/a b.mp3";
    t.Title = "Song";
    t.Artist = "Band";
    t.Album = "Record";
    t.LengthMs = 10000;
    return t;
}

class MprisServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A private dbus-daemon per test keeps the session bus of the desktop out of it. The two
        // connections get different names so that service and client are separate peers on the
        // bus, and calls really go over the wire. The client is made last because it needs the
        // name the service took.
        address = daemon.Start();
        ASSERT_FALSE(address.empty()) << "dbus-daemon did not start";
        serviceBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromStdString(address), QStringLiteral("mpris-service")));
        clientBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromStdString(address), QStringLiteral("mpris-client")));
        ASSERT_TRUE(serviceBus->isConnected());
        ASSERT_TRUE(clientBus->isConnected());
        bridge = new FakeBridge;
        service = std::make_unique<MprisService>(bridge, *serviceBus);
        ASSERT_TRUE(service->Active());
        client = std::make_unique<TBusClient>(*clientBus, service->ServiceName());
    }
    // The service goes before the connection it is on. Disconnecting by name matters because
    // connectToBus with a name that is still registered hands back the old connection instead of
    // one to the next test's daemon.
    void TearDown() override {
        service.reset();
        client.reset();
        serviceBus.reset();
        clientBus.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("mpris-service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("mpris-client"));
    }

    TDbusDaemon daemon;
    std::string address;
    std::unique_ptr<QDBusConnection> serviceBus, clientBus;
    FakeBridge* bridge = nullptr; // owned by the service
    std::unique_ptr<MprisService> service;
    std::unique_ptr<TBusClient> client;
};

// Bus times are in microseconds and the volume is a fraction. A position of 4321 ms reads 4321000
// and a volume of 37 reads 0.37.
TEST_F(MprisServiceTest, ThePropertiesReadBackAsThePlayerStands) {
    EXPECT_EQ(service->ServiceName(), "org.mpris.MediaPlayer2.quorvista");
    bridge->status = TMprisStatus::Paused;
    bridge->track = SongTrack();
    bridge->position = 4321;
    bridge->volume = 37;
    bridge->entries = 3;

    const QVariantMap player = client->GetAll(kPlayerIface);
    EXPECT_EQ(player.value("PlaybackStatus").toString(), "Paused");
    EXPECT_EQ(player.value("Position").toLongLong(), 4321000);
    EXPECT_DOUBLE_EQ(player.value("Volume").toDouble(), 0.37);
    EXPECT_DOUBLE_EQ(player.value("Rate").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(player.value("MinimumRate").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(player.value("MaximumRate").toDouble(), 1.0);
    // These are checked with a track shown and three entries in the list.
    for (const char* key : {"CanGoNext", "CanGoPrevious", "CanPlay", "CanPause", "CanSeek", "CanControl"})
        EXPECT_TRUE(player.value(key).toBool()) << key;
    // These optional properties are left out, not given a default value.
    EXPECT_FALSE(player.contains("LoopStatus"));
    EXPECT_FALSE(player.contains("Shuffle"));

    const QVariantMap meta = AsMap(player.value("Metadata"));
    EXPECT_EQ(meta.value("mpris:trackid").value<QDBusObjectPath>().path(), "/org/quorvista/track/7");
    EXPECT_EQ(meta.value("xesam:url").toString(), "file:///music/a%20b.mp3");
    EXPECT_EQ(meta.value("xesam:title").toString(), "Song");
    EXPECT_EQ(meta.value("xesam:artist").toStringList(), QStringList{"Band"});
    EXPECT_EQ(meta.value("xesam:album").toString(), "Record");
    EXPECT_EQ(meta.value("mpris:length").toLongLong(), 10000000);

    const QVariantMap root = client->GetAll(kRootIface);
    EXPECT_EQ(root.value("Identity").toString(), "Quorvista");
    EXPECT_EQ(root.value("DesktopEntry").toString(), "quorvista");
    EXPECT_TRUE(root.value("CanQuit").toBool());
    EXPECT_TRUE(root.value("CanRaise").toBool());
    EXPECT_FALSE(root.value("HasTrackList").toBool());
    EXPECT_FALSE(root.value("Fullscreen").toBool());
    EXPECT_FALSE(root.value("CanSetFullscreen").toBool());
    EXPECT_EQ(root.value("SupportedUriSchemes").toStringList(), QStringList{"file"});
    EXPECT_TRUE(root.value("SupportedMimeTypes").toStringList().contains("audio/mpeg"));

    // Nothing open, an empty list.
    bridge->status = TMprisStatus::Stopped;
    // An empty track gives serial 0 and no file.
    bridge->track = {};
    bridge->entries = 0;
    const QVariantMap idle = client->GetAll(kPlayerIface);
    EXPECT_EQ(idle.value("PlaybackStatus").toString(), "Stopped");
    EXPECT_EQ(idle.value("Position").toLongLong(), 0);
    const QVariantMap none = AsMap(idle.value("Metadata"));
    // With nothing open, the metadata holds only the track id, and it is the NoTrack path.
    EXPECT_EQ(none.keys(), QStringList{"mpris:trackid"});
    EXPECT_EQ(none.value("mpris:trackid").value<QDBusObjectPath>().path(),
              "/org/mpris/MediaPlayer2/TrackList/NoTrack");
    // Every capability falls to false except CanControl, which stays true.
    for (const char* key : {"CanGoNext", "CanGoPrevious", "CanPlay", "CanPause", "CanSeek"})
        EXPECT_FALSE(idle.value(key).toBool()) << key;
    EXPECT_TRUE(idle.value("CanControl").toBool());
}

// Desktop shells call by these exact types; a property of the wrong type is not read at all.
TEST_F(MprisServiceTest, TheInterfacesHaveTheTypesClientsExpect) {
    const QDBusMessage reply =
        client->Call(QStringLiteral("org.freedesktop.DBus.Introspectable"), "Introspect");
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    const QString xml = reply.arguments().value(0).toString();
    const char* expected[] = {
        R"(<property name="PlaybackStatus" type="s" access="read")",
        R"(<property name="Rate" type="d" access="readwrite")",
        R"(<property name="Metadata" type="a{sv}" access="read")",
        R"(<property name="Volume" type="d" access="readwrite")",
        R"(<property name="Position" type="x" access="read")",
        R"(<property name="CanControl" type="b" access="read")",
        R"(<property name="Fullscreen" type="b" access="readwrite")",
        R"(<property name="SupportedMimeTypes" type="as" access="read")",
        R"(<method name="Seek">
      <arg name="Offset" type="x" direction="in"/>
    </method>)",
        R"(<method name="SetPosition">
      <arg name="TrackId" type="o" direction="in"/>
      <arg name="Position" type="x" direction="in"/>
    </method>)",
        R"(<method name="OpenUri">
      <arg name="Uri" type="s" direction="in"/>
    </method>)",
        R"(<signal name="Seeked">
      <arg name="Position" type="x" direction="out"/>
    </signal>)",
    };
    // The match is on the exact text, so the raw strings keep the indentation of the introspection
    // XML.
    for (const char* part : expected)
        EXPECT_TRUE(xml.contains(QLatin1String(part))) << part << "\n" << xml.toStdString();
}

TEST_F(MprisServiceTest, MethodsReachTheirCommands) {
    struct Case {
        const QString& iface;
        const char* method;
        std::int32_t code;
    };
    const Case cases[] = {
        {kPlayerIface, "Play", cmPlay},
        {kPlayerIface, "Pause", cmPause},
        {kPlayerIface, "PlayPause", cmPlayPause},
        {kPlayerIface, "Stop", cmStop},
        {kPlayerIface, "Next", cmNext},
        {kPlayerIface, "Previous", cmPrev},
        {kRootIface, "Quit", cmExit},
    };
    // Clearing the calls before each case makes the check read: exactly one command, with param 0
    // and no file.
    for (const Case& c : cases) {
        bridge->calls.clear();
        const QDBusMessage reply = client->Call(c.iface, QLatin1String(c.method));
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << c.method << " " << reply.errorMessage().toStdString();
        ASSERT_EQ(bridge->calls.size(), 1u) << c.method;
        EXPECT_EQ(bridge->calls[0], (FakeBridge::TCall{c.code, 0, {}})) << c.method;
    }
    bridge->calls.clear();
    // Raise reaches the bridge's Raise, not a command code.
    EXPECT_EQ(client->Call(kRootIface, "Raise").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(bridge->raised, 1);
    EXPECT_TRUE(bridge->calls.empty());

    // A rate of 0 pauses; any other rate, and full screen (not offered), change nothing.
    EXPECT_EQ(client->Set(kPlayerIface, "Rate", 2.0).type(), QDBusMessage::ReplyMessage);
    // Both writes still get a normal reply, so the caller sees success even though nothing is
    // done.
    EXPECT_EQ(client->Set(kRootIface, "Fullscreen", true).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(bridge->calls.empty());
    // Only a rate of 0 turns into a command, and the rate still reads back as 1.0.
    client->Set(kPlayerIface, "Rate", 0.0);
    EXPECT_EQ(bridge->calls, (std::vector<FakeBridge::TCall>{{cmPause, 0, {}}}));
    EXPECT_DOUBLE_EQ(client->Get(kPlayerIface, "Rate").toDouble(), 1.0);
}

// Seek offsets are in microseconds. From 3000 ms, +2000000 µs asks SeekTo(5000), and Seeked then
// carries 5000000.
TEST_F(MprisServiceTest, SeeksMoveWithinTheShownTrackOnly) {
    bridge->track = SongTrack();
    bridge->position = 3000;
    TSignalRecorder recorder;
    // The recorder listens before the seek, so the Seeked signal cannot pass unseen.
    ASSERT_TRUE(recorder.Listen(*clientBus, client->Service()));

    client->Call(kPlayerIface, "Seek", {qlonglong(2000000)});
    EXPECT_EQ(bridge->seeks, std::vector<std::int64_t>{5000});
    ASSERT_TRUE(WaitUntil([&] { return !recorder.seeks.empty(); }, 10000));
    EXPECT_EQ(recorder.seeks.back(), 5000000);

    // A position for the track before is stale: the player has moved on.
    const QDBusObjectPath stale(QStringLiteral("/org/quorvista/track/6"));
    // Track 6 is not the track shown (7), so no seek is made.
    client->Call(kPlayerIface, "SetPosition", {QVariant::fromValue(stale), qlonglong(1000000)});
    EXPECT_EQ(bridge->seeks.size(), 1u);
    const QDBusObjectPath current(QStringLiteral("/org/quorvista/track/7"));
    // Both positions fall outside 0..10000000 µs of the track and are ignored.
    client->Call(kPlayerIface, "SetPosition", {QVariant::fromValue(current), qlonglong(-5)});
    client->Call(kPlayerIface, "SetPosition", {QVariant::fromValue(current), qlonglong(10000001)});
    EXPECT_EQ(bridge->seeks.size(), 1u);
    // 1500000 µs is 1500 ms.
    client->Call(kPlayerIface, "SetPosition", {QVariant::fromValue(current), qlonglong(1500000)});
    EXPECT_EQ(bridge->seeks, (std::vector<std::int64_t>{5000, 1500}));

    // Past the end: the next entry.
    bridge->calls.clear();
    // 60000000 µs = 60000 ms, added to 1500 ms, lies past the 10000 ms length. The result is
    // cmNext instead of a seek.
    client->Call(kPlayerIface, "Seek", {qlonglong(60000000)});
    EXPECT_EQ(bridge->calls, (std::vector<FakeBridge::TCall>{{cmNext, 0, {}}}));
    EXPECT_EQ(bridge->seeks.size(), 2u);
}

TEST_F(MprisServiceTest, OpenUriTakesExistingLocalFilesOnly) {
    TempDir dir;
    // The space and the % in the name force percent-encoding. Slashes are kept as they are, so the
    // URI keeps its path form.
    const std::string song = dir.write("a song%.mp3");
    const std::string list = dir.write("list.m3u", "/x.mp3\n");
    const QString songUri = QStringLiteral("file://") +
                            QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(song), "/"));

    struct Case {
        QString uri;
        QString error; // empty: accepted
    };
    // In order, the refused cases are: another scheme, a missing file, a folder, a host other than
    // the local one, and an encoded NUL byte after the real name. All of them are rejected with
    // InvalidArgs before any command is sent.
    const Case cases[] = {
        {QStringLiteral("http://example.org/a.mp3"), QDBusError::errorString(QDBusError::InvalidArgs)},
        {QStringLiteral("file:///no/such/file.mp3"), QDBusError::errorString(QDBusError::InvalidArgs)},
        {QString::fromStdString("file://" + dir.path()),
         QDBusError::errorString(QDBusError::InvalidArgs)}, // a folder
        {QStringLiteral("file://elsewhere") + QString::fromStdString(song),
         QDBusError::errorString(QDBusError::InvalidArgs)},
        {songUri + QStringLiteral("%00.txt"), QDBusError::errorString(QDBusError::InvalidArgs)},
        {songUri, {}},
    };
    for (const Case& c : cases) {
        bridge->calls.clear();
        const QDBusMessage reply = client->Call(kPlayerIface, "OpenUri", {c.uri});
        if (c.error.isEmpty()) {
            EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << c.uri.toStdString();
            // The accepted URI reaches the player as the decoded path.
            EXPECT_EQ(bridge->calls, (std::vector<FakeBridge::TCall>{{cmPlayFile, 0, song}}));
        } else {
            EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << c.uri.toStdString();
            EXPECT_EQ(reply.errorName(), c.error) << c.uri.toStdString();
            EXPECT_TRUE(bridge->calls.empty()) << c.uri.toStdString();
        }
    }

    // A playlist is loaded; a file the player does not take is reported as not opened.
    bridge->calls.clear();
    // A .m3u file gets the load-playlist command instead of play-file.
    client->Call(kPlayerIface, "OpenUri", {QString::fromStdString("file://" + list)});
    EXPECT_EQ(bridge->calls, (std::vector<FakeBridge::TCall>{{cmLoadPlaylist, 0, list}}));
    // The player now refuses, and the refusal comes back to the caller as Failed.
    bridge->accept = false;
    const QDBusMessage refused = client->Call(kPlayerIface, "OpenUri", {songUri});
    EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(refused.errorName(), QDBusError::errorString(QDBusError::Failed));
}

TEST_F(MprisServiceTest, VolumeRoundTripsAndIsHeldInRange) {
    struct Case {
        double set;
        int volume; // the player's, afterwards
    };
    // Traced from 80: 0.37 gives 37, and 1.7 and -0.3 are clamped. The NaN case starts from 0, so
    // it shows only that NaN does not raise the volume. 0.999 reads as 100, so the value is
    // rounded, not truncated.
    const Case cases[] = {{0.37, 37}, {1.0, 100}, {0.0, 0}, {1.7, 100},
                          {0.5, 50},  {-0.3, 0},  {NAN, 0}, {0.999, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(client->Set(kPlayerIface, "Volume", c.set).type(), QDBusMessage::ReplyMessage) << c.set;
        EXPECT_EQ(bridge->volume, c.volume) << c.set;
        EXPECT_DOUBLE_EQ(client->Get(kPlayerIface, "Volume").toDouble(), c.volume / 100.0) << c.set;
    }
    // Only the volume command moved it, by the difference.
    for (const FakeBridge::TCall& call : bridge->calls)
        EXPECT_EQ(call.code, cmVolume);
    bridge->calls.clear();
    // The volume is already 100 after the loop, so this sends nothing. The single recorded call is
    // the 100 to 25 step of -75.
    client->Set(kPlayerIface, "Volume", 1.0);
    client->Set(kPlayerIface, "Volume", 0.25);
    EXPECT_EQ(bridge->calls, (std::vector<FakeBridge::TCall>{{cmVolume, -75, {}}}));
    // The wrong type is refused by the bus layer.
    EXPECT_EQ(client->Set(kPlayerIface, "Volume", QStringLiteral("loud")).type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(bridge->volume, 25);
}

// PropertiesChanged is checked for the player interface after bridge changes.
TEST_F(MprisServiceTest, PropertiesChangedCarriesRealChangesOnly) {
    TSignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen(*clientBus, client->Service()));
    client->Call(kPropsIface, "GetAll", {kPlayerIface}); // the match rules are in place

    bridge->status = TMprisStatus::Playing;
    bridge->track = SongTrack();
    bridge->entries = 2;
    emit bridge->changed();
    emit bridge->changed(); // a burst gives one signal
    ASSERT_TRUE(WaitUntil([&] { return !recorder.changes.empty(); }, 10000));
    // Waiting on after the first signal gives a second one time to arrive, so the count of one
    // proves the burst was merged.
    RunEvents(200);
    ASSERT_EQ(recorder.changes.size(), 1u);
    const auto& first = recorder.changes[0];
    EXPECT_EQ(first.iface, kPlayerIface);
    EXPECT_EQ(first.changed.value("PlaybackStatus").toString(), "Playing");
    EXPECT_EQ(AsMap(first.changed.value("Metadata")).value("xesam:title").toString(), "Song");
    EXPECT_TRUE(first.changed.value("CanGoNext").toBool());
    EXPECT_TRUE(first.changed.value("CanSeek").toBool());
    EXPECT_FALSE(first.changed.contains("Volume"));   // unchanged
    EXPECT_FALSE(first.changed.contains("Position")); // never sent

    // Nothing changed: nothing is sent; the position alone is not a change.
    bridge->position = 2500;
    emit bridge->changed();
    RunEvents(300);
    EXPECT_EQ(recorder.changes.size(), 1u);

    bridge->volume = 55;
    bridge->status = TMprisStatus::Paused;
    emit bridge->changed();
    ASSERT_TRUE(WaitUntil([&] { return recorder.changes.size() == 2; }, 10000));
    // The changed map has its keys in sorted order. It holds just the two values that differ from
    // the last signal.
    EXPECT_EQ(recorder.changes[1].changed.keys(), (QStringList{"PlaybackStatus", "Volume"}));
    EXPECT_DOUBLE_EQ(recorder.LastPlayer("Volume").toDouble(), 0.55);
}

// The name a second player takes while the first still holds the plain name.
TEST_F(MprisServiceTest, ASecondPlayerTakesItsOwnNameAndTheFirstGivesItsNameBack) {
    QDBusConnection secondBus =
        QDBusConnection::connectToBus(QString::fromStdString(address), QStringLiteral("mpris-second"));
    auto* secondBridge = new FakeBridge;
    auto second = std::make_unique<MprisService>(secondBridge, secondBus);
    ASSERT_TRUE(second->Active());
    // Both services live in this process, so the suffix is this test's own pid.
    EXPECT_EQ(second->ServiceName(),
              QStringLiteral("org.mpris.MediaPlayer2.quorvista.instance") + QString::number(::getpid()));
    // Each name reaches its own player.
    TBusClient secondClient(*clientBus, second->ServiceName());
    secondClient.Call(kPlayerIface, "Play");
    EXPECT_EQ(secondBridge->calls.size(), 1u);
    EXPECT_TRUE(bridge->calls.empty());

    // The first player goes: its name is free for the next one.
    service.reset();
    QDBusConnection thirdBus =
        QDBusConnection::connectToBus(QString::fromStdString(address), QStringLiteral("mpris-third"));
    auto third = std::make_unique<MprisService>(new FakeBridge, thirdBus);
    EXPECT_EQ(third->ServiceName(), "org.mpris.MediaPlayer2.quorvista");

    // The services go before their connections are dropped by name.
    third.reset();
    second.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("mpris-second"));
    QDBusConnection::disconnectFromBus(QStringLiteral("mpris-third"));
}

// Without a bus the player starts as always: no service, and not a word on the console.
TEST(MprisNoBus, TheServiceStaysQuietlyInactive) {
    // The handler has to be a captureless lambda to convert to QtMessageHandler, so the messages
    // go to a static.
    static std::vector<std::string> messages;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            messages.push_back(text.toStdString());
        });
    TempDir dir;
    // A socket path in an empty temporary folder, so nothing listens there.
    const std::string nowhere = "unix:path=" + dir.file("no-bus-here");
    {
        QDBusConnection none =
            QDBusConnection::connectToBus(QString::fromStdString(nowhere), QStringLiteral("none"));
        // A connection that failed leaves the service inactive and without a name.
        MprisService service(new FakeBridge, none);
        EXPECT_FALSE(service.Active());
        EXPECT_TRUE(service.ServiceName().isEmpty());
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
    // The session bus of a desktop that has none.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(nowhere));
    {
        MprisService service(new FakeBridge);
        EXPECT_FALSE(service.Active());
    }
    qInstallMessageHandler(previous);
    // gtest evaluates the streamed text only when the check fails, so front() is reached only when
    // messages is not empty.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

} // namespace
} // namespace qv
