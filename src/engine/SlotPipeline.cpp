#include "engine/SlotPipeline.h"

#include <gst/audio/audio.h>

#include <cstring>

#include "engine/ASR_PCMData.h"
#include "engine/EngineTypes.h"
#include "engine/GstInit.h"
#include "mediainfo/MPEGPSTime.h"

namespace qv {
namespace {

GstElement* Make(const char* factory) {
    return gst_element_factory_make(factory, nullptr);
}

bool CapsNameStarts(GstCaps* caps, const char* prefix) {
    if (!caps || gst_caps_is_empty(caps) || gst_caps_is_any(caps)) return false;
    const gchar* name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
    return g_str_has_prefix(name, prefix);
}

// Adds the elements to the pipeline, links them in a row and brings them to its state; false
// when an element is missing or a link failed.
bool AddChain(GstElement* pipeline, std::initializer_list<GstElement*> chain) {
    for (GstElement* e : chain)
        if (!e) {
            for (GstElement* x : chain)
                if (x) gst_object_unref(gst_object_ref_sink(x));
            return false;
        }
    for (GstElement* e : chain)
        gst_bin_add(GST_BIN(pipeline), e);
    GstElement* prev = nullptr;
    for (GstElement* e : chain) {
        if (prev && !gst_element_link(prev, e)) return false;
        prev = e;
    }
    for (GstElement* e : chain)
        gst_element_sync_state_with_parent(e);
    return true;
}

// The sink pad of a chain's first element (a new reference), null when the chain failed.
GstPad* AddInputChain(GstElement* pipeline, std::initializer_list<GstElement*> chain) {
    GstElement* first = *chain.begin();
    if (first) gst_object_ref(first);
    GstPad* pad = AddChain(pipeline, chain) ? gst_element_get_static_pad(first, "sink") : nullptr;
    if (first) gst_object_unref(first);
    return pad;
}

bool HasElementOf(GstElement* pipeline, const char* factoryName) {
    bool found = false;
    GstIterator* it = gst_bin_iterate_recurse(GST_BIN(pipeline));
    GValue item = G_VALUE_INIT;
    while (!found && gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        GstElementFactory* factory = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&item)));
        found = factory && std::strcmp(GST_OBJECT_NAME(factory), factoryName) == 0;
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return found;
}

} // namespace

bool ProgramStreamDurationNs(GstElement* pipeline, const std::string& uri, std::int64_t& ns) {
    if (!pipeline || !HasElementOf(pipeline, "mpegpsdemux")) return false;
    gchar* fileName = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
    if (!fileName) return false; // not a local file
    const bool known = ProgramStreamLengthNs(fileName, ns);
    g_free(fileName);
    return known;
}

std::string FileUri(const std::string& fileName) {
    if (gst_uri_is_valid(fileName.c_str())) return fileName;
    GError* err = nullptr;
    gchar* uri = gst_filename_to_uri(fileName.c_str(), &err);
    if (err) g_error_free(err);
    if (!uri) return std::string();
    std::string result(uri);
    g_free(uri);
    return result;
}

std::unique_ptr<TSlotPipeline> TSlotPipeline::Create(const std::string& uri) {
    if (!EnsureGStreamer() || uri.empty()) return nullptr;
    std::unique_ptr<TSlotPipeline> p(new TSlotPipeline());
    p->pipeline_ = gst_pipeline_new(nullptr);
    p->decoder_ = Make("uridecodebin");
    if (!p->pipeline_ || !p->decoder_) {
        if (p->decoder_) gst_object_unref(gst_object_ref_sink(p->decoder_));
        p->decoder_ = nullptr;
        return nullptr;
    }
    gst_object_ref_sink(p->pipeline_);
    p->uri_ = uri;
    g_object_set(p->decoder_, "uri", uri.c_str(), nullptr);
    gst_bin_add(GST_BIN(p->pipeline_), p->decoder_);
    g_signal_connect(p->decoder_, "pad-added", G_CALLBACK(&TSlotPipeline::OnPadAdded), p.get());
    g_signal_connect(p->decoder_, "unknown-type", G_CALLBACK(&TSlotPipeline::OnUnknownType), p.get());
    return p;
}

