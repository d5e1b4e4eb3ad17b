// The MPEG audio reader on files made by lame and ffmpeg, and on hand-made frame sequences for
// the edge cases of the frame search and the VBR headers.
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

#include "TestMedia.h"
#include "mediainfo/MPEGaudio.h"

using namespace qv;
using namespace qv::test;

namespace {

struct EncodedCase {
    const char* file;
    int compression, sampleRate, channels, mode, bitRate;
    bool vbr;
    double duration; // what mediainfo reports for the file, seconds
    const char* encoder;
};

Bytes Header(std::uint32_t h) {
    Bytes b;
    AppendBE32(b, h);
    return b;
}

// A first frame that carries a VBR header at `offset` followed by plain frames.
Bytes VbrFile(std::size_t offset, const Bytes& vbrHeader, int frames = 60) {
    Bytes first = MpegFrames(kMp3Header, kMp3FrameLength, 1);
    std::copy(vbrHeader.begin(), vbrHeader.end(), first.begin() + static_cast<long>(offset));
    Append(first, MpegFrames(kMp3Header, kMp3FrameLength, frames));
    return first;
}

Bytes XingHeader(std::uint32_t frames, std::uint32_t bytes, std::string_view vendor) {
    Bytes x = Str("Xing");
    AppendBE32(x, 0x0F);
    AppendBE32(x, frames);
    AppendBE32(x, bytes);
    x.resize(120, 0);
    Append(x, vendor);
    return x;
}

} // namespace

TEST(MPEGaudio, FilesFromRealEncoders) {
    const EncodedCase cases[] = {
        {"lame-cbr-id3.mp3", 85, 44100, 2, 1, 128, false, 3.030, "LAME 3.100"},
        {"lame-vbr-xing.mp3", 85, 44100, 2, 1, 53, true, 3.030, "LAME 3.100"},
        {"lame-mpeg2-mono.mp3", 85, 22050, 1, 3, 32, false, 3.056, "LAME 3.100"},
        // ffmpeg's lame leaves "LAME" followed by padding last in the block: the bare name.
        {"ffmpeg-id3v24-utf8.mp3", 85, 44100, 2, 0, 96, false, 3.030, "LAME"},
        {"ffmpeg-layer2.mp3", 80, 44100, 2, 0, 192, false, 3.004, "QDesign"},
    };
    for (const EncodedCase& c : cases) {
        SCOPED_TRACE(c.file);
        TMediaInfoRec rec;
        ASSERT_TRUE(ReadMpegInfo(Fixture(c.file), rec));
        const TStreamInfo& s = rec.Streams[0];
        EXPECT_EQ(rec.StreamCount, 1);
        EXPECT_EQ(rec.FileName, Fixture(c.file));
        EXPECT_EQ(s.Kind, skAudio);
        EXPECT_EQ(s.Compression, c.compression);
        EXPECT_EQ(s.SampleRate, c.sampleRate);
        EXPECT_EQ(s.Channels, c.channels);
        EXPECT_EQ(s.BitCount, c.mode);
        EXPECT_NEAR(s.BitRate, c.bitRate, c.vbr ? 2 : 0);
        EXPECT_EQ(s.VBitRate, c.vbr ? 1 : 0);
        EXPECT_NEAR(s.Duration, c.duration, 0.06);
        EXPECT_EQ(s.TypeText, c.encoder);
    }
}

TEST(MPEGaudio, HeaderTestRejectsReservedCodes) {
    const struct {
        std::uint32_t header;
        bool ok;
    } cases[] = {
        {kMp3Header, true},  {0xFFEB9044, false}, // reserved version
        {0xFFF99044, false},                      // layer code 0
        {0xFFFB0044, false}, {0xFFFBF044, false}, // bit-rate index 0 and 15
        {0xFFFB9C44, false},                      // reserved sample rate
        {0xFFFB9046, false},                      // reserved emphasis
        {0xFEFB9044, false},                      // no sync
    };
    for (const auto& c : cases) {
        const Bytes b = Header(c.header);
        EXPECT_EQ(LooksLikeFrameHeader(b.data()), c.ok) << std::hex << c.header;
    }
}

