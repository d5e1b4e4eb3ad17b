/*
 * Checks the Ogg Vorbis reader (TOggVorbis and ReadOggInfo) on files made at test time by ffmpeg,
 * oggenc and vorbiscomment, and on files built by hand. The builders nest: OggFile lays out an
 * identification page, a comment page and one audio page, plus optional trailing zeros, using
 * OggPage, Ident and Comments, with Stream holding the values each test varies. Encoder-made files
 * check the real tag mapping, duration and bit rate. Hand-built ones pin down single rules: field
 * precedence, trimming, UTF-8 cuts, the search for the last page, and rejection that leaves the
 * record unchanged.
 */
#include "mediainfo/OggVorbis.h"

#include "TestMedia.h"

namespace qv {
namespace {

using namespace qv::test;

// One page holding one packet (lacing values of 255 and the rest); the reader checks no CRC.
Bytes OggPage(std::uint64_t granule, const Bytes& packet, std::uint32_t sequence) {
    // Lacing has one 255 for each full 255-byte chunk, then the remainder, so a 4000-byte packet
    // gives 15 values of 255 and one of 175 (15 × 255 + 175 = 4000). A size that is a multiple of
    // 255 ends with a 0. The segment count is stored in one byte, so the packets built here stay
    // far below 255 × 255 bytes.
    Bytes lacing(packet.size() / 255, 255);
    lacing.push_back(static_cast<std::uint8_t>(packet.size() % 255));
    // The header fields in order are: capture pattern, version and header type 0, granule
    // position, a fixed serial number, the page sequence number, a zero CRC and the segment count.
    return Cat(Str("OggS"), Bytes{0, 0}, LE64(granule), LE32(0x1234), LE32(sequence), LE32(0),
               Bytes{static_cast<std::uint8_t>(lacing.size())}, lacing, packet);
}
// The identification packet is type 1, the signature, version 0, channels and rate, then maximum,
// nominal and minimum bit rates (only the nominal one is set) and two fixed closing bytes. Its 30
// bytes need one lacing value, so in a built file the packet starts at byte 28.
Bytes Ident(std::uint8_t channels, std::uint32_t rate, std::uint32_t nominal) {
    return Cat(Bytes{1}, Str("vorbis"), LE32(0), Bytes{channels}, LE32(rate), LE32(0), LE32(nominal),
               LE32(0), Bytes{0xB8, 1});
}
// The comment packet is type 3, the signature, the length-prefixed vendor, the field count, each
// field length-prefixed, and a closing framing byte of 1. The lengths are byte counts of the UTF-8
// text.
Bytes Comments(std::string_view vendor, const std::vector<std::string>& fields) {
    Bytes out = Cat(Bytes{3}, Str("vorbis"), LE32(std::uint32_t(vendor.size())), Str(vendor),
                    LE32(std::uint32_t(fields.size())));
    for (const std::string& f : fields)
        Append(out, Cat(LE32(std::uint32_t(f.size())), Str(f)));
    out.push_back(1);
    return out;
}
// The defaults describe a 10 s stereo stream: 441000 samples at 44100 Hz. Tests change single
// members with designated initializers, which C++ requires in declaration order (channels, rate,
// nominal, vendor, fields, samples and so on).
struct Stream {
    std::uint8_t channels = 2;
    std::uint32_t rate = 44100;
    std::uint32_t nominal = 128000;
    std::string vendor = "Xiph.Org libVorbis I 20040629";
    std::vector<std::string> fields;
    std::uint64_t samples = 441000; // granule of the last page
    std::size_t audioBytes = 4000;
    std::size_t trailer = 0; // bytes after the last page
};
// Pages are numbered 0, 1 and 2. Both header pages carry granule 0, so the audio page holds the
// only granule that gives the sample count.
Bytes OggFile(const Stream& s) {
    return Cat(OggPage(0, Ident(s.channels, s.rate, s.nominal), 0),
               OggPage(0, Comments(s.vendor, s.fields), 1), OggPage(s.samples, Bytes(s.audioBytes, 0x5A), 2),
               Bytes(s.trailer, 0));
}

TEST(OggReader, ReadsAnOggencFile) {
    std::string wav = Fixture("ogg-source.wav"), file = Fixture("oggenc-tags.ogg");
    ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=3", "-ac", "2", wav}));
    ASSERT_TRUE(RunTool({"oggenc", "-Q", "-t", "Tïtle", "-a", "Artist", "-l", "Album", "-N", "3/12", "-d",
                         "2004", "-G", "Rock", "-c", "COMMENT=Hello", "-o", file, wav}));
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.Read(file));
    ASSERT_TRUE(ogg.Valid());
    // 3 s at 44100 Hz gives 3 × 44100 = 132300 samples.
    EXPECT_EQ(ogg.Samples(), 132300u);
    TMediaInfoRec rec;
    ASSERT_TRUE(ReadOggInfo(file, rec));
    EXPECT_EQ(rec.StreamCount, 1);
    const TStreamInfo& s = rec.Streams[0];
    EXPECT_EQ(s.Kind, skAudio);
    EXPECT_EQ(s.Compression, 0x6740);
    EXPECT_EQ(s.Channels, 2);
    EXPECT_EQ(s.SampleRate, 44100);
    EXPECT_DOUBLE_EQ(s.Duration, 3.0);
    EXPECT_GT(s.BitRate, 0);
    EXPECT_EQ(s.TypeText.rfind("Xiph.Org libVorbis I ", 0), 0u) << s.TypeText;
    // A vendor outside the version table stands for itself.
    EXPECT_EQ(rec.Copyright, s.TypeText.substr(0, 50));
    EXPECT_EQ(rec.Title, "Tïtle");
    EXPECT_EQ(rec.Artist, "Artist");
    EXPECT_EQ(rec.Product, "Album");
    // oggenc's -N 3/12 becomes the source 3; the total after the slash is dropped.
    EXPECT_EQ(rec.Source, "3");
    // The -d date lands in Subject, just as the album lands in Product.
    EXPECT_EQ(rec.Subject, "2004");
    EXPECT_EQ(rec.Genre, "Rock");
    EXPECT_EQ(rec.Comment, "Hello");
}

// A comment header larger than a page (cover art, long notes) goes on over the next pages; the
// fields after the large one are still found.
TEST(OggReader, CommentHeaderOverSeveralPages) {
    std::string plain = Fixture("ogg-plain.ogg"), file = Fixture("ogg-long-comment.ogg");
    std::string tags = Fixture("ogg-long-comment.txt");
    ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "libvorbis", plain}));
    WriteFileAtomic(tags, "COMMENT=" + std::string(150000, 'x') + "\nARTIST=After\nTITLE=Late\n");
    ASSERT_TRUE(RunTool({"vorbiscomment", "-w", "-c", tags, plain, file}));
    TMediaInfoRec rec;
    ASSERT_TRUE(ReadOggInfo(file, rec));
    // The 150000-character comment keeps only its first 50 characters, and the fields stored after
    // it, on later pages, are still read.
    EXPECT_EQ(rec.Comment, std::string(50, 'x'));
    EXPECT_EQ(rec.Artist, "After");
    EXPECT_EQ(rec.Title, "Late");
    EXPECT_NEAR(rec.Streams[0].Duration, 1.0, 0.01);
}