TSlotPipeline::~TSlotPipeline() {
    Shutdown();
    if (audioSink_) gst_object_unref(audioSink_);
    if (videoSink_) gst_object_unref(videoSink_);
    if (videoPad_) gst_object_unref(videoPad_);
    if (pipeline_) gst_object_unref(pipeline_);
}

void TSlotPipeline::SetAudioSink(GstElement* sink) {
    if (audioSink_) gst_object_unref(audioSink_);
    audioSink_ = sink ? GST_ELEMENT(gst_object_ref_sink(sink)) : nullptr;
}

void TSlotPipeline::SetVideoSink(GstElement* sink) {
    if (videoSink_) gst_object_unref(videoSink_);
    videoSink_ = sink ? GST_ELEMENT(gst_object_ref_sink(sink)) : nullptr;
}

void TSlotPipeline::SetPcmTap(const TPCMCallBack* callback) {
    tap_ = callback;
}

void TSlotPipeline::OnPadAdded(GstElement*, GstPad* pad, gpointer self) {
    auto* p = static_cast<TSlotPipeline*>(self);
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (!caps) caps = gst_pad_query_caps(pad, nullptr);
    const bool audio = CapsNameStarts(caps, "audio/x-raw");
    const bool video = CapsNameStarts(caps, "video/x-raw");
    if (caps) gst_caps_unref(caps);
    if (audio)
        p->LinkAudio(pad);
    else if (video)
        p->LinkVideo(pad);
    else
        p->LinkDiscard(pad);
}

void TSlotPipeline::OnUnknownType(GstElement*, GstPad*, GstCaps*, gpointer self) {
    auto* p = static_cast<TSlotPipeline*>(self);
    std::lock_guard<std::mutex> lock(p->mutex_);
    ++p->unknownStreams_;
}

bool TSlotPipeline::EnsureMixer() {
    if (mixer_) return true;
    if (!audioSink_) audioSink_ = GST_ELEMENT(gst_object_ref_sink(Make("fakesink")));
    if (!audioSink_) return false;
    GstElement* mixer = Make("audiomixer");
    GstElement* caps = Make("capsfilter");
    if (caps) {
        GstCaps* c = gst_caps_from_string("audio/x-raw,format=S16LE,layout=interleaved");
        g_object_set(caps, "caps", c, nullptr);
        gst_caps_unref(c);
    }
    GstElement* sink = audioSink_; // the pipeline takes it over
    audioSink_ = nullptr;
    const bool added = AddChain(pipeline_, {mixer, caps, sink});
    gst_object_unref(sink); // the bin holds it now
    if (!added) return false;
    mixer_ = mixer;
    tapCaps_ = caps;
    if (tap_) {
        tapPad_ = gst_element_get_static_pad(caps, "src");
        tapProbe_ =
            gst_pad_add_probe(tapPad_, GST_PAD_PROBE_TYPE_BUFFER, &TSlotPipeline::OnPcmBuffer, this, nullptr);
    }
    return true;
}

void TSlotPipeline::LinkAudio(GstPad* pad) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (shutDown_ || !EnsureMixer()) return;
    GstElement* volume = Make("volume");
    GstPad* in =
        AddInputChain(pipeline_, {Make("queue"), Make("audioconvert"), Make("audioresample"), volume});
    if (!in) return;
    GstPad* mixIn = gst_element_request_pad_simple(mixer_, "sink_%u");
    GstPad* volOut = gst_element_get_static_pad(volume, "src");
    const bool linked = mixIn && GST_PAD_LINK_SUCCESSFUL(gst_pad_link(volOut, mixIn)) &&
                        GST_PAD_LINK_SUCCESSFUL(gst_pad_link(pad, in));
    gst_object_unref(volOut);
    if (mixIn) gst_object_unref(mixIn);
    gst_object_unref(in);
    if (linked) branches_.push_back({volume, 0});
}