TEST(MPEGaudio, FrameLengthsOfEveryLayer) {
    const struct {
        std::uint32_t header;
        int length;
    } cases[] = {
        {kMp3Header, 417}, // MPEG-1 Layer III 128 kbit/s 44100 Hz
        {0xFFFB9244, 418}, // the same, padded
        {0xFFFDA044, 626}, // MPEG-1 Layer II 192 kbit/s 44100 Hz
        {0xFFFF9044, 313}, // MPEG-1 Layer I 288 kbit/s 44100 Hz: 48 x 288000 / 44100
        {0xFFFF9244, 317}, // padded by one 4-byte slot
        {0xFFF380C4, 208}, // MPEG-2 Layer III 64 kbit/s 22050 Hz: 72 x 64000 / 22050
        {0xFFF780C4, 278}, // MPEG-2 Layer I 128 kbit/s 22050 Hz: 384 samples, so 48 as in MPEG-1
        {0xFFE380C4, 417}, // MPEG 2.5 Layer III 64 kbit/s 11025 Hz
    };
    for (const auto& c : cases) {
        const Bytes b = Header(c.header);
        ASSERT_TRUE(LooksLikeFrameHeader(b.data())) << std::hex << c.header;
        EXPECT_EQ(FrameLength(DecodeFrameHeader(b.data())), c.length) << std::hex << c.header;
    }
}

TEST(MPEGaudio, Mpeg2LayerOneStreamIsFoundAndTimed) {
    TempDir dir;
    const std::string f = dir.write("l1.mp3", MpegFrames(0xFFF780C4, 278, 200));
    TMPEGaudio m;
    ASSERT_TRUE(m.Read(f));
    ASSERT_TRUE(m.IsValid());
    EXPECT_EQ(m.Frame().Size, 278);
    // 200 frames of 384 samples at 22050 Hz.
    EXPECT_NEAR(m.DurationSeconds(), 200 * 384 / 22050.0, 0.01);
}

TEST(MPEGaudio, FrameSearchRunsInNonOverlappingBlocks) {
    // Junk that never looks like a sync word, then frames. Only the first 1730 positions of each
    // 3458-byte block are tried, so a stream starting at 2000 is first seen at 2000 + 4 x 417.
    const struct {
        std::size_t junk;
        std::int64_t found;
    } cases[] = {{0, 0}, {1000, 1000}, {2000, 2000 + 4 * 417}, {5000, 5000}};
    TempDir dir;
    for (const auto& c : cases) {
        Bytes b(c.junk, 0x55);
        Append(b, MpegFrames(kMp3Header, kMp3FrameLength, 100));
        TMPEGaudio m;
        ASSERT_TRUE(m.Read(dir.write("junk.mp3", b)));
        ASSERT_TRUE(m.IsValid()) << c.junk;
        EXPECT_EQ(m.AudioStart(), c.found) << c.junk;
    }
}

TEST(MPEGaudio, RejectsWhatIsNotAStream) {
    TempDir dir;
    Bytes lone = Header(kMp3Header);
    lone.resize(20000, 0); // one header, no second one at the frame length
    Bytes tooShort = MpegFrames(kMp3Header, kMp3FrameLength, 3);
    tooShort.resize(1500); // shorter than the searchable block
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {{"lone.mp3", lone}, {"short.mp3", tooShort}, {"empty.mp3", {}}, {"text.mp3", Str("hello")}};
    for (const auto& c : cases) {
        TMediaInfoRec rec;
        EXPECT_FALSE(ReadMpegInfo(dir.write(c.name, c.bytes), rec)) << c.name;
        EXPECT_EQ(rec.StreamCount, 0) << c.name;
        EXPECT_TRUE(rec.FileName.empty()) << c.name;
    }
    EXPECT_FALSE(ReadMpegInfo(dir.path() + "/missing.mp3", *std::make_unique<TMediaInfoRec>()));
}

TEST(MPEGaudio, TruncatedLastFrameStillReads) {
    TempDir dir;
    Bytes b = MpegFrames(kMp3Header, kMp3FrameLength, 50);
    b.resize(b.size() - 200);
    TMPEGaudio m;
    ASSERT_TRUE(m.Read(dir.write("cut.mp3", b)));
    EXPECT_TRUE(m.IsValid());
    EXPECT_NEAR(m.DurationSeconds(), double(b.size()) * 8 / 128000, 1e-9);
}