TEST(OggReader, CommentFieldRules) {
    struct Case {
        const char* what;
        std::vector<std::string> fields;
        // These are the expected vendor, artist, comment, source and title. A source of "0" means
        // no track number was set.
        std::string vendor, artist, comment, source, title;
    } cases[] = {
        {"track with total", {"TRACKNUMBER=3/12"}, "", "", "", "3", ""},
        {"plain track", {"tracknumber=12"}, "", "", "", "12", ""},
        {"track that is no number", {"TRACKNUMBER=three"}, "", "", "", "0", ""},
        {"track kept as a byte", {"TRACKNUMBER=300"}, "", "", "", "44", ""},
        {"performer stands in for artist", {"PERFORMER=Singer"}, "", "Singer", "", "0", ""},
        {"artist beats performer", {"PERFORMER=Singer", "ARTIST=Band"}, "", "Band", "", "0", ""},
        {"comment beats description", {"DESCRIPTION=D", "COMMENT=C"}, "", "", "C", "0", ""},
        {"description alone", {"DESCRIPTION=D"}, "", "", "D", "0", ""},
        {"values trimmed, later field wins",
         {"TITLE=first", " TITLE=  second  ", "TITLE =third"},
         "",
         "",
         "",
         "0",
         "second"},
        {"text without = becomes the empty vendor", {"loose vendor"}, "loose vendor", "", "", "0", ""},
        {"malformed UTF-8 ends the value", {"TITLE=ab\xC3(cd"}, "", "", "", "0", "ab"},
        {"four-byte UTF-8 kept", {"TITLE=\xF0\x9F\x8E\xB5"}, "", "", "", "0", "\xF0\x9F\x8E\xB5"},
    };
    // Worked cases: 300 becomes 44 because the track is kept as a byte (300 − 256). "three" is no
    // number and leaves 0. Names match in any case and after a leading space, while "TITLE
    // =third", with a space before '=', matches nothing, so "second", trimmed of its spaces, is
    // the last title. The malformed byte after "ab" ends the value there.
    for (const Case& c : cases) {
        Stream s;
        // The vendor is emptied so that a loose field without '=' can be seen taking its place in
        // TypeText.
        s.vendor = "";
        s.fields = c.fields;
        TMediaInfoRec rec;
        ASSERT_TRUE(ReadOggInfo(WriteBytes("fields.ogg", OggFile(s)), rec)) << c.what;
        EXPECT_EQ(rec.Streams[0].TypeText, c.vendor) << c.what;
        EXPECT_EQ(rec.Artist, c.artist) << c.what;
        EXPECT_EQ(rec.Comment, c.comment) << c.what;
        EXPECT_EQ(rec.Source, c.source) << c.what;
        EXPECT_EQ(rec.Title, c.title) << c.what;
    }
}