void TSlotPipeline::LinkVideo(GstPad* pad) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (shutDown_) return;
        if (videoSink_ && !videoLinked_) {
            GstElement* crop = Make("videocrop");
            GstElement* scale = Make("videoscale");
            // The placement decides the picture's shape; the scaler must not keep the old one.
            if (scale) g_object_set(scale, "add-borders", FALSE, nullptr);
            GstElement* size = Make("capsfilter"); // any size until the placement asks for one
            GstElement* box = Make("videobox");
            GstElement* sink = videoSink_; // the pipeline takes it over
            videoSink_ = nullptr;
            GstPad* in = AddInputChain(pipeline_, {Make("queue"), Make("videoconvert"), crop, scale, size,
                                                   box, Make("videoconvert"), sink});
            gst_object_unref(sink);
            if (in) {
                if (GST_PAD_LINK_SUCCESSFUL(gst_pad_link(pad, in))) {
                    videoLinked_ = true;
                    crop_ = crop;
                    sizeFilter_ = size;
                    box_ = box;
                    videoOut_ = sink;
                    videoPad_ = in;
                    return;
                }
                gst_object_unref(in);
            }
            return;
        }
    }
    LinkDiscard(pad);
}

void TSlotPipeline::LinkDiscard(GstPad* pad) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (shutDown_) return;
    GstElement* sink = Make("fakesink");
    if (sink) g_object_set(sink, "sync", TRUE, "async", FALSE, nullptr);
    GstPad* in = AddInputChain(pipeline_, {Make("queue"), sink});
    if (!in) return;
    gst_pad_link(pad, in);
    gst_object_unref(in);
}

GstPadProbeReturn TSlotPipeline::OnPcmBuffer(GstPad* pad, GstPadProbeInfo* info, gpointer self) {
    auto* p = static_cast<TSlotPipeline*>(self);
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    if (!buffer || !p->tap_) return GST_PAD_PROBE_OK;
    if (p->tapRate_.load() == 0) {
        if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
            GstAudioInfo ai;
            if (gst_audio_info_from_caps(&ai, caps)) {
                p->tapChannels_ = GST_AUDIO_INFO_CHANNELS(&ai);
                p->tapRate_ = GST_AUDIO_INFO_RATE(&ai);
            }
            gst_caps_unref(caps);
        }
    }
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return GST_PAD_PROBE_OK;
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    const auto timeMs = static_cast<std::uint32_t>(GST_CLOCK_TIME_IS_VALID(pts) ? pts / GST_MSECOND : 0);
    p->tap_->PcmData(map.data, static_cast<std::uint32_t>(map.size), 16,
                     static_cast<std::uint32_t>(p->tapRate_), static_cast<std::uint8_t>(p->tapChannels_),
                     timeMs);
    gst_buffer_unmap(buffer, &map);
    return GST_PAD_PROBE_OK;
}

TRenderResult TSlotPipeline::Render(int timeoutMs) {
    if (gst_element_set_state(pipeline_, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
        return TRenderResult::Failed;
    const GstStateChangeReturn r = gst_element_get_state(pipeline_, nullptr, nullptr,
                                                         static_cast<GstClockTime>(timeoutMs) * GST_MSECOND);
    if (r == GST_STATE_CHANGE_FAILURE) return TRenderResult::Failed;
    if (r == GST_STATE_CHANGE_ASYNC) return TRenderResult::TimedOut;
    std::lock_guard<std::mutex> lock(mutex_);
    if (branches_.empty() && !videoLinked_) return TRenderResult::Failed;
    return unknownStreams_ > 0 ? TRenderResult::Partial : TRenderResult::Rendered;
}

int TSlotPipeline::AudioBranchCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(branches_.size());
}

bool TSlotPipeline::HasVideo() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return videoLinked_;
}

