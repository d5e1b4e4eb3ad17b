// What the full engine does with the sound of a file: fades heard through the PCM tap, the tap's
// own conversion, files of audio kinds that also carry pictures, and the length of MP3 files
// without a VBR header.
#include <gst/gst.h>
#include <gtest/gtest.h>

#include "EngineFixtures.h"
#include "EngineTestTools.h"
#include "engine/FrameCapture.h"
#include "engine/MediaEngine.h"
#include "mediainfo/MPEGaudio.h"

namespace qv {
namespace {

using namespace qv::test;

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

class EngineAudio : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<TMediaEngine>(1, 0);
        engine->ForceNullAudio = true;
    }
    void Tap() {
        engine->OnPCMData = [this](const std::uint8_t* data, std::uint32_t size, std::uint8_t bits,
                                   std::uint32_t rate, std::uint8_t channels, int,
                                   std::uint32_t) { pcm.Take(data, size, bits, rate, channels); };
    }
    void TearDown() override { engine.reset(); } // the tap writes into pcm until the pipeline stops

    PcmCollector pcm;
    std::unique_ptr<TMediaEngine> engine;
};

// Windows of a ramp: each within tolerance of going the one way, none more than 3 dB from the
// one before.
void ExpectSmooth(const std::vector<double>& levels, bool rising) {
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const double change = levels[i] - levels[i - 1];
        EXPECT_LE(std::abs(change), 3.0)
            << "window " << i << ": " << levels[i - 1] << " -> " << levels[i] << " dB";
        EXPECT_GE(rising ? change : -change, -0.5) << "window " << i << " turns back";
    }
}

TEST_F(EngineAudio, FadesAreSmoothRampsHeardWhole) {
    Tap();
    ASSERT_TRUE(engine->OpenMedia(LongToneFile(), 0, false));
    engine->SetVolume(0, 100);

    pcm.Record(true);
    engine->FadeIn(0); // from the stopped slot: nothing decoded at full volume before is heard
    EXPECT_TRUE(engine->IsPlaying(0));
    RunEvents(400);
    pcm.Record(false);
    const std::vector<double> in = pcm.Envelope();
    ASSERT_GT(in.size(), 50u);
    const double full = in.back();
    EXPECT_NEAR(full, 20 * std::log10(0.8 / std::sqrt(2.0)), 0.5); // the tone's own level
    EXPECT_LE(in.front(), full - 55) << "the fade-in starts 60 dB down";
    ExpectSmooth(in, true);

    pcm.Record(true);
    engine->FadeOut(0, fmPause);
    RunEvents(300); // paused: what the mixer had passed on before the pause comes in
    pcm.Record(false);
    const std::vector<double> out = pcm.Envelope();
    ASSERT_GT(out.size(), 25u);
    EXPECT_NEAR(out.front(), full, 1.0);
    ExpectSmooth(out, false);
    EXPECT_LE(out.back(), full - 60) << "a fade-out to a pause ends 60 dB down";
    EXPECT_EQ(engine->GetPlayState(0), psPaused);
}

// The sink gets the decoder's own samples (Vorbis: 32-bit floats); a tap gets 16-bit ones of
// the same sound.
TEST_F(EngineAudio, OnlyATapConvertsToSixteenBits) {
    for (const bool tapped : {false, true}) {
        SCOPED_TRACE(tapped ? "tapped" : "not tapped");
        engine = std::make_unique<TMediaEngine>(1, 0);
        engine->ForceNullAudio = true;
        if (tapped) Tap();
        pcm.Record(true);
        ASSERT_TRUE(engine->OpenMedia(VorbisFile(), 0, true));
        GstElement* pipeline = PipelineOf(*engine, 0);
        ASSERT_NE(pipeline, nullptr);
        const std::vector<std::string> sinks = ElementsOfClass(pipeline, {"Sink"});
        ASSERT_EQ(sinks.size(), 1u);
        GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), sinks[0].c_str());
        GstPad* in = gst_element_get_static_pad(sink, "sink");
        GstCaps* caps = gst_pad_get_current_caps(in);
        ASSERT_NE(caps, nullptr);
        EXPECT_STREQ(gst_structure_get_string(gst_caps_get_structure(caps, 0), "format"), "F32LE");
        gst_caps_unref(caps);
        gst_object_unref(in);
        gst_object_unref(sink);
        gst_object_unref(pipeline);
        RunEvents(400);
        pcm.Record(false);
        engine->CloseMedia(0);
        std::lock_guard<std::mutex> g(pcm.lock);
        if (!tapped) {
            EXPECT_TRUE(pcm.samples.empty());
            continue;
        }
        EXPECT_EQ(pcm.bits, 16);
        EXPECT_EQ(pcm.channels, 2);
        ASSERT_GT(pcm.samples.size(), 8000u);
        EXPECT_GT(TonePower(pcm.samples, 2, pcm.rate, 440), 100 * TonePower(pcm.samples, 2, pcm.rate, 1000));
    }
}

// Ogg with Theora and ASF with WMV are audio files by their extensions: their sound plays and
// their pictures are not decoded at all; a video file's are.
TEST_F(EngineAudio, AudioFilesDecodeNoPictures) {
    const struct {
        std::string file;
        bool pictures;
    } cases[] = {{TheoraOggFile(), false}, {AsfWithVideoFile(), false}, {VideoFile(), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(engine->OpenMedia(c.file, 0, true));
        EXPECT_EQ(engine->AudioStreamCount(0), 1);
        GstElement* pipeline = PipelineOf(*engine, 0);
        ASSERT_NE(pipeline, nullptr);
        const bool decoded = !ElementsOfClass(pipeline, {"Decoder", "Video"}).empty() ||
                             !ElementsOfClass(pipeline, {"Decoder", "Image"}).empty();
        gst_object_unref(pipeline);
        EXPECT_EQ(decoded, c.pictures);
        EXPECT_TRUE(WaitUntil([&] { return engine->Position(0) > 300; }, 5000));
        engine->CloseMedia(0);
    }
}

// GStreamer extrapolates the length of such a file from its first frames; ours comes from the
// MPEG reader, and so does the frame capture's.
TEST_F(EngineAudio, AnMp3WithoutVbrHeaderTakesTheReadersLength) {
    const std::string file = VbrMp3NoHeaderFile();
    TMPEGaudio mpeg;
    ASSERT_TRUE(mpeg.Read(file));
    ASSERT_TRUE(mpeg.IsValid());
    ASSERT_FALSE(mpeg.VBR().Found);
    const double readerMs = mpeg.DurationSeconds() * 1000;
    ASSERT_TRUE(engine->OpenMedia(file, 0, false));
    EXPECT_NEAR(engine->Duration(0), readerMs, 1.0);
    EXPECT_NEAR(FirstStreamLength(file) * 1000, readerMs, 1.0);
}

} // namespace
} // namespace qv
