/*
 * Checks the ASF/WMA reader (TWMAfile and ReadWmaInfo) on files made by ffmpeg and on headers
 * built byte by byte. The builders nest: Object wraps a body in a GUID and a 64-bit size that
 * counts its 24-byte head, HeaderObject wraps such objects with their count, and PlainWma adds a
 * file properties object, a stream properties object and 1000 bytes of data. Tests cover tags from
 * the content description and extended content descriptors, duration from play duration less
 * preroll with a size-based fallback, range checks that leave the record unchanged, object heads
 * split across read buffers, and hostile sizes and counts.
 */
#include "mediainfo/WMAfile.h"

#include <fcntl.h>
#include <unistd.h>

#include "TestMedia.h"
#include "mediainfo/MediaFile.h"
#include "platform/TextCodec.h"

namespace qv {
namespace {

using namespace qv::test;

using Guid = std::array<std::uint8_t, 16>;
constexpr Guid kHeader = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                          0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kFileProperties = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                  0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kStreamProperties = {0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                    0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kContentDescription = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                      0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kExtendedContent = {0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11,
                                   0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};

Bytes G(const Guid& g) {
    return Bytes(g.begin(), g.end());
}
// The size counts the 16-byte GUID and the 8-byte size field itself, so an empty body gives 24.
Bytes Object(const Guid& g, const Bytes& body) {
    return Cat(G(g), LE64(24 + body.size()), body);
}
// This is UTF-16LE text with a two-byte terminator, and the length fields built below include that
// terminator.
Bytes Utf16(std::string_view utf8) {
    return Cat(Utf8ToUtf16LE(utf8), LE16(0));
}

// Play duration is in 100 ns units and preroll in milliseconds. Flags 2 marks the file seekable.
// The maximum bit rate, in bits per second, drives the size estimate.
struct FileProps {
    std::uint32_t maxBitRate = 128000;
    std::uint64_t playDuration = 0; // 100 ns
    std::uint64_t preroll = 0;      // ms
    std::uint32_t flags = 2;        // seekable
};
// The 80-byte body holds a zero 16-byte file id and six 64-bit fields, of which only play duration
// and preroll are set. Then come flags, two zero 32-bit fields and the maximum bit rate, making a
// 104-byte object.
Bytes FilePropertiesObject(const FileProps& p) {
    return Object(kFileProperties, Cat(Bytes(16), LE64(0), LE64(0), LE64(0), LE64(p.playDuration), LE64(0),
                                       LE64(p.preroll), LE32(p.flags), LE32(0), LE32(0), LE32(p.maxBitRate)));
}
// The body holds two zero GUIDs, a zero time offset and a type-specific length of 18. The 18 is
// the format block of tag, channels, rate, byte rate, block align, bits per sample and extra size
// (2+2+4+4+2+2+2 bytes). Then come no error-correction data, flags 1 and that block, making 96
// bytes in all.
Bytes StreamPropertiesObject(std::uint16_t channels, std::uint32_t rate, std::uint32_t byteRate) {
    return Object(kStreamProperties,
                  Cat(Bytes(16), Bytes(16), LE64(0), LE32(18), LE32(0), LE16(1), LE32(0), LE16(0x161),
                      LE16(channels), LE32(rate), LE32(byteRate), LE16(0), LE16(16), LE16(0)));
}
Bytes ContentDescriptionObject(std::string_view title, std::string_view author,
                               std::string_view description) {
    Bytes t = Utf16(title), a = Utf16(author), c = Utf16("(c)"), d = Utf16(description), r = Utf16("");
    return Object(kContentDescription, Cat(LE16(std::uint16_t(t.size())), LE16(std::uint16_t(a.size())),
                                           LE16(std::uint16_t(c.size())), LE16(std::uint16_t(d.size())),
                                           LE16(std::uint16_t(r.size())), t, a, c, d, r));
}
struct Descriptor {
    std::string name;
    std::uint16_t type; // 0 text, 2 boolean, 3 DWORD
    Bytes value;
};
// The body is the descriptor count, then for each descriptor its name length, name, value type,
// value length and value, with lengths in bytes.
Bytes ExtendedContentObject(const std::vector<Descriptor>& ds) {
    Bytes body = LE16(std::uint16_t(ds.size()));
    for (const Descriptor& d : ds) {
        Bytes name = Utf16(d.name);
        Append(body, Cat(LE16(std::uint16_t(name.size())), name, LE16(d.type),
                         LE16(std::uint16_t(d.value.size())), d.value));
    }
    return Object(kExtendedContent, body);
}
Bytes HeaderObject(const std::vector<Bytes>& objects, std::uint32_t count = UINT32_MAX) {
    Bytes inner;
    for (const Bytes& o : objects)
        Append(inner, o);
    // The 30 covers the GUID, the size, the 32-bit count and two reserved bytes. The count
    // defaults to the number of objects given, and an explicit count lets tests claim more objects
    // than exist.
    return Cat(G(kHeader), LE64(30 + inner.size()), LE32(count == UINT32_MAX ? objects.size() : count),
               Bytes{1, 2}, inner);
}
Bytes PlainWma(const FileProps& props = {}, std::uint16_t channels = 2, std::uint32_t rate = 44100,
               std::uint32_t byteRate = 16000) {
    // The header is 230 bytes (30 + 104 + 96); with 1000 bytes of data the file is 1230 bytes.
    return Cat(HeaderObject({FilePropertiesObject(props), StreamPropertiesObject(channels, rate, byteRate)}),
               Bytes(1000, 0x55));
}

// ffmpeg writes title and author into the Content Description Object and everything else as
// extended content under the names given.
TEST(WmaReader, ReadsTagsAndPlayDurationOfAnEncodedFile) {
    std::string file = Fixture("wmav2-tags.wma");
    ASSERT_TRUE(Ffmpeg({"-f",        "lavfi",
                        "-i",        "sine=frequency=440:duration=2",
                        "-c:a",      "wmav2",
                        "-b:a",      "64k",
                        "-metadata", "title=Tïtle",
                        "-metadata", "artist=Artist",
                        "-metadata", "album=Album",
                        "-metadata", "genre=Rock",
                        "-metadata", "WM/Track= 7 ",
                        "-metadata", "WM/Year=2004",
                        "-metadata", "WM/Description=Described",
                        file}));
    TMediaInfoRec rec;
    ASSERT_TRUE(ReadWmaInfo(file, rec));
    EXPECT_EQ(rec.FileName, file);
    EXPECT_EQ(rec.StreamCount, 1);
    const TStreamInfo& s = rec.Streams[0];
    EXPECT_EQ(s.Kind, skAudio);
    EXPECT_EQ(s.Compression, 0x0165);
    // No -ac is given, and the generated source has one channel.
    EXPECT_EQ(s.Channels, 1);
    EXPECT_EQ(s.SampleRate, 44100);
    EXPECT_EQ(s.BitRate, 64);
    // The size-based estimate gives about 2.5 s here: the header counts as audio.
    EXPECT_NEAR(s.Duration, 2.0, 0.1);
    EXPECT_EQ(rec.Title, "Tïtle");
    EXPECT_EQ(rec.Artist, "Artist");
    EXPECT_EQ(rec.Product, "Album");
    EXPECT_EQ(rec.Genre, "Rock");
    // " 7 " is trimmed to 7.
    EXPECT_EQ(rec.Source, "7");
    EXPECT_EQ(rec.Subject, "2004");
    EXPECT_EQ(rec.Comment, "Described");
}

// ffmpeg names the comment "Description" and the track "WM/TrackNumber"; version 1 of the codec
// keeps its own format tag; 320 kbit/s (a byte rate of 40000) is a valid rate.
TEST(WmaReader, FfmpegNamesVersionOneAndHighRates) {
    const std::string v1 = Fixture("wmav1.wma"), high = Fixture("wmav2-320k.wma");
    ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", "sine=duration=2", "-c:a", "wmav1", "-metadata", "comment=My comment",
                        "-metadata", "track=5", v1}));
    ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", "sine=duration=2", "-ac", "2", "-c:a", "wmav2", "-b:a", "320k", high}));
    TMediaInfoRec rec;
    ASSERT_TRUE(ReadWmaInfo(v1, rec));
    EXPECT_EQ(rec.Streams[0].Compression, 0x0160);
    EXPECT_EQ(rec.Comment, "My comment");
    EXPECT_EQ(rec.Source, "5");
    TMediaInfoRec rate;
    ASSERT_TRUE(ReadWmaInfo(high, rate));
    EXPECT_EQ(rate.Streams[0].Compression, 0x0165);
    // 320k is a byte rate of 40000, inside the accepted range, and it reads back as 320 kbit/s.
    EXPECT_EQ(rate.Streams[0].BitRate, 320);
    EXPECT_NEAR(rate.Streams[0].Duration, 2.0, 0.1);