TEST(OggReader, EncoderVersionByVendor) {
    // The vendor table matches the whole string exactly. The aoTuV entry with two spaces maps to a
    // version, while the same text with one space is not found and comes back unchanged.
    EXPECT_EQ(OggEncoderVersion("Xiph.Org libVorbis I 20040629"), "1.1");
    EXPECT_EQ(OggEncoderVersion("AO; aoTuV b2 [20040420]  (based on Xiph.Org's 1.0.1)"),
              "1.0.1 aoTuV beta 2");
    EXPECT_EQ(OggEncoderVersion("AO; aoTuV b2 [20040420] (based on Xiph.Org's 1.0.1)"),
              "AO; aoTuV b2 [20040420] (based on Xiph.Org's 1.0.1)");
    TMediaInfoRec rec;
    ASSERT_TRUE(ReadOggInfo(WriteBytes("vendor.ogg", OggFile({})), rec));
    EXPECT_EQ(rec.Copyright, "1.1");
    EXPECT_EQ(rec.Streams[0].TypeText, "Xiph.Org libVorbis I 20040629");
}

TEST(OggReader, SampleCountFromTheLastPageNearTheEnd) {
    // Each trailer of zero bytes pushes the last page further from the end. 11000 and 13000 bytes
    // lie on either side of 12 KB, and 200000 bytes lies far past it; all four cases expect the
    // page to be found.
    struct Case {
        const char* what;
        std::size_t trailer;
        bool found;
    } cases[] = {
        {"last page at the end", 0, true},
        {"last page 11 KB before the end", 11000, true},
        {"last page 13 KB before the end", 13000, true},
        {"last page 200 KB before the end", 200000, true},
    };
    for (const Case& c : cases) {
        Stream s;
        s.audioBytes = 100;
        s.trailer = c.trailer;
        Bytes bytes = OggFile(s);
        TOggVorbis ogg;
        ASSERT_TRUE(ogg.Read(WriteBytes("tail.ogg", bytes))) << c.what;
        // 441000 samples / 44100 Hz gives the expected 10.0 s.
        EXPECT_EQ(ogg.Samples(), c.found ? 441000u : 0u) << c.what;
        // Without samples: the estimate from the nominal rate (128 kbit/s) and the channel count.
        double expected = c.found ? 10.0 : bytes.size() / 128.0 / 2 / 125.0 * 2.0;
        EXPECT_DOUBLE_EQ(ogg.Duration(), expected) << c.what;
    }
}

// ffmpeg's muxer writes a page per second: at a high rate the last page starts some 60 KB before
// the end of the file, where a search of the last 12 KB finds nothing.
TEST(OggReader, LastPageFarFromTheEndIsFound) {
    const std::string file = Fixture("ffmpeg-big-pages.ogg");
    ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", "anoisesrc=d=5:r=44100", "-ac", "2", "-c:a", "libvorbis", "-q:a", "10",
                        "-page_duration", "1000000", file}));
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.Read(file));
    // 5 × 44100 = 220500 samples, so Duration is exactly 5.0.
    EXPECT_EQ(ogg.Samples(), 5u * 44100);
    EXPECT_DOUBLE_EQ(ogg.Duration(), 5.0);
}

