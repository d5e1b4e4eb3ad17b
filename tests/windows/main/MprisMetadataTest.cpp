// The values the MPRIS service speaks, without a bus: file URIs both ways (the names of other
// processes' requests), the seek rules at the ends of a file and of 64-bit numbers, the volume
// scale, the metadata map and the media types of the extension table.
#include <gtest/gtest.h>

#include <QDBusObjectPath>
#include <cmath>
#include <limits>

#include "core/MediaExtensions.h"
#include "windows/main/MprisMetadata.h"

namespace qv {
namespace {

// The int64 extremes check that the seek arithmetic neither overflows nor wraps.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Names with reserved URI characters, a percent sign, non-UTF-8 bytes and a newline must come back
// byte for byte after FileUriOf and FileNameOfUri.
TEST(MprisUri, LocalNamesSurviveTheRoundTrip) {
    const std::string names[] = {
        "/music/plain.mp3",
        "/music/with space/and%percent.ogg",
        "/music/what?#hash;semi=eq&amp.wav",
        "/music/Sch\xC3\xB6n.mp3",     // UTF-8
        "/music/latin1-\xE9t\xE9.mp3", // not UTF-8
        "/music/line\nbreak.mp3",
    };
    for (const std::string& name : names) {
        const QByteArray uri = FileUriOf(name).toUtf8();
        EXPECT_TRUE(uri.startsWith("file:///")) << uri.constData();
        EXPECT_EQ(FileNameOfUri(std::string_view(uri.constData(), uri.size())), name) << uri.constData();
    }
}

// Accepted: any case of the scheme, an empty or localhost host, the one-slash form, decoded
// escapes (with %2F giving a slash) and a raw space. Refused: other schemes or hosts, relative or
// empty forms, queries, fragments, bad or cut-off escapes, %00 and raw control characters.
TEST(MprisUri, AcceptedFormsAndRefusals) {
    struct Case {
        const char* uri;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"file:///a/b.mp3", "/a/b.mp3"},
        {"FILE:///a/b.mp3", "/a/b.mp3"},
        {"file://localhost/a/b.mp3", "/a/b.mp3"},
        {"file://LocalHost/a/b.mp3", "/a/b.mp3"},
        {"file:/a/b.mp3", "/a/b.mp3"},
        {"file:///a/b%20c%2Fd.mp3", "/a/b c/d.mp3"},
        {"file:///a/b c.mp3", "/a/b c.mp3"}, // a lenient sender's space
        {"http://example.org/a.mp3", std::nullopt},
        {"https:///a.mp3", std::nullopt},
        {"smb://server/share/a.mp3", std::nullopt},
        {"file://server/share/a.mp3", std::nullopt}, // another host
        {"file:a.mp3", std::nullopt},                // relative
        {"file://", std::nullopt},
        {"/a/b.mp3", std::nullopt}, // no scheme
        {"", std::nullopt},
        {"file:///a/b.mp3?x=1", std::nullopt},
        {"file:///a/b.mp3#frag", std::nullopt},
        {"file:///a/b%00.mp3", std::nullopt}, // would cut the name short
        {"file:///a/b%2", std::nullopt},
        {"file:///a/b%zz.mp3", std::nullopt},
        {"file:///a/b%", std::nullopt},
        {"file:///a/b\n.mp3", std::nullopt}, // a raw control character
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNameOfUri(c.uri), c.name) << c.uri;
}

TEST(MprisUri, AnOverlongUriIsRefusedWithoutWork) {
    // A file URI with 100000 characters after the prefix is refused outright.
    const std::string uri = "file:///" + std::string(100000, 'a');
    EXPECT_EQ(FileNameOfUri(uri), std::nullopt);
}

// Positions are in milliseconds and offsets in microseconds: 4000 + 2000000 / 1000 gives 6000.
// Landing exactly on the 10000 ms end stays a seek, while one microsecond further moves to the
// next entry. A position below 0 counts as 0, and one past the end counts as the end, so kMax
// minus 1000 µs gives 9999.
TEST(MprisSeek, RelativeSeeksStayWithinTheFile) {
    TMprisTrack track;
    track.Serial = 3;
    track.LengthMs = 10000;
    struct Case {
        std::int64_t positionMs, offsetUs;
        TMprisSeek expected;
    };
    const Case cases[] = {
        {4000, 2000000, {TMprisSeek::To, 6000}},
        {4000, -2500000, {TMprisSeek::To, 1500}},
        {4000, -5000000, {TMprisSeek::To, 0}}, // before the start: the start
        {4000, 6000000, {TMprisSeek::To, 10000}},
        {4000, 6000001, {TMprisSeek::Next, 0}}, // past the end: the next entry
        {4000, kMax, {TMprisSeek::Next, 0}},    // no overflow
        {4000, kMin, {TMprisSeek::To, 0}},
        {-20, 0, {TMprisSeek::To, 0}},         // an engine position below 0
        {kMax, -1000, {TMprisSeek::To, 9999}}, // a position past the end is the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanSeek(track, c.positionMs, c.offsetUs), c.expected) << c.positionMs << " " << c.offsetUs;

    // A length of 0 is unknown, so a relative seek plans nothing; the same holds for a default
    // track.
    TMprisTrack unknownLength = track;
    unknownLength.LengthMs = 0;
    EXPECT_EQ(PlanSeek(unknownLength, 0, 1000000).Kind, TMprisSeek::None);
    EXPECT_EQ(PlanSeek(TMprisTrack{}, 0, 1000000).Kind, TMprisSeek::None);
}

// SetPosition must name the shown track's id, serial 12, and its position must lie within 0 to the
// length inclusive: 2500000 µs gives 2500 ms. Anything else yields a default TMprisSeek.
TEST(MprisSeek, SetPositionNeedsTheShownTrackAndAPositionInside) {
    TMprisTrack track;
    track.Serial = 12;
    track.LengthMs = 10000;
    const QString id = MprisTrackId(12);
    struct Case {
        QString id;
        std::int64_t positionUs;
        TMprisSeek expected;
    };
    const Case cases[] = {
        {id, 2500000, {TMprisSeek::To, 2500}},
        {id, 0, {TMprisSeek::To, 0}},
        {id, 10000000, {TMprisSeek::To, 10000}},
        {id, 10000001, {}}, // past the end
        {id, -1, {}},       // before the start
        {id, kMin, {}},
        {MprisTrackId(11), 2500000, {}}, // the track before: the request came too late
        {QString::fromLatin1(kMprisNoTrack), 2500000, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanSetPosition(track, c.id, c.positionUs), c.expected)
            << c.id.toStdString() << " " << c.positionUs;
    // With nothing open, even the no-track id at position 0 plans no seek.
    EXPECT_EQ(PlanSetPosition(TMprisTrack{}, QString::fromLatin1(kMprisNoTrack), 0).Kind, TMprisSeek::None);
}

// 0 to 1 maps to 0 to 100 rounded half up: 0.374 gives 37.4, so 37, and 0.375 gives 37.5, so 38.
// Values outside the range, infinities included, are clamped, and NaN yields no volume.
TEST(MprisVolume, HeldWithinTheScale) {
    EXPECT_EQ(PlayerVolumeOf(0.0), 0);
    EXPECT_EQ(PlayerVolumeOf(0.374), 37);
    EXPECT_EQ(PlayerVolumeOf(0.375), 38);
    EXPECT_EQ(PlayerVolumeOf(1.0), 100);
    EXPECT_EQ(PlayerVolumeOf(3.5), 100);
    EXPECT_EQ(PlayerVolumeOf(-0.2), 0);
    EXPECT_EQ(PlayerVolumeOf(INFINITY), 100);
    EXPECT_EQ(PlayerVolumeOf(-INFINITY), 0);
    EXPECT_EQ(PlayerVolumeOf(NAN), std::nullopt);
    // Each player volume from 0 to 100 survives the trip out to the bus scale and back unchanged.
    for (int v = 0; v <= 100; ++v)
        EXPECT_EQ(PlayerVolumeOf(MprisVolumeOf(v)), v);
}

TEST(MprisMetadata, AnOpenFileAndNothingOpen) {
    TMprisTrack track;
    track.Serial = 5;
    track.FileName = "/music/a b.mp3";
    // The length of 12 keeps the embedded NUL in the string; the tab and the NUL both come out as
    // spaces.
    track.Title = std::string("Tab\there\0nul", 12);
    track.Artist = "Band";
    track.Album = "Record";
    track.LengthMs = 61500;
    const QVariantMap map = MprisMetadataOf(track);
    EXPECT_EQ(map.value("mpris:trackid").value<QDBusObjectPath>().path(), "/org/quorvista/track/5");
    EXPECT_EQ(map.value("xesam:url").toString(), "file:///music/a%20b.mp3");
    EXPECT_EQ(map.value("xesam:title").toString(), "Tab here nul"); // no control characters on the bus
    EXPECT_EQ(map.value("xesam:artist").toStringList(), QStringList{"Band"});
    EXPECT_EQ(map.value("xesam:album").toString(), "Record");
    // 61500 ms is sent as 61500000 µs.
    EXPECT_EQ(map.value("mpris:length").toLongLong(), 61500000);

    // An empty artist or album, or a zero length, leaves its key out instead of sending an empty
    // value.
    TMprisTrack bare = track;
    bare.Artist.clear();
    bare.Album.clear();
    bare.LengthMs = 0;
    const QVariantMap bareMap = MprisMetadataOf(bare);
    EXPECT_FALSE(bareMap.contains("xesam:artist"));
    EXPECT_FALSE(bareMap.contains("xesam:album"));
    EXPECT_FALSE(bareMap.contains("mpris:length"));

    // A default track yields only mpris:trackid, and it holds the no-track path.
    const QVariantMap none = MprisMetadataOf(TMprisTrack{});
    EXPECT_EQ(none.keys(), QStringList{"mpris:trackid"});
    EXPECT_EQ(none.value("mpris:trackid").value<QDBusObjectPath>().path(), kMprisNoTrack);
}

TEST(MprisMetadata, TrackIdsAreValidObjectPaths) {
    // Even the largest uint64 serial must produce a path that QDBusObjectPath accepts.
    for (std::uint64_t serial :
         {std::uint64_t{1}, std::uint64_t{42}, std::numeric_limits<std::uint64_t>::max()}) {
        const QString id = MprisTrackId(serial);
        EXPECT_TRUE(id.startsWith("/org/quorvista/track/"));
        EXPECT_FALSE(QDBusObjectPath(id).path().isEmpty()) << id.toStdString(); // Qt clears invalid paths
    }
}

TEST(MprisMediaTypes, EveryExtensionThePlayerTakesHasItsRow) {
    // Each playable or launcher row of the extension table must be known to the MPRIS side.
    for (const TMediaExtRow& row : kMediaExtensions) {
        if (row.playable || row.launcher) {
            EXPECT_TRUE(MprisKnowsExtension(row.ext)) << row.ext;
        }
    }
    const QStringList types = MprisMimeTypes();
    for (const char* type : {"audio/mpeg", "audio/ogg", "video/x-msvideo", "audio/x-wav", "audio/x-mpegurl"})
        EXPECT_TRUE(types.contains(type)) << type;
    QStringList once = types;
    // removeDuplicates returns the number of entries it removed, so 0 means no media type is
    // listed twice.
    EXPECT_EQ(once.removeDuplicates(), 0);
}

} // namespace
} // namespace qv