    // Windows Media Player writes the track number as a DWORD; it wins over the older WM/Track.
    const Bytes bytes = Cat(HeaderObject({ExtendedContentObject({{"WM/Track", 0, Utf16("3")},
                                                                 {"WM/TrackNumber", 3, LE32(12)}}),
                                          FilePropertiesObject({}), StreamPropertiesObject(2, 44100, 16000)}),
                            Bytes(100));
    // rec is reused from the first file. The extended content object comes before the properties
    // objects here, so object order does not matter to the walk.
    ASSERT_TRUE(ReadWmaInfo(WriteBytes("tracknumber.wma", bytes), rec));
    EXPECT_EQ(rec.Source, "12");
}

TEST(WmaReader, DurationIsPlayDurationLessPrerollElseTheSizeEstimate) {
    struct Case {
        const char* what;
        FileProps props;
        double expected;
    } cases[] = {
        {"play duration and preroll", {128000, 65'000'000, 3000, 2}, 3.5},
        {"broadcast file: no play duration", {128000, 65'000'000, 3000, 1}, -1},
        {"no play duration", {128000, 0, 0, 2}, -1},
        {"preroll longer than the play", {128000, 10'000'000, 5000, 2}, -1},
    };
    // Worked numbers: 65,000,000 × 100 ns = 6.5 s, less a 3000 ms preroll, gives 3.5 s. Flags 1
    // lacks the seekable bit. 10,000,000 × 100 ns = 1 s is shorter than a 5 s preroll.
    for (const Case& c : cases) {
        Bytes bytes = PlainWma(c.props);
        std::string file = WriteBytes("duration.wma", bytes);
        TWMAfile wma;
        ASSERT_TRUE(wma.Read(file)) << c.what;
        ASSERT_TRUE(wma.Valid()) << c.what;
        // The fallback is size × 8 / maximum bit rate, here 1230 × 8 / 128000 = 0.076875 s.
        double expected = c.expected >= 0 ? c.expected : bytes.size() * 8.0 / c.props.maxBitRate;
        EXPECT_DOUBLE_EQ(wma.Duration(), expected) << c.what;
    }
}