// A cover picture in the comment header is no audio: the bit rate is that of the audio pages.
// Fixture: ffmpeg -c:a libvorbis -q:a 3, then vorbiscomment -w -c with a 300 KB field.
TEST(OggReader, BitRateLeavesTheHeaderPacketsOut) {
    const std::string plain = Fixture("ogg-no-cover.ogg"), covered = Fixture("ogg-cover.ogg");
    const std::string tags = Fixture("ogg-cover.txt");
    ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", "sine=duration=3", "-ac", "2", "-c:a", "libvorbis", "-q:a", "3", plain}));
    WriteFileAtomic(tags, "METADATA_BLOCK_PICTURE=" + std::string(300000, 'A') + "\nTITLE=Covered\n");
    ASSERT_TRUE(RunTool({"vorbiscomment", "-w", "-c", tags, plain, covered}));
    TMediaInfoRec withCover, without;
    ASSERT_TRUE(ReadOggInfo(plain, without));
    ASSERT_TRUE(ReadOggInfo(covered, withCover));
    EXPECT_EQ(withCover.Title, "Covered");
    EXPECT_DOUBLE_EQ(withCover.Streams[0].Duration, without.Streams[0].Duration);
    // The 300000-byte field only enlarges the header. Equal durations, and bit rates within 1 of
    // each other, show that the header packets are left out of the rate.
    EXPECT_NEAR(withCover.Streams[0].BitRate, without.Streams[0].BitRate, 1);
    // Counting the field would add 300000 × 8 / 3 s = 800 kbit/s, far above this bound of 200.
    EXPECT_LT(without.Streams[0].BitRate, 200);
}

TEST(OggReader, ID3v2TagInFrontIsSkipped) {
    // This is an ID3v2.3 header with revision 0 and flags 0, then a synchsafe size of 0,0,1,0,
    // which is 1 × 128 = 128 body bytes.
    Bytes id3 = Cat(Str("ID3"), Bytes{3, 0, 0, 0, 0, 1, 0}, Bytes(128, 0)); // size 128
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.Read(WriteBytes("id3.ogg", Cat(id3, OggFile({.fields = {"TITLE=x"}})))));
    EXPECT_TRUE(ogg.Valid());
    // 138 is the 10-byte ID3 header plus its 128-byte body; the Ogg pages begin right after it.
    EXPECT_EQ(ogg.ID3v2Size(), 138u);
    EXPECT_EQ(ogg.Title(), "x");
}

TEST(OggReader, FilesThatAreNoValidVorbisLeaveTheRecordUntouched) {
    Bytes noVorbis = OggFile({});
    // Byte 29 is the first letter of the signature in the identification packet (a 27-byte page
    // header, one lacing byte, then the type byte at 28), so an upper-case 'V' breaks it.
    noVorbis[29] = 'V';
    Bytes truncated = OggFile({});
    // 40 bytes end inside the identification packet, which runs from byte 28 to byte 58.
    truncated.resize(40);
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"not Ogg", Bytes(5000, 'O')},
        {"no vorbis identification", noVorbis},
        {"truncated identification", truncated},
        {"six channels", OggFile({.channels = 6, .fields = {}})},
        {"sample rate 0", OggFile({.rate = 0, .fields = {}})},
        {"0.1 s or less", OggFile({.fields = {}, .samples = 4410})},
        {"no samples and no nominal rate", OggFile({.nominal = 0, .fields = {}, .samples = 0})},
        {"ID3 size past the end", Cat(Str("ID3"), Bytes{3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F})},
    };
    for (const Case& c : cases) {
        TMediaInfoRec rec;
        rec.Title = "kept";
        // Every case must fail and leave the preset Title and StreamCount as they were, so the
        // record may only be filled once all checks pass. 0.1 s is 4410 / 44100 and is itself
        // rejected. The ID3 case claims a synchsafe size of four 0x7F bytes, 268435455, in a
        // 10-byte file.
        EXPECT_FALSE(ReadOggInfo(WriteBytes("invalid.ogg", c.bytes), rec)) << c.what;
        EXPECT_EQ(rec.Title, "kept") << c.what;
        EXPECT_EQ(rec.StreamCount, 0) << c.what;
    }
}

TEST(OggReader, HostileCommentLengthsAndCountsStopAtThePacketEnd) {
    // The vendor has length 6, then a field count of 0xFFFFFFFF with only two fields present. The
    // second field claims 0xFFFFFFF0 bytes though only 10 remain, and the packet has no closing
    // framing byte.
    Bytes packet = Cat(Bytes{3}, Str("vorbis"), LE32(6), Str("vendor"), LE32(0xFFFFFFFF), LE32(7),
                       Str("TITLE=t"), LE32(0xFFFFFFF0), Str("ARTIST=cut"));
    Bytes bytes = Cat(OggPage(0, Ident(2, 44100, 128000), 0), OggPage(0, packet, 1),
                      OggPage(441000, Bytes(4000, 1), 2));
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.Read(WriteBytes("hostile.ogg", bytes)));
    EXPECT_EQ(ogg.Vendor(), "vendor");
    EXPECT_EQ(ogg.Title(), "t");
    EXPECT_EQ(ogg.Artist(), ""); // the field is cut off by the packet's end
    // The overlong length and count end the comment walk without making the file invalid, and the
    // first field, which fits, is kept.
    EXPECT_TRUE(ogg.Valid());
}

} // namespace
} // namespace qv
