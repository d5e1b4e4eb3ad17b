// The sound cues: their WAV files decode as what they claim, and a cue plays through a sink
// standing in for an audio device.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "TestSupport.h"
#include "desktop/SoundCue.h"
#include "engine/MediaDevices.h"
#include "platform/Bytes.h"

namespace qv {
namespace {

// The number of samples ffmpeg decodes from a WAV file (-1 when it fails).
long DecodedSamples(const std::string& path) {
    const std::string cmd = "ffmpeg -nostdin -v error -i '" + path + "' -f s16le -ac 1 - 2>/dev/null | wc -c";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    long bytes = -1;
    if (std::fscanf(p, "%ld", &bytes) != 1) bytes = -1;
    pclose(p);
    return bytes / 2;
}

TEST(SoundCue, EachCueIsAShortMonoWaveThatDecodesToItsLength) {
    struct Case {
        TSoundCue cue;
        int ms;
    };
    test::TempDir dir;
    for (const Case c : {Case{TSoundCue::W1, 120}, Case{TSoundCue::W2, 130}}) {
        const std::vector<std::uint8_t>& wav = SoundCueWave(c.cue);
        const ByteView v(wav);
        EXPECT_EQ(v.le32(4), wav.size() - 8);
        EXPECT_EQ(v.le16(22), 1);      // mono
        EXPECT_EQ(v.le32(24), 22050u); // rate
        EXPECT_EQ(v.le32(40), wav.size() - 44);
        const long samples = 22050L * c.ms / 1000;
        EXPECT_EQ(static_cast<long>(v.le32(40)) / 2, samples);
        const std::string file = dir.write("cue.wav", wav);
        if (std::system("command -v ffmpeg > /dev/null") == 0) {
            EXPECT_EQ(DecodedSamples(file), samples);
        }
    }
    EXPECT_NE(SoundCueWave(TSoundCue::W1), SoundCueWave(TSoundCue::W2));
}

TEST(SoundCue, PlaysIntoADeviceAndIsSilentWithoutOne) {
    const int before = SoundCueRequests();
    SetSoundCueSinkOverride("fakesink sync=true");
    EXPECT_TRUE(PlaySoundCue(TSoundCue::W1));
    EXPECT_TRUE(PlaySoundCue(TSoundCue::W2));
    SetSoundCueSinkOverride("");
    if (AudioSinkDeviceNames().empty()) {
        EXPECT_FALSE(PlaySoundCue(TSoundCue::W1));
    }
    EXPECT_EQ(SoundCueRequests(), before + 3);
}

} // namespace
} // namespace qv
