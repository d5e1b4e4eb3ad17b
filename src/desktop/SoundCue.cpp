/*
 * Makes each cue's WAV once and plays it through a new GStreamer pipeline of appsrc, wavparse,
 * audioconvert, audioresample and a sink. PlaySoundCue starts the pipeline and takes a slot in the
 * atomic playing count, which caps concurrent cues. A detached thread running Reap waits for the
 * end, frees the pipeline and gives the slot back. The sink override is shared under a mutex.
 */
#include "desktop/SoundCue.h"

#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/GstInit.h"
#include "engine/MediaDevices.h"
#include "platform/Bytes.h"

namespace qv {
namespace {

constexpr int kRate = 22050;
// A cue that has not ended by then is stopped all the same.
constexpr GstClockTime kCueTimeout = 5 * GST_SECOND;
// A burst of hot keys does not pile up players.
constexpr int kMaxPlaying = 4;

std::atomic<int> requests{0};
std::atomic<int> playing{0};
std::mutex overrideMutex;
std::string sinkOverride;

// Tones of `ms` milliseconds at `hz`, with 5 ms ramps so that they start and stop without a
// click; a tone of 0 Hz is silence.
struct TTone {
    double hz;
    int ms;
};

std::vector<std::uint8_t> MakeWave(std::initializer_list<TTone> tones) {
    std::vector<std::int16_t> pcm;
    for (const TTone& t : tones) {
        // E.g. the 120 ms tone of W1 is 2646 samples with ramps of 110 samples (22050 * 5 / 1000,
        // truncated).
        const int n = kRate * t.ms / 1000;
        const int ramp = kRate * 5 / 1000;
        for (int i = 0; i < n; ++i) {
            // Rises over the first ramp and falls over the last, at 0.35 of full scale below.
            const double env = std::min({1.0, double(i) / ramp, double(n - 1 - i) / ramp});
            const double v = t.hz > 0 ? 0.35 * env * std::sin(2 * M_PI * t.hz * i / kRate) : 0;
            pcm.push_back(static_cast<std::int16_t>(std::lround(v * 32767)));
        }
    }
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::vector<std::uint8_t> wav;
    AppendBytes(wav, "RIFF");
    // The RIFF size counts everything after this field: the 36 header bytes that follow plus the
    // samples.
    AppendLE32(wav, 36 + dataBytes);
    AppendBytes(wav, "WAVEfmt ");
    AppendLE32(wav, 16);
    AppendLE16(wav, 1); // PCM
    AppendLE16(wav, 1); // mono
    AppendLE32(wav, kRate);
    AppendLE32(wav, kRate * 2);
    AppendLE16(wav, 2);
    AppendLE16(wav, 16);
    AppendBytes(wav, "data");
    AppendLE32(wav, dataBytes);
    for (std::int16_t s : pcm)
        AppendLE16(wav, static_cast<std::uint16_t>(s));
    return wav;
}

bool AudioDevicePresent() {
    // The device monitor takes a while to probe; the answer is kept for the process.
    static const bool present = !AudioSinkDeviceNames().empty();
    return present;
}

GstElement* MakeSink() {
    std::string description;
    {
        std::lock_guard<std::mutex> lock(overrideMutex);
        description = sinkOverride;
    }
    // An override wins even on a machine with no audio device. It is copied out above so that the
    // lock is not held while GStreamer builds the bin.
    if (!description.empty()) return gst_parse_bin_from_description(description.c_str(), TRUE, nullptr);
    if (!AudioDevicePresent()) return nullptr;
    return gst_element_factory_make("autoaudiosink", nullptr);
}

// Waits for the end (or an error) of a cue's pipeline on a thread of its own and frees it.
void Reap(GstElement* pipeline) {
    GstBus* bus = gst_element_get_bus(pipeline);
    // Returns null after the timeout; the pipeline is stopped and freed either way.
    GstMessage* msg = gst_bus_timed_pop_filtered(
        bus, kCueTimeout, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    if (msg) gst_message_unref(msg);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    --playing;
}

} // namespace

const std::vector<std::uint8_t>& SoundCueWave(TSoundCue cue) {
    static const std::vector<std::uint8_t> w1 = MakeWave({{880, 120}});
    static const std::vector<std::uint8_t> w2 = MakeWave({{1320, 40}, {0, 30}, {990, 60}});
    return cue == TSoundCue::W1 ? w1 : w2;
}

bool PlaySoundCue(TSoundCue cue) {
    // Counted before any check, so refused cues are counted too.
    ++requests;
    if (!EnsureGStreamer() || playing.load() >= kMaxPlaying) return false;
    GstElement* sink = MakeSink();
    if (!sink) return false;
    GstElement* pipeline = gst_pipeline_new("sound-cue");
    GstElement* src = gst_element_factory_make("appsrc", nullptr);
    GstElement* parse = gst_element_factory_make("wavparse", nullptr);
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    if (!src || !parse || !convert || !resample) {
        for (GstElement* e : {src, parse, convert, resample, sink})
            if (e) gst_object_unref(gst_object_ref_sink(e));
        gst_object_unref(pipeline);
        return false;
    }
    gst_bin_add_many(GST_BIN(pipeline), src, parse, convert, resample, sink, nullptr);
    if (!gst_element_link_many(src, parse, convert, resample, sink, nullptr)) {
        // The bin owns its elements now, so dropping the pipeline frees them all.
        gst_object_unref(pipeline);
        return false;
    }
    GstCaps* caps = gst_caps_new_empty_simple("audio/x-wav");
    g_object_set(src, "caps", caps, "format", GST_FORMAT_BYTES, nullptr);
    gst_caps_unref(caps);

    const std::vector<std::uint8_t>& wave = SoundCueWave(cue);
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, wave.size(), nullptr);
    gst_buffer_fill(buffer, 0, wave.data(), wave.size());
    GstFlowReturn flow = GST_FLOW_OK;
    g_signal_emit_by_name(src, "push-buffer", buffer, &flow);
    // The push-buffer signal leaves the caller's reference alone, so it is dropped here.
    gst_buffer_unref(buffer);
    // Queued behind the single buffer, so the bus posts EOS once the cue has played, which is what
    // Reap waits for.
    g_signal_emit_by_name(src, "end-of-stream", &flow);

    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
        return false;
    }
    ++playing;
    std::thread(Reap, pipeline).detach();
    return true;
}

int SoundCueRequests() {
    return requests.load();
}

void SetSoundCueSinkOverride(const std::string& description) {
    std::lock_guard<std::mutex> lock(overrideMutex);
    sinkOverride = description;
}

} // namespace qv