TEST(WmaReader, SizeEstimateOfALargeFileUsesTheFullSize) {
    std::string file = WriteBytes("large.wma", PlainWma({128000, 0, 0, 2}));
    ASSERT_EQ(::truncate(file.c_str(), 300LL * 1024 * 1024), 0); // sparse: only the header is written
    TMediaInfoRec rec;
    ASSERT_TRUE(ReadWmaInfo(file, rec));
    // 300 MiB is 314572800 bytes, and 314572800 × 8 / 128000 = 19660.8 s, so the estimate must use
    // the full file size, not the bytes written.
    EXPECT_NEAR(rec.Streams[0].Duration, 19660.8, 0.01);
    ::unlink(file.c_str());
}

TEST(WmaReader, NonTextDescriptorsArePassedByTheirOwnLength) {
    // Boolean and DWORD values under text names must be stepped over by their own value length, so
    // the walk stays aligned for the text descriptors that follow.
    Bytes bytes = Cat(HeaderObject({ContentDescriptionObject("Old title", "Author", "Old comment"),
                                    ExtendedContentObject({
                                        {"WM/Title", 2, LE32(1)}, // boolean: sets nothing
                                        {"WM/Track", 3, LE32(9)}, // DWORD: sets nothing
                                        {" wm/genre ", 0, Utf16("Jazz")},
                                        {"WM/Description", 0, Utf16("  New comment ")},
                                        {"WM/AlbumTitle", 0, Utf16(std::string(49, 'a') + "é")},
                                    }),
                                    FilePropertiesObject({}), StreamPropertiesObject(2, 44100, 16000)}),
                      Bytes(100));
    TMediaInfoRec rec;
    ASSERT_TRUE(ReadWmaInfo(WriteBytes("descriptors.wma", bytes), rec));
    EXPECT_EQ(rec.Title, "Old title");
    EXPECT_EQ(rec.Artist, "Author");
    // " wm/genre " matches after trimming, whatever its case.
    EXPECT_EQ(rec.Genre, "Jazz");
    EXPECT_EQ(rec.Comment, "New comment"); // the later object replaces the description
    // "0": a DWORD under WM/Track sets no track, unlike one under WM/TrackNumber.
    EXPECT_EQ(rec.Source, "0");
    // 49 'a' plus the two-byte é make 51 bytes. A cut at 50 bytes would split é, so the whole
    // character is dropped.
    EXPECT_EQ(rec.Product, std::string(49, 'a')); // never half of a UTF-8 character
}