TEST(MPEGaudio, HugeID3v2SizeCountsAsNoTag) {
    Bytes b = Str("ID3");
    Append(b, Bytes{3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}); // 256 MiB, far beyond the file
    b.resize(100, 0);
    Append(b, MpegFrames(kMp3Header, kMp3FrameLength, 40));
    TempDir dir;
    TMPEGaudio m;
    ASSERT_TRUE(m.Read(dir.write("huge.mp3", b)));
    EXPECT_EQ(m.ID3v2().TagSize(), 0u);
    EXPECT_TRUE(m.IsValid());
    EXPECT_EQ(m.AudioStart(), 100);
}

TEST(MPEGaudio, VbrHeaders) {
    Bytes vbri = Str("VBRI");
    vbri.insert(vbri.end(), {0, 1, 0, 0, 0, 80}); // version, delay, quality 80
    AppendBE32(vbri, 100 * 417);                  // bytes
    AppendBE32(vbri, 100);                        // frames
    const struct {
        const char* name;
        Bytes file;
        std::uint16_t bitRate;
        double duration;
        const char* encoder;
    } cases[] = {
        // VBRI sits 32 bytes after the header in every mode: Fraunhofer's encoder.
        {"vbri", VbrFile(36, vbri), 128, 100 * 1152 / 44100.0, "FhG"},
        {"xing", VbrFile(36, XingHeader(1000, 1000 * 300, "")), 92, 1000 * 1152 / 44100.0, "Xing"},
        {"xing-lame", VbrFile(36, XingHeader(1000, 1000 * 300, "LAME3.99r")), 92, 1000 * 1152 / 44100.0,
         "LAME 3.99"},
        {"xing-lame-odd-version", VbrFile(36, XingHeader(1000, 1000 * 300, "LAMEabcd")), 92,
         1000 * 1152 / 44100.0, "LAME"},
        // A frame count of 0 leaves the constant-rate formulas in charge.
        {"xing-no-frames", VbrFile(36, XingHeader(0, 0, "")), 128, 61 * 417 * 8 / 128000.0, "Xing"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMediaInfoRec rec;
        ASSERT_TRUE(ReadMpegInfo(dir.write(std::string(c.name) + ".mp3", c.file), rec));
        EXPECT_EQ(rec.Streams[0].VBitRate, 1);
        EXPECT_EQ(rec.Streams[0].BitRate, c.bitRate);
        EXPECT_NEAR(rec.Streams[0].Duration, c.duration, 1e-9);
        EXPECT_EQ(rec.Streams[0].TypeText, c.encoder);
    }
}

// lame -V 2 -t writes no Xing header: the frames' rates differ and are counted (116 frames of
// 1152 samples, where every peer reader estimates 3.66 s from the first frame's rate).
TEST(MPEGaudio, VariableRateWithoutHeaderIsCountedUnlessFast) {
    TMediaInfoRec rec;
    ASSERT_TRUE(ReadMpegInfo(Fixture("lame-vbr-no-header.mp3"), rec));
    EXPECT_NEAR(rec.Streams[0].Duration, 116 * 1152 / 44100.0, 1e-9);
    EXPECT_EQ(rec.Streams[0].VBitRate, 1);
    const std::int64_t size = static_cast<std::int64_t>(std::filesystem::file_size(Fixture("lame-vbr-no-header.mp3")));
    EXPECT_NEAR(rec.Streams[0].BitRate, size * 8 / (116 * 1152 / 44100.0) / 1000, 1.5);

    TMediaInfoRec fast;
    ASSERT_TRUE(ReadMpegInfo(Fixture("lame-vbr-no-header.mp3"), fast, true));
    EXPECT_EQ(fast.Streams[0].VBitRate, 1);
    EXPECT_GT(std::abs(fast.Streams[0].Duration - rec.Streams[0].Duration), 0.1) << "fast mode does not count";

    // By hand: frames of 128 and 192 kbit/s with damage (junk, a false sync) in the middle; the
    // count passes the damage and finds every frame.
    Bytes varied = MpegFrames(kMp3Header, 417, 10) + MpegFrames(0xFFFBB044, 626, 10);
    Append(varied, Bytes(500, 0x55));
    Append(varied, Bytes{0xFF, 0xFB, 0x90, 0x44});
    Append(varied, Bytes(500, 0x55));
    Append(varied, MpegFrames(kMp3Header, 417, 10) + MpegFrames(0xFFFBB044, 626, 10));
    TempDir dir;
    TMPEGaudio counted;
    ASSERT_TRUE(counted.Read(dir.write("damaged.mp3", varied)));
    EXPECT_TRUE(counted.VariableWithoutHeader());
    EXPECT_EQ(counted.CountedFrames(), 40u);

    // Constant-rate files are not walked.
    TMPEGaudio cbr;
    ASSERT_TRUE(cbr.Read(Fixture("lame-cbr-id3.mp3")));
    EXPECT_FALSE(cbr.IsVariable());
    EXPECT_EQ(cbr.CountedFrames(), 0u);
}

// An APEv2 tag (header, one item, footer) in front of the ID3v1 tag is not audio.
TEST(MPEGaudio, ApeTagBytesAreNoAudio) {
    Bytes ape;
    auto apeHeader = [&](bool header) {
        Append(ape, "APETAGEX");
        for (std::uint32_t v : {2000u, 32u + 19u, 1u, header ? 0xA0000000u : 0x80000000u})
            for (int k = 0; k < 4; ++k)
                ape.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
        ape.resize(ape.size() + 8, 0);
    };
    apeHeader(true);
    for (std::uint8_t b : {5, 0, 0, 0, 0, 0, 0, 0})
        ape.push_back(b);
    Append(ape, "Title");
    ape.push_back(0);
    Append(ape, "Apple");
    apeHeader(false);
    Bytes tag = Str("TAG");
    tag.resize(128, 0);
    const Bytes audio = MpegFrames(kMp3Header, kMp3FrameLength, 100);
    TempDir dir;
    TMPEGaudio plain, tagged;
    ASSERT_TRUE(plain.Read(dir.write("plain.mp3", audio + tag)));
    ASSERT_TRUE(tagged.Read(dir.write("ape.mp3", audio + ape + tag)));
    EXPECT_EQ(tagged.ApeTagSize(), static_cast<std::int64_t>(ape.size()));
    EXPECT_EQ(tagged.AudioEnd(), static_cast<std::int64_t>(audio.size()));
    EXPECT_DOUBLE_EQ(tagged.DurationSeconds(), plain.DurationSeconds());
}

// A file that is no MPEG audio is not read to its end: the search stops a mebibyte behind the tag.
TEST(MPEGaudio, FrameSearchIsBounded) {
    TempDir dir;
    for (const auto& [junk, found] : {std::pair{std::size_t(100000), true}, {std::size_t(3) << 20, false}}) {
        SCOPED_TRACE(junk);
        Bytes b(junk, 0x55);
        Append(b, MpegFrames(kMp3Header, kMp3FrameLength, 20));
        MediaFile file;
        ASSERT_TRUE(file.Open(dir.write("junk.mp3", b)));
        TMPEGaudio m;
        ASSERT_TRUE(m.Read(file));
        EXPECT_EQ(m.Frame().Found, found);
        EXPECT_LT(file.SystemReads(), 100u);
    }
}

TEST(MPEGaudio, EncoderVendorTextBeforeTheID3v1Tag) {
    // No vendor text near the first frame: the block that ends where the ID3v1 tag begins is
    // searched, and a Lyrics3 block in front of the tag is part of it.
    Bytes b = MpegFrames(kMp3Header, kMp3FrameLength, 40);
    std::copy_n("LAME3.98", 8, b.end() - 300);
    Bytes tag = Str("TAG");
    tag.resize(128, 0);
    Append(b, tag);
    TempDir dir;
    TMPEGaudio m;
    ASSERT_TRUE(m.Read(dir.write("vendor.mp3", b)));
    EXPECT_EQ(m.EncoderText(), "LAME 3.98");
    EXPECT_EQ(m.AudioEnd(), static_cast<std::int64_t>(b.size()) - 128);
}

TEST(MPEGaudio, RecordFromTags) {
    TMediaInfoRec rec;
    ASSERT_TRUE(ReadMpegInfo(Fixture("lame-cbr-id3.mp3"), rec));
    EXPECT_EQ(rec.Title, "CBR Title");
    EXPECT_EQ(rec.Artist, "CBR Artist");
    EXPECT_EQ(rec.Product, "CBR Album");
    EXPECT_EQ(rec.Subject, "2001");
    EXPECT_EQ(rec.DisplayName, "7");
    EXPECT_EQ(rec.Genre, "Rock");
    EXPECT_EQ(rec.Comment, "CBR comment");
    EXPECT_EQ(rec.FileSize, static_cast<std::int32_t>(49296));
}

TEST(MPEGaudio, ConstantRateEncoderGuessAppliesItsRulesInOrder) {
    // Each later rule overrides the earlier ones, so the cases pair a header that matches two
    // rules with the one that must win.
    const struct {
        std::uint32_t header;
        int length;
        bool zeroPayload; // the six bytes after the header: Xing's encoder leaves them zero
        const char* encoder;
    } cases[] = {
        {0xFFFBB000, 626, false, "FhG"},     // 192 kbit/s stereo, no rule applies
        {0xFFFAB044, 626, false, "LAME"},    // original and protected
        {0xFFFA9004, 417, false, "Blade"},   // original and protected, but 128 kbit/s stereo
        {0xFFFBB04C, 626, false, "Xing"},    // copyright and original, not protected
        {0xFFFBB044, 626, true, "Xing"},     // original with a zero payload
        {0xFFFBB044, 626, false, "FhG"},     // original alone
        {0xFFFAB084, 626, false, "Shine"},   // dual channel and protected, over LAME
        {0xFFFCA084, 626, false, "Shine"},   // Layer II dual channel and protected, over QDesign
        {0xFFFDA044, 626, false, "QDesign"}, // Layer II
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.header << " zero payload " << c.zeroPayload);
        Bytes b = MpegFrames(c.header, c.length, 60);
        if (!c.zeroPayload) b[6] = 1;
        TMPEGaudio m;
        ASSERT_TRUE(m.Read(dir.write("guess.mp3", b)));
        ASSERT_TRUE(m.IsValid());
        EXPECT_EQ(m.EncoderText(), c.encoder);
    }
}

