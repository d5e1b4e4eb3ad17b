// The media detector on GStreamer's discoverer, through the collector's fall-back, on files that
// ffmpeg makes for each test.
#include <filesystem>
#include <gtest/gtest.h>

#include "TestMedia.h"
#include "engine/DiscovererDetector.h"
#include "mediainfo/VX_DS_MediaInfo.h"

using namespace qv;
using namespace qv::test;

// GStreamer and glib keep process-wide allocations until exit, which the leak checker of the
// sanitizer build would report.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

class Discoverer : public ::testing::Test {
protected:
    void SetUp() override { InstallDiscovererDetector(); }
    void TearDown() override { SetMediaDetectorFactory(nullptr); }

    // ffmpeg with lavfi sources; the arguments after the inputs, then the output name.
    std::string Make(const std::string& inputs, const std::string& name) {
        const std::string out = dir.path() + "/" + name;
        const std::string cmd =
            "ffmpeg -nostdin -hide_banner -loglevel error -y " + inputs + " '" + out + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return out;
    }
    TempDir dir;
};

} // namespace

TEST_F(Discoverer, VideoAndAudioStreamsOfAnAvi) {
    const std::string f = Make("-f lavfi -i testsrc=size=320x240:rate=25:duration=1 -f lavfi -i "
                               "sine=sample_rate=22050:duration=1 -c:v mjpeg -c:a pcm_s16le -ac 2",
                               "clip.avi");
    TMediaInfoRec rec;
    ASSERT_TRUE(ReadDirectShowInfo(rec, f));
    ASSERT_EQ(rec.StreamCount, 2);
    const TStreamInfo& v = rec.Streams[0];
    EXPECT_EQ(v.Kind, skVideo);
    EXPECT_EQ(v.TypeText, "Video");
    EXPECT_EQ(v.Width, 320);
    EXPECT_EQ(v.Height, 240);
    EXPECT_NEAR(v.FrameRate, 25, 1e-6);
    EXPECT_EQ(v.Compression, static_cast<std::int32_t>(MakeFourCC("MJPG")));
    EXPECT_NEAR(v.Duration, 1.0, 0.1);
    const TStreamInfo& a = rec.Streams[1];
    EXPECT_EQ(a.Kind, skAudio);
    EXPECT_EQ(a.TypeText, "Audio");
    EXPECT_EQ(a.Compression, 1);
    EXPECT_EQ(a.SampleRate, 22050);
    EXPECT_EQ(a.Channels, 2);
    EXPECT_EQ(a.BitRate, 706); // 22050 x 2 x 16 bit
    EXPECT_EQ(rec.FileName, f);
}

TEST_F(Discoverer, WrappersAreNoStreams) {
    // An MP3 behind an ID3v2 tag is one stream, not two.
    const std::string mp3 = dir.path() + "/tagged.mp2";
    std::filesystem::copy_file(Fixture("lame-cbr-id3.mp3"), mp3);
    TMediaInfoRec rec;
    ASSERT_TRUE(ReadDirectShowInfo(rec, mp3));
    EXPECT_EQ(rec.StreamCount, 1);
    EXPECT_EQ(rec.Streams[0].Compression, 0x55);
    EXPECT_EQ(rec.Streams[0].Kind, skAudio);

    // A MIDI file: the discoverer's levels give no stream, the MIDI rule gives one.
    Bytes mid = Str("MThd");
    mid.insert(mid.end(), {0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60});
    Append(mid, "MTrk");
    mid.insert(mid.end(), {0, 0, 0, 12, 0, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x40, 0, 0xFF, 0x2F, 0});
    TMediaInfoRec m;
    ASSERT_TRUE(ReadDirectShowInfo(m, dir.write("song.mid", mid)));
    EXPECT_EQ(m.StreamCount, 1);
    EXPECT_EQ(m.Streams[0].Kind, skMidi);
}

TEST_F(Discoverer, NeverMoreThanFourSlots) {
    std::string inputs, maps;
    for (int i = 0; i < 6; ++i) {
        inputs += "-f lavfi -i sine=frequency=" + std::to_string(300 + 100 * i) + ":duration=0.5 ";
        maps += "-map " + std::to_string(i) + " ";
    }
    const std::string f = Make(inputs + maps + "-c:a pcm_s16le", "six.mka");
    TMediaInfoRec rec;
    ASSERT_TRUE(ReadDirectShowInfo(rec, f));
    EXPECT_EQ(rec.StreamCount, 4);
}

TEST_F(Discoverer, NotMedia) {
    TMediaInfoRec rec;
    EXPECT_FALSE(ReadDirectShowInfo(rec, dir.write("notes.xyz", Str("just some text, not media\n"))));
    EXPECT_EQ(rec.StreamCount, 0);
}