// Object headers wherever the file's read buffers end: one whose GUID crosses the end of the
// first 8 KiB, and one whose GUID ends exactly where a read window ends, so that its size field
// needs the next window.
TEST(WmaReader, ObjectHeadersAtTheEndsOfReadBuffers) {
    constexpr Guid kPadding = {0x74, 0xD4, 0x06, 0x18, 0xDF, 0xCA, 0x09, 0x45,
                               0xA4, 0xBA, 0x9A, 0xAB, 0xCB, 0x96, 0xAA, 0xE8};
    auto padding = [&](std::size_t from, std::size_t to) {
        // This builds an object from `from` to `to`: its 24-byte head plus a zero body fill the
        // gap exactly.
        return Object(kPadding, Bytes(to - from - 24, 0));
    };
    const Bytes props = FilePropertiesObject({});
    const Bytes stream = StreamPropertiesObject(2, 44100, 16000);
    // This is the offset of the first padding object: the header's 30 bytes plus the two
    // properties objects.
    const std::size_t first = 30 + props.size() + stream.size();
    // The next object starts 12 bytes before kHeadCache, so 4 bytes of its 16-byte GUID lie past
    // it.
    const std::size_t acrossHead = MediaFile::kHeadCache - 12;
    // The content description starts here. Its GUID ends at acrossHead + kWindow, and its size
    // field lies past that point.
    const std::size_t atWindowEnd = acrossHead + MediaFile::kWindow - 16;
    // The audio after the header keeps the tail of the file away from the header.
    Bytes bytes =
        Cat(HeaderObject({props, stream, padding(first, acrossHead), padding(acrossHead, atWindowEnd),
                          ContentDescriptionObject("Title", "Author", "")}),
            Bytes(64 * 1024, 0x55));
    TMediaInfoRec rec;
    ASSERT_TRUE(ReadWmaInfo(WriteBytes("buffer-ends.wma", bytes), rec));
    EXPECT_EQ(rec.Title, "Title");
    EXPECT_EQ(rec.Artist, "Author");
}

TEST(WmaReader, FilesOutsideTheValidRangesLeaveTheRecordUntouched) {
    Bytes truncated = PlainWma();
    // 120 bytes end inside the file properties object, which runs from byte 30 to byte 134.
    truncated.resize(120);
    // The cases bracket each accepted range from both sides: 6 channels, 4000 and 192000 Hz, byte
    // rates of 0 and 2000000, and maximum bit rates of 0 and 20000000.
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"not ASF", Bytes(200, 0x30)},
        {"empty", {}},
        {"six channels", PlainWma({}, 6)},
        {"sample rate 4000", PlainWma({}, 2, 4000)},
        {"sample rate 192000", PlainWma({}, 2, 192000)},
        {"byte rate 0", PlainWma({}, 2, 44100, 0)},
        {"byte rate 2000000", PlainWma({}, 2, 44100, 2000000)},
        {"maximum bit rate 0", PlainWma({0, 0, 0, 2})},
        {"maximum bit rate 20000000", PlainWma({20000000, 0, 0, 2})},
        {"no stream properties", HeaderObject({FilePropertiesObject({})})},
        {"truncated header", truncated},
    };
    for (const Case& c : cases) {
        TMediaInfoRec rec;
        rec.Title = "kept";
        EXPECT_FALSE(ReadWmaInfo(WriteBytes("invalid.wma", c.bytes), rec)) << c.what;
        EXPECT_EQ(rec.Title, "kept") << c.what;
        EXPECT_EQ(rec.StreamCount, 0) << c.what;
    }
}

TEST(WmaReader, HostileObjectSizesAndCountsEndTheWalk) {
    // A GUID with size 0 is smaller than the 24-byte head and cannot move the walk forward, yet
    // claimed 4,000,000,000 times the walk must still end. In the last case, size 26 is the head
    // plus a 2-byte count that claims 65535 descriptors with no bytes behind it.
    Bytes zeroSize = Cat(G(kFileProperties), LE64(0));
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"object of size 0 repeated", HeaderObject({zeroSize, zeroSize}, 4'000'000'000u)},
        {"huge object count",
         HeaderObject({FilePropertiesObject({}), StreamPropertiesObject(2, 44100, 16000)}, 4'000'000'000u)},
        {"descriptor count past the object", HeaderObject({Cat(G(kExtendedContent), LE64(26), LE16(65535))})},
    };
    // Read's result is not checked. Each case only has to end and leave the file invalid, even the
    // one whose two real objects are valid but whose count claims far more.
    for (const Case& c : cases) {
        TWMAfile wma;
        wma.Read(WriteBytes("hostile.wma", c.bytes));
        EXPECT_FALSE(wma.Valid()) << c.what;
    }
}

TEST(WmaReader, MissingFileAndFolderGiveFalse) {
    TMediaInfoRec rec;
    EXPECT_FALSE(ReadWmaInfo(Fixture("no-such-file.wma"), rec));
    // A folder path gives false, just as a missing file does.
    EXPECT_FALSE(ReadWmaInfo(FixtureDir(), rec));
}

} // namespace
} // namespace qv