TEST(MPEGaudio, VbrHeaderOffsetDependsOnVersionAndMode) {
    // The Xing header follows the side information: 32 or 17 bytes for MPEG-1 (stereo or mono),
    // 17 or 9 for MPEG-2 and 2.5, each after the 4-byte header.
    const struct {
        std::uint32_t header;
        int length;
        std::size_t offset;
        double secondsPerFrame;
    } cases[] = {
        {kMp3Header, 417, 36, 1152 / 44100.0}, {0xFFFB90C4, 417, 21, 1152 / 44100.0}, // MPEG-1 mono
        {0xFFF38044, 208, 21, 576 / 22050.0}, // MPEG-2 joint stereo, 64 kbit/s
        {0xFFF380C4, 208, 13, 576 / 22050.0}, // MPEG-2 mono
        {0xFFE380C4, 417, 13, 576 / 11025.0}, // MPEG 2.5 mono
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.header);
        Bytes b = MpegFrames(c.header, c.length, 60);
        const Bytes x = XingHeader(500, 500 * 100, "");
        std::copy(x.begin(), x.end(), b.begin() + static_cast<long>(c.offset));
        TMPEGaudio m;
        ASSERT_TRUE(m.Read(dir.write("offset.mp3", b)));
        ASSERT_TRUE(m.VBR().Found);
        EXPECT_EQ(m.VBR().Frames, 500u);
        EXPECT_NEAR(m.DurationSeconds(), 500 * c.secondsPerFrame, 1e-9);

        // A VBRI header stands 32 bytes after the frame header whatever the version and mode.
        Bytes f = MpegFrames(c.header, c.length, 60);
        Bytes vbri = Str("VBRI");
        vbri.insert(vbri.end(), {0, 1, 0, 0, 0, 80});
        AppendBE32(vbri, 700 * 100);
        AppendBE32(vbri, 700);
        std::copy(vbri.begin(), vbri.end(), f.begin() + 36);
        TMPEGaudio v;
        ASSERT_TRUE(v.Read(dir.write("vbri.mp3", f)));
        ASSERT_TRUE(v.VBR().Found);
        EXPECT_EQ(v.VBR().ID, "VBRI");
        EXPECT_NEAR(v.DurationSeconds(), 700 * c.secondsPerFrame, 1e-9);
    }
}
