#include "mediainfo/AC3.h"
#include "mediainfo/VX_MediaInfo.h"

#include "TestMedia.h"

namespace qv {
namespace {

using namespace qv::test;

// Sync word, CRC, fscod/frmsizecod, bsid/bsmod, acmod and the rest of the frame.
// `bsi`: the bits after acmod in the same byte (mix levels, surround mode, the LFE flag).
Bytes Ac3(std::uint8_t fscod, std::uint8_t frmsizecod, std::uint8_t acmod, std::size_t size = 1000,
          std::uint8_t bsi = 0) {
    Bytes b = {0x0B,
               0x77,
               0x12,
               0x34,
               static_cast<std::uint8_t>(fscod << 6 | frmsizecod),
               0x40,
               static_cast<std::uint8_t>(acmod << 5 | bsi)};
    b.resize(size, 0xAA);
    return b;
}

TEST(Ac3Reader, ReadsAnEncodedFile) {
    std::string file = Fixture("ffmpeg.ac3");
    ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", "sine=duration=2:sample_rate=48000", "-ac", "2", "-c:a", "ac3",
                        "-b:a", "192k", file}));
    TMediaInfoRec rec;
    ASSERT_TRUE(ReadAc3Info(file, rec));
    EXPECT_EQ(rec.FileName, file);
    EXPECT_EQ(rec.StreamCount, 1);
    const TStreamInfo& s = rec.Streams[0];
    EXPECT_EQ(s.Kind, skAudio);
    EXPECT_EQ(s.Compression, 0x2001);
    EXPECT_EQ(s.SampleRate, 48000);
    EXPECT_EQ(s.Channels, 2);
    EXPECT_EQ(s.BitRate, 192);
    EXPECT_EQ(s.BitCount, 16);
    EXPECT_NEAR(s.Duration, 2.0, 0.05);
    // 192 kbit/s against 48 kHz 16-bit stereo PCM (1536 kbit/s): one eighth.
    EXPECT_NEAR(s.VBitRate, 12.5, 0.1);
    EXPECT_TRUE(rec.Title.empty() && rec.Artist.empty());
}

TEST(Ac3Reader, HeaderFields) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::int32_t rate, channels, bitRate;
    } cases[] = {
        {"48 kHz, 32 kbit/s, 2/0", Ac3(0, 0, 2), 48000, 2, 32},
        {"44.1 kHz, 640 kbit/s, 1/0", Ac3(1, 37, 1), 44100, 1, 640},
        {"32 kHz, 448 kbit/s, 3/2", Ac3(2, 30, 7), 32000, 5, 448},
        {"dual mono 1+1", Ac3(0, 3, 0), 48000, 2, 40},
        {"3/1", Ac3(0, 16, 5), 48000, 4, 128},
        // The LFE flag's place depends on the mode: 5.1 is six channels.
        {"3/2 with LFE", Ac3(0, 30, 7, 1000, 0x01), 48000, 6, 448},
        {"2/0 with LFE", Ac3(0, 16, 2, 1000, 0x04), 48000, 3, 128},
        {"1/0 with LFE", Ac3(0, 16, 1, 1000, 0x10), 48000, 2, 128},
    };
    for (const Case& c : cases) {
        TAC3 ac3;
        ASSERT_TRUE(ac3.Read(WriteBytes("fields.ac3", c.bytes))) << c.what;
        EXPECT_EQ(ac3.SampleRate(), c.rate) << c.what;
        EXPECT_EQ(ac3.Channels(), c.channels) << c.what;
        EXPECT_EQ(ac3.BitRate(), c.bitRate) << c.what;
        EXPECT_DOUBLE_EQ(ac3.Duration(), 1000 * 8.0 / 1000 / c.bitRate) << c.what;
    }
}

// ffmpeg -ac 6 -c:a ac3 writes 3/2 with the LFE channel.
TEST(Ac3Reader, FivePointOneIsSixChannels) {
    const std::string file = Fixture("ffmpeg-51.ac3");
    ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", "sine=duration=1:sample_rate=48000", "-af",
                        "pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0", "-c:a", "ac3", file}));
    TMediaInfoRec rec;
    ASSERT_TRUE(ReadAc3Info(file, rec));
    EXPECT_EQ(rec.Streams[0].Channels, 6);
}

// The reserved sample-rate code: duration from the bit rate alone, the ratio against the
// 44-byte header only.
TEST(Ac3Reader, ReservedSampleRateCode) {
    TMediaInfoRec rec;
    ASSERT_TRUE(ReadAc3Info(WriteBytes("fscod3.ac3", Ac3(3, 8, 2, 4400)), rec));
    EXPECT_EQ(rec.Streams[0].SampleRate, 0);
    EXPECT_DOUBLE_EQ(rec.Streams[0].Duration, 4400 * 8.0 / 1000 / 64);
    EXPECT_DOUBLE_EQ(rec.Streams[0].VBitRate, 4400 / 44.0 * 100);
}

TEST(Ac3Reader, FilesWithoutAnAc3FrameLeaveTheRecordUntouched) {
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"sync word only", {0x0B, 0x77}},
        {"byte-swapped sync word", {0x77, 0x0B, 0, 0, 0, 0, 0, 0}},
        {"reserved frame-size code 38", Ac3(0, 38, 2)},
        {"reserved frame-size code 63", Ac3(1, 63, 2)},
    };
    for (const Case& c : cases) {
        TMediaInfoRec rec;
        rec.FileName = "kept";
        EXPECT_FALSE(ReadAc3Info(WriteBytes("invalid.ac3", c.bytes), rec)) << c.what;
        EXPECT_EQ(rec.FileName, "kept") << c.what;
        EXPECT_EQ(rec.StreamCount, 0) << c.what;
    }
    // A file that cannot be opened ends the request, as for WAV files, and the collector passes
    // that on so that the playlist skips the file.
    TMediaInfoRec rec;
    EXPECT_THROW(ReadAc3Info(Fixture("no-such-file.ac3"), rec), MediaFileError);
    EXPECT_THROW(CollectMediaInfo(rec, Fixture("no-such-file.ac3"), true), MediaFileError);
}

} // namespace
} // namespace qv