bool TSlotPipeline::VideoSize(int& width, int& height, int& parN, int& parD) const {
    width = height = 0;
    parN = parD = 1;
    GstPad* pad = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (videoPad_) pad = GST_PAD(gst_object_ref(videoPad_));
    }
    if (!pad) return false;
    GstCaps* caps = gst_pad_get_current_caps(pad);
    gst_object_unref(pad);
    if (!caps) return false;
    const GstStructure* s = gst_caps_get_structure(caps, 0);
    const bool ok = gst_structure_get_int(s, "width", &width) && gst_structure_get_int(s, "height", &height);
    if (!gst_structure_get_fraction(s, "pixel-aspect-ratio", &parN, &parD) || parN <= 0 || parD <= 0)
        parN = parD = 1;
    gst_caps_unref(caps);
    return ok && width > 0 && height > 0;
}

bool TSlotPipeline::BranchLevel(int n, int& level) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (n < 1 || n > static_cast<int>(branches_.size())) return false;
    level = branches_[n - 1].level;
    return true;
}

bool TSlotPipeline::SetBranchLevel(int n, int level) {
    if (level > 0 || level < kLevelSilence) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (n < 1 || n > static_cast<int>(branches_.size())) return false;
    TBranch& b = branches_[n - 1];
    b.level = level;
    g_object_set(b.volume, "volume", LevelToGain(level), "mute", level <= kLevelSilence ? TRUE : FALSE,
                 nullptr);
    return true;
}

GstElement* TSlotPipeline::BranchVolume(int n) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (n < 1 || n > static_cast<int>(branches_.size())) return nullptr;
    return branches_[n - 1].volume;
}

void TSlotPipeline::Run() {
    gst_element_set_state(pipeline_, GST_STATE_PLAYING);
}

void TSlotPipeline::Pause() {
    gst_element_set_state(pipeline_, GST_STATE_PAUSED);
}

bool TSlotPipeline::SeekNs(std::int64_t ns) {
    if (ns < 0) ns = 0;
    return gst_element_seek_simple(pipeline_, GST_FORMAT_TIME,
                                   static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                   ns);
}

bool TSlotPipeline::PositionNs(std::int64_t& ns) const {
    gint64 v = 0;
    if (!gst_element_query_position(pipeline_, GST_FORMAT_TIME, &v) || v < 0) return false;
    ns = v;
    return true;
}

bool TSlotPipeline::DurationNs(std::int64_t& ns) const {
    if (ProgramStreamDurationNs(pipeline_, uri_, ns)) return true;
    gint64 v = 0;
    if (gst_element_query_duration(pipeline_, GST_FORMAT_TIME, &v) && v > 0) {
        ns = v;
        return true;
    }
    return EstimatedDurationNs(ns);
}

// A parser that has no length yet (an MP3 without a VBR header: the parser only posts one after
// dozens of frames, more than a paused pipeline lets through) still converts the stream's size
// in bytes into time from the frames it has seen. The longest stream's estimate is the file's.
bool TSlotPipeline::EstimatedDurationNs(std::int64_t& ns) const {
    gint64 best = 0;
    GstIterator* it = gst_bin_iterate_recurse(GST_BIN(pipeline_));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        GstElement* e = GST_ELEMENT(g_value_get_object(&item));
        GstElementFactory* factory = gst_element_get_factory(e);
        const gchar* klass =
            factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
        GstPad* in = klass && std::strstr(klass, "Parser") ? gst_element_get_static_pad(e, "sink") : nullptr;
        GstPad* out = in ? gst_element_get_static_pad(e, "src") : nullptr;
        gint64 bytes = 0, time = 0;
        if (in && out && gst_pad_peer_query_duration(in, GST_FORMAT_BYTES, &bytes) && bytes > 0 &&
            gst_pad_query_convert(out, GST_FORMAT_BYTES, bytes, GST_FORMAT_TIME, &time) && time > best)
            best = time;
        if (in) gst_object_unref(in);
        if (out) gst_object_unref(out);
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    if (best <= 0) return false;
    ns = best;
    return true;
}

void TSlotPipeline::Shutdown() {
    if (!pipeline_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (shutDown_) return;
        shutDown_ = true;
    }
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    if (tapPad_) {
        if (tapProbe_) gst_pad_remove_probe(tapPad_, tapProbe_);
        gst_object_unref(tapPad_);
        tapPad_ = nullptr;
        tapProbe_ = 0;
    }
    tap_ = nullptr;
}

} // namespace qv
