/*
 * Tests the AVI reader against files written by ffmpeg and GStreamer and against small AVI files
 * built byte by byte. The builders nest as RIFF form, header list with main header and stream
 * lists, INFO list, movie list and idx1 index, each wrapping its content with a size computed from
 * it, so a test can change one piece, or lie about one size, and keep the rest valid. ReadBytes
 * writes such bytes to a fixture file and reads them back. Each case table then checks the record
 * field by field.
 */
#include "mediainfo/AVIInfo.h"

#include "TestMedia.h"
#include "mediainfo/ReaderUtil.h"

namespace qv {
namespace {

using namespace qv::test;

// The size field holds the unpadded data size, but an odd-sized chunk gets one pad byte so that
// the next chunk starts on an even offset, as RIFF readers expect.
Bytes Chunk(std::string_view id, const Bytes& data) {
    Bytes out = Cat(Str(id), LE32(std::uint32_t(data.size())), data);
    if (data.size() % 2) out.push_back(0);
    return out;
}
// Declares a size that need not match the data, with no padding, to build chunks whose size runs
// past the end of the file.
Bytes ChunkSized(std::string_view id, std::uint32_t size, const Bytes& data) {
    return Cat(Str(id), LE32(size), data);
}
// The list size counts the four-byte list type as well as the content.
Bytes List(std::string_view type, const Bytes& content) {
    return Cat(Str("LIST"), LE32(std::uint32_t(4 + content.size())), Str(type), content);
}
// The 56 bytes of the main AVI header, in standard order: frame time in microseconds, three zero
// fields, total frames, three zero fields, width, height and 16 reserved bytes.
Bytes Avih(std::uint32_t usPerFrame, std::uint32_t frames, std::uint32_t width = 320,
           std::uint32_t height = 240) {
    return Chunk("avih", Cat(LE32(usPerFrame), Bytes(12), LE32(frames), Bytes(12), LE32(width), LE32(height),
                             Bytes(16)));
}
// The stream header is "vids", the codec fourcc and 48 zero bytes; the format is a 40-byte bitmap
// header whose compression field repeats the fourcc.
Bytes VideoStrl(std::string_view fourcc, std::uint16_t bitCount) {
    Bytes bih = Cat(LE32(40), LE32(320), LE32(240), LE16(1), LE16(bitCount), Str(fourcc), Bytes(20));
    return List("strl", Cat(Chunk("strh", Cat(Str("vids"), Str(fourcc), Bytes(48))), Chunk("strf", bih)));
}
// A 16-byte wave format with block align 4 and 16 bits; the bit rate the reader reports comes from
// byteRate, e.g. 16000 bytes/s times 8 over 1000 gives 128 kbit/s.
Bytes AudioStrl(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint32_t byteRate) {
    Bytes wfx = Cat(LE16(tag), LE16(channels), LE32(rate), LE32(byteRate), LE16(4), LE16(16));
    return List("strl", Cat(Chunk("strh", Cat(Str("auds"), Bytes(52))), Chunk("strf", wfx)));
}
struct IndexEntry {
    std::string_view id;
    std::uint32_t flags, length;
};
// Each index entry is 16 bytes: chunk id, flags, offset and length.
Bytes Idx1(const std::vector<IndexEntry>& entries) {
    Bytes data;
    // Offsets count from the "movi" type field, so the first chunk is at 4; each chunk then takes
    // 8 header bytes plus its length. For kFrames that gives 4, 1012, 1320, 1528 and 2436. All
    // lengths are even, so no pad bytes shift them.
    std::uint32_t offset = 4;
    for (const IndexEntry& e : entries) {
        Append(data, Cat(Str(e.id), LE32(e.flags), LE32(offset), LE32(e.length)));
        offset += 8 + e.length;
    }
    return Chunk("idx1", data);
}
// Writes the chunks the index describes, in the same order and sizes, so the index offsets match
// the bytes.
Bytes Movi(const std::vector<IndexEntry>& entries) {
    Bytes content;
    for (const IndexEntry& e : entries)
        Append(content, Chunk(e.id, Bytes(e.length, 0x11)));
    return List("movi", content);
}
Bytes Riff(const Bytes& content) {
    return Cat(Str("RIFF"), LE32(std::uint32_t(4 + content.size())), Str("AVI "), content);
}

// A small AVI: 25 frames per second, 4 frames, one video and one audio stream, an INFO list, the
// movie list and its index.
const std::vector<IndexEntry> kFrames = {
    {"00dc", 0x10, 1000}, {"01wb", 0x10, 300}, {"00dc", 0, 200}, {"00dc", 0x10, 900}, {"00dc", 0, 100}};
// Defaults: 4 frames of 40000 microseconds, which is 25 frames a second and 0.16 s.
Bytes Header(const Bytes& streams, std::uint32_t frames = 4, std::uint32_t usPerFrame = 40000) {
    return List("hdrl", Cat(Avih(usPerFrame, frames), streams));
}
// One XVID video stream and one audio stream with format tag 0x55 at 16000 bytes a second, so 128
// kbit/s.
Bytes DefaultStreams() {
    return Cat(VideoStrl("XVID", 24), AudioStrl(0x55, 2, 44100, 16000));
}
Bytes Info(const Bytes& items) {
    return List("INFO", items);
}
// Default INFO list holds only a title; tail goes after the index, outside any list.
Bytes SmallAvi(const Bytes& info = Info(Chunk("INAM", Str("Title"))), const Bytes& tail = {}) {
    return Riff(Cat(Header(DefaultStreams()), info, Movi(kFrames), Idx1(kFrames), tail));
}

// When ok is given it receives the reader's result; the record is returned even on failure.
TMediaInfoRec ReadBytes(std::string_view name, const Bytes& bytes, bool fast = false, bool* ok = nullptr) {
    TMediaInfoRec rec;
    bool result = ReadAviInfo(WriteBytes(name, bytes), rec, fast);
    if (ok) *ok = result;
    return rec;
}

// Packs the four characters little-endian, the same way a fourcc sits in the file's compression
// field, so it compares equal to what the reader stores.
std::int32_t FourCC(std::string_view s) {
    return static_cast<std::int32_t>(ByteView(s).le32(0));
}

TEST(AviReader, ReadsAnFfmpegFileWithTwoAudioStreams) {
    std::string file = Fixture("ffmpeg-two-audio.avi");
    ASSERT_TRUE(Ffmpeg({"-f",        "lavfi",
                        "-i",        "testsrc=size=160x120:rate=25:duration=2",
                        "-f",        "lavfi",
                        "-i",        "sine=frequency=440:duration=2",
                        "-f",        "lavfi",
                        "-i",        "sine=frequency=880:sample_rate=22050:duration=2",
                        "-map",      "0:v",
                        "-map",      "1:a",
                        "-map",      "2:a",
                        "-c:v",      "mpeg4",
                        "-g",        "10",
                        "-c:a:0",    "pcm_s16le",
                        "-c:a:1",    "mp3",
                        "-metadata", "title=Tïtle",
                        "-metadata", "artist=Artist",
                        "-metadata", "comment=Cmt",
                        "-metadata", "copyright=Cop",
                        "-metadata", "genre=Rock",
                        file}));
    TMediaInfoRec rec;
    // The third argument false asks for the full read: tags and the index's key frames as well as
    // the stream headers.
    ASSERT_TRUE(ReadAviInfo(file, rec, false));
    EXPECT_EQ(rec.FileName, file);
    ASSERT_EQ(rec.StreamCount, 3);
    const TStreamInfo& v = rec.Streams[0];
    EXPECT_EQ(v.Kind, skVideo);
    EXPECT_EQ(v.Width, 160);
    EXPECT_EQ(v.Height, 120);
    EXPECT_DOUBLE_EQ(v.FrameRate, 25.0);
    EXPECT_NEAR(v.Duration, 2.0, 0.1);
    EXPECT_EQ(v.Compression, FourCC("FMP4"));
    EXPECT_EQ(v.BitCount, 24);
    // Two seconds at 25 frames a second is 50 frames; -g 10 puts a key frame every 10.
    EXPECT_EQ(v.KeyFrames, 5); // a key frame every 10 of the 50 frames
    EXPECT_GT(v.VBitRate, 0);
    EXPECT_TRUE(v.TypeText.empty());
    const TStreamInfo& pcm = rec.Streams[1];
    EXPECT_EQ(pcm.Kind, skAudio);
    EXPECT_EQ(pcm.Compression, 0x0001);
    EXPECT_EQ(pcm.Channels, 1);
    EXPECT_EQ(pcm.SampleRate, 44100);
    // 44100 samples of 16-bit mono is 705.6 kbit/s; the test expects 705, the fraction dropped.
    EXPECT_EQ(pcm.BitRate, 705);
    const TStreamInfo& mp3 = rec.Streams[2];
    EXPECT_EQ(mp3.Kind, skAudio);
    EXPECT_EQ(mp3.Compression, 0x0055);
    EXPECT_EQ(mp3.SampleRate, 22050);
    EXPECT_EQ(rec.Title, "Tïtle");
    EXPECT_EQ(rec.Artist, "Artist");
    EXPECT_EQ(rec.Comment, "Cmt");
    EXPECT_EQ(rec.Copyright, "Cop");
    EXPECT_EQ(rec.Genre, "Rock");
    EXPECT_EQ(rec.Software.rfind("Lavf", 0), 0u) << rec.Software;

    // The fast read keeps the stream headers but skips tags and the index, so the title stays
    // empty and no key frames are counted.
    TMediaInfoRec fast;
    ASSERT_TRUE(ReadAviInfo(file, fast, true));
    EXPECT_EQ(fast.StreamCount, 3);
    EXPECT_TRUE(fast.Title.empty());
    EXPECT_EQ(fast.Streams[0].KeyFrames, 0);
}

// GStreamer's muxer puts an OpenDML list after the stream lists and every JPEG frame is a key frame.
TEST(AviReader, ReadsAGstreamerAvimuxFile) {
    std::string file = Fixture("avimux-mjpeg.avi");
    ASSERT_TRUE(RunTool({"gst-launch-1.0",
                         "-q",
                         "avimux",
                         "name=m",
                         "!",
                         "filesink",
                         "location=" + file,
                         "videotestsrc",
                         "num-buffers=25",
                         "!",
                         "video/x-raw,width=160,height=120,framerate=25/1",
                         "!",
                         "jpegenc",
                         "!",
                         "m.",
                         "audiotestsrc",
                         "num-buffers=20",
                         "!",
                         "audio/x-raw,rate=44100,channels=2,format=S16LE",
                         "!",
                         "m."}));
    TMediaInfoRec rec;
    ASSERT_TRUE(ReadAviInfo(file, rec, false));
    ASSERT_EQ(rec.StreamCount, 2);
    EXPECT_EQ(rec.Streams[0].Compression, FourCC("MJPG"));
    EXPECT_DOUBLE_EQ(rec.Streams[0].Duration, 1.0);
    // 25 buffers at 25 frames a second give exactly one second.
    EXPECT_EQ(rec.Streams[0].KeyFrames, 25);
    EXPECT_EQ(rec.Streams[1].Channels, 2);
    EXPECT_EQ(rec.Streams[1].SampleRate, 44100);
    // 44100 Hz, 2 channels, 2 bytes a sample is 1411.2 kbit/s, expected as 1411.
    EXPECT_EQ(rec.Streams[1].BitRate, 1411);
}

TEST(AviReader, IndexGivesKeyFramesAndVideoBitRate) {
    // kFrames has video chunks of 1000, 200, 900 and 100 bytes; the two flagged 0x10 count as key
    // frames.
    TMediaInfoRec rec = ReadBytes("index.avi", SmallAvi());
    const TStreamInfo& v = rec.Streams[0];
    EXPECT_EQ(v.KeyFrames, 2);
    // 2200 video bytes in 4 frames at 25 frames/s.
    EXPECT_DOUBLE_EQ(v.VBitRate, 2200 * 25.0 / (4 * 125.0));
    EXPECT_EQ(rec.Title, "Title");
    EXPECT_EQ(rec.StreamCount, 2);
    // The audio stream's 16000 bytes a second.
    EXPECT_EQ(rec.Streams[1].BitRate, 128);
}

TEST(AviReader, ChunkScanEdgeCases) {
    Bytes index = Idx1(kFrames);
    // Offset 4 in the index chunk is its size field; it is set to 100 entries of 16 bytes while
    // only five follow. The case table expects no key frames and the marker text in TypeText for
    // this file.
    PutLE32(std::span(index), 4, 16 * 100);
    Bytes truncatedIndex = Riff(Cat(Header(DefaultStreams()), Movi(kFrames), index));
    // A movie list declaring size 0, followed by an INFO list and the index: the walk must still
    // reach both.
    Bytes zeroMovie = Riff(Cat(Header(DefaultStreams()), Str("LIST"), LE32(0), Str("movi"),
                               Info(Chunk("INAM", Str("Found after"))), Idx1(kFrames)));
    // Each "é" is two bytes in UTF-8, so this is 150 characters in 300 bytes. The expected 50-byte
    // prefix is 25 whole characters, as the 300 's' case shows the cut is by bytes.
    std::string longUtf8;
    while (longUtf8.size() < 300)
        longUtf8 += "é";

    // slot is a pointer to the record's text field each case checks, so one loop covers different
    // tags. The DISP case expects the leading format value 1 kept as byte 1 and its zero bytes
    // dropped. The Latin-1 case expects byte 0xE9 to come out as UTF-8 "é".
    struct Case {
        const char* what;
        Bytes bytes;
        std::string TMediaInfoRec::*slot;
        std::string text;
        std::int32_t keyFrames;
        std::string typeText;
    } cases[] = {
        {"index shorter than declared", truncatedIndex, &TMediaInfoRec::Title, "", 0, "BAD HEADER !!!"},
        {"DISP keeps its clipboard format's non-zero bytes",
         SmallAvi(Info({}), Chunk("DISP", Cat(LE32(1), Str("Shown"), Bytes{0}))),
         &TMediaInfoRec::DisplayName, "\x01Shown", 2, ""},
        {"identifiers in lower case",
         SmallAvi(Info(Cat(Chunk("iart", Str("Lower")), Chunk("inam", Str("x"))))), &TMediaInfoRec::Artist,
         "Lower", 2, ""},
        {"INFO text past the end of the file",
         Cat(SmallAvi(Info({})), ChunkSized("ICMT", 0xFFFF0000, Str("Tail"))), &TMediaInfoRec::Comment,
         "Tail", 2, ""},
        {"JUNK size past the end hides what follows",
         Riff(Cat(Header(DefaultStreams()), ChunkSized("JUNK", 0xFFFFFFF0, {}),
                  Info(Chunk("INAM", Str("Hidden"))))),
         &TMediaInfoRec::Title, "", 0, ""},
        {"movie list of size 0", zeroMovie, &TMediaInfoRec::Title, "Found after", 2, ""},
        {"Latin-1 text", SmallAvi(Info(Chunk("IGNR", Str("Caf\xE9")))), &TMediaInfoRec::Genre, "Café", 2,
         ""},
        {"long UTF-8 text cut between characters", SmallAvi(Info(Chunk("ISBJ", Str(longUtf8)))),
         &TMediaInfoRec::Subject, longUtf8.substr(0, 50), 2, ""},
        {"text of 300 bytes", SmallAvi(Info(Chunk("ISRC", Str(std::string(300, 's'))))),
         &TMediaInfoRec::Source, std::string(50, 's'), 2, ""},
        {"tags outside an INFO list", SmallAvi(Info({}), Chunk("ILNG", Str("fr"))), &TMediaInfoRec::Language,
         "fr", 2, ""},
        {"later item replaces earlier",
         SmallAvi(Info(Cat(Chunk("ISFT", Str("a")), Chunk("ISFT", Str("b"))))), &TMediaInfoRec::Software,
         "b", 2, ""},
    };
    for (const Case& c : cases) {
        bool ok = false;
        TMediaInfoRec rec = ReadBytes("scan.avi", c.bytes, false, &ok);
        EXPECT_TRUE(ok) << c.what;
        EXPECT_EQ(rec.*c.slot, c.text) << c.what;
        EXPECT_EQ(rec.Streams[0].KeyFrames, c.keyFrames) << c.what;
        EXPECT_EQ(rec.Streams[0].TypeText, c.typeText) << c.what;
    }
}

TEST(AviReader, HeaderWalkEdgeCases) {
    // Six channels at 56000 bytes a second: 448 kbit/s, as checked for each audio slot.
    Bytes audio = AudioStrl(0x2000, 6, 48000, 56000);
    struct Case {
        const char* what;
        Bytes header;
        std::int32_t streams;
        std::int32_t compression;
        double duration, frameRate;
    } cases[] = {
        {"JUNK between stream lists is passed",
         Header(Cat(VideoStrl("DIVX", 24), Chunk("JUNK", Bytes(10)), audio)), 2, FourCC("DIVX"), 0.16, 25},
        {"strc chunks are passed", Header(Cat(VideoStrl("DIVX", 24), Chunk("strc", Bytes(6)), audio)), 2,
         FourCC("DIVX"), 0.16, 25},
        {"second video stream wins slot 0", Header(Cat(VideoStrl("DIVX", 24), VideoStrl("mjpg", 16), audio)),
         2, FourCC("mjpg"), 0.16, 25},
        {"at most four streams", Header(Cat(VideoStrl("DIVX", 24), audio, audio, audio, audio, audio)), 4,
         FourCC("DIVX"), 0.16, 25},
        {"no frames", Header(VideoStrl("DIVX", 24), 0), 1, FourCC("DIVX"), 0, 25},
        {"no frame time", Header(VideoStrl("DIVX", 24), 4, 0), 1, FourCC("DIVX"), 0, 0},
        {"stream list past the end", Cat(Header({}), Str("LIST"), LE32(0x7FFFFFFF), Str("strl")), 1, 0,
         0.16, 25},
    };
    // Every case gets the default movie list and index after its header, so key frames and bit
    // rate come from the same data each time.
    for (const Case& c : cases) {
        bool ok = false;
        TMediaInfoRec rec =
            ReadBytes("walk.avi", Riff(Cat(c.header, Movi(kFrames), Idx1(kFrames))), false, &ok);
        EXPECT_TRUE(ok) << c.what;
        EXPECT_EQ(rec.StreamCount, c.streams) << c.what;
        EXPECT_EQ(rec.Streams[0].Compression, c.compression) << c.what;
        EXPECT_DOUBLE_EQ(rec.Streams[0].Duration, c.duration) << c.what;
        EXPECT_DOUBLE_EQ(rec.Streams[0].FrameRate, c.frameRate) << c.what;
        // With no duration the video bit rate must stay 0, which also covers the zero frame time
        // case where a division would have no valid divisor.
        if (c.duration == 0) {
            EXPECT_EQ(rec.Streams[0].VBitRate, 0) << c.what;
        }
        // Slot 0 is the video stream, so audio starts at slot 1. In the second video stream case
        // the count stays 2: the later video stream replaces slot 0 and takes no slot of its own.
        for (std::int32_t i = 1; i < c.streams; ++i) {
            EXPECT_EQ(rec.Streams[std::size_t(i)].Kind, skAudio) << c.what;
            EXPECT_EQ(rec.Streams[std::size_t(i)].Channels, 6) << c.what;
            EXPECT_EQ(rec.Streams[std::size_t(i)].BitRate, 448) << c.what;
        }
    }
}

// Texts that spell chunk names are data: the walk passes every chunk by its size.
// Fixture: ffmpeg -f lavfi -i testsrc=size=160x120:rate=25:duration=2 -c:v mpeg4 -g 10
//   -metadata title="My Movie" -metadata comment=Junk -metadata artist="Display case"
//   -metadata genre="idx1 LIST" -metadata copyright=Cop names.avi
TEST(AviReader, TextsThatSpellChunkNamesAreNotChunks) {
    const std::string file = Fixture("ffmpeg-chunk-names.avi");
    ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=2", "-c:v", "mpeg4", "-g",
                        "10", "-metadata", "title=My Movie", "-metadata", "comment=Junk", "-metadata",
                        "artist=Display case", "-metadata", "genre=idx1 LIST", "-metadata", "copyright=Cop",
                        file}));
    TMediaInfoRec rec;
    ASSERT_TRUE(ReadAviInfo(file, rec, false));
    EXPECT_EQ(rec.Title, "My Movie");
    EXPECT_EQ(rec.Comment, "Junk");
    EXPECT_EQ(rec.Artist, "Display case");
    EXPECT_EQ(rec.Genre, "idx1 LIST");
    EXPECT_EQ(rec.Copyright, "Cop");
    EXPECT_EQ(rec.Streams[0].KeyFrames, 5);
    EXPECT_GT(rec.Streams[0].VBitRate, 0);

    // The same texts in every letter case, by hand, with the index behind them.
    const Bytes bytes = SmallAvi(Info(Cat(Chunk("INAM", Str("MOVIE movie")), Chunk("ICMT", Str("jUnK")),
                                          Chunk("IART", Str("DISPlay")), Chunk("IGNR", Str("IDX1")))));
    rec = ReadBytes("names.avi", bytes);
    EXPECT_EQ(rec.Title, "MOVIE movie");
    EXPECT_EQ(rec.Genre, "IDX1");
    EXPECT_EQ(rec.Streams[0].KeyFrames, 2);
}

// An OpenDML file's main header counts the frames of its first RIFF form; the OpenDML header
// counts them all. By hand: 10 frames in the first form, 25 in all, at 25 frames a second.
TEST(AviReader, OpenDmlLengthCoversEveryRiffForm) {
    // The first dword of dmlh is the total frame count across all RIFF forms; the rest of its 248
    // bytes are zero.
    const Bytes odml = List("odml", Chunk("dmlh", Cat(LE32(25), Bytes(244))));
    // The main header in the first form counts only 10 frames.
    const Bytes first = Riff(Cat(List("hdrl", Cat(Avih(40000, 10), DefaultStreams(), odml)), Movi(kFrames),
                                 Idx1(kFrames)));
    // A second RIFF form of type AVIX holding a 300000-byte movie list with no index. It adds
    // bytes to the file but no key frames.
    const Bytes avix = Cat(Str("RIFF"), LE32(4 + 12 + 300000), Str("AVIX"), Str("LIST"), LE32(4 + 300000),
                           Str("movi"), Bytes(300000, 0x22));
    const Bytes bytes = Cat(first, avix);
    TMediaInfoRec rec = ReadBytes("odml.avi", bytes);
    EXPECT_DOUBLE_EQ(rec.Streams[0].Duration, 1.0);
    // The whole file's rate less the audio's, over the whole length.
    EXPECT_EQ(rec.Streams[0].BitRate, RoundToInt32(bytes.size() * 8.0 / 1.0 / 1000.0 - 128));
    // Only the first form's idx1 is read for key frames.
    EXPECT_EQ(rec.Streams[0].KeyFrames, 2);
}

TEST(AviReader, FilesThatAreNoAviLeaveTheRecordUntouched) {
    Bytes truncatedMainHeader = Riff(Header({}));
    // The RIFF header, list header and avih chunk header take 32 bytes, so 60 leaves 28 of the 56
    // main header bytes.
    truncatedMainHeader.resize(60);
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"not RIFF", Bytes(400, 'R')},
        {"RIFF WAVE", Cat(Str("RIFF"), LE32(100), Str("WAVE"), Bytes(100))},
        {"no header list", Riff(Movi(kFrames))},
        {"header list without avih", Riff(List("hdrl", VideoStrl("DIVX", 24)))},
        {"truncated main header", truncatedMainHeader},
    };
    for (const Case& c : cases) {
        TMediaInfoRec rec;
        rec.Title = "kept";
        EXPECT_FALSE(ReadAviInfo(WriteBytes("invalid.avi", c.bytes), rec, false)) << c.what;
        EXPECT_EQ(rec.Title, "kept") << c.what;
        EXPECT_EQ(rec.StreamCount, 0) << c.what;
        // FileName too is set only on success, so a failed read leaves the record as it was.
        EXPECT_TRUE(rec.FileName.empty()) << c.what;
    }
}

TEST(AviReader, ChunkScanLimits) {
    // More known identifiers than the list holds: the scan stops at a full list.
    Bytes items;
    // 60 chunks, each with a distinct text, more than the list can hold.
    for (int i = 0; i < 60; ++i)
        Append(items, Chunk("IART", Str("a" + std::to_string(i))));
    MediaFile file;
    ASSERT_TRUE(file.Open(WriteBytes("many.avi", SmallAvi(Info(items)))));
    TTagList list;
    // Filling the list is not a failure: the scan returns true with Count at capacity.
    EXPECT_TRUE(ScanChunks(file, list));
    // A deadline of -1 ms has already passed when the scan starts.
    EXPECT_EQ(list.Count, TTagList::kCapacity);

    // Out of time: no entries are used, and the reader still reports the headers.
    EXPECT_FALSE(ScanChunks(file, list, std::chrono::milliseconds(-1)));
}

} // namespace
} // namespace qv
