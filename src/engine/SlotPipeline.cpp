/*
 * Builds and drives one slot's GStreamer pipeline. Create adds a uridecodebin whose pad-added,
 * unknown-type and autoplug-select handlers send each decoded stream into an audio branch, the
 * single video branch, or a discarding fakesink. The audio branches feed one audiomixer, made with
 * the first audio pad, and each keeps a TBranch with its volume element, its level and any pending
 * ramp. mutex_ guards the branch list and link state shared by the streaming threads that link
 * pads and the owner that sets levels. Each branch's rampLock also guards the ramp fields that the
 * probe in front of its volume element reads.
 */
#include "engine/SlotPipeline.h"

#include <gst/controller/gstdirectcontrolbinding.h>
#include <gst/controller/gstinterpolationcontrolsource.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/EngineTypes.h"
#include "engine/GstInit.h"
#include "engine/PcmTap.h"
#include "engine/ReaderLength.h"
#include "core/MediaExtensions.h"
#include "mediainfo/AVITag.h"

namespace qv {

// A branch whose volume is null stays in the list but counts as unlinked: NthBranch,
// AudioBranchCount and Render skip it.
struct TSlotPipeline::TBranch {
    GstElement* volume = nullptr; // the pipeline holds it
    // The last level given to SetBranchLevel (kLevelSilence..0, starting at 0); a running ramp
    // does not change it.
    int level = 0;
    // Starts in an undefined format, so no ramp can start until a TIME segment has arrived.
    GstSegment segment{}; // the streaming thread's own
    // A ramp asked for and not started yet, and where the last one started; the probe in front
    // of the volume element starts it with the next samples.
    std::mutex rampLock;
    // True from StartRamp until the probe installs the ramp or EndRamp cancels it.
    bool rampWaiting = false;
    std::vector<int> rampLevels;
    std::int64_t rampStepNs = 0;
    // -1 until a ramp has started; StartRamp resets it.
    std::int64_t rampStartedNs = -1;
};

namespace {

// decodebin's GstAutoplugSelectResult, which no public header declares.
constexpr int kAutoplugTry = 0;
// Returning this makes decodebin expose the pad as it is, without plugging the offered factory.
constexpr int kAutoplugExpose = 1;

// Null when the factory is not installed; the element comes back with a floating reference.
GstElement* Make(const char* factory) {
    return gst_element_factory_make(factory, nullptr);
}

// Only the first structure's name is checked. Empty or ANY caps say nothing about the media type,
// so they match nothing and the pad is discarded.
bool CapsNameStarts(GstCaps* caps, const char* prefix) {
    if (!caps || gst_caps_is_empty(caps) || gst_caps_is_any(caps)) return false;
    const gchar* name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
    return g_str_has_prefix(name, prefix);
}

// Adds the elements to the pipeline, links them in a row and brings them to its state; false
// when an element is missing (the new ones are then let go; one the caller holds stays its) or
// a link failed.
bool AddChain(GstElement* pipeline, std::initializer_list<GstElement*> chain) {
    // Every element is checked before any is added, so a missing one leaves the pipeline
    // untouched.
    for (GstElement* e : chain)
        if (!e) {
            for (GstElement* x : chain)
                if (x && g_object_is_floating(x)) TGstRef<GstElement>::Sink(x).reset(); // never added
            return false;
        }
    for (GstElement* e : chain)
        gst_bin_add(GST_BIN(pipeline), e);
    GstElement* prev = nullptr;
    for (GstElement* e : chain) {
        if (prev && !gst_element_link(prev, e)) return false;
        prev = e;
    }
    // States are synced only after all links are made, so no element starts pushing into a pad
    // that is not linked yet.
    for (GstElement* e : chain)
        gst_element_sync_state_with_parent(e);
    return true;
}

// The sink pad of a chain's first element, null when the chain failed.
TGstRef<GstPad> AddInputChain(GstElement* pipeline, std::initializer_list<GstElement*> chain) {
    // Taken before AddChain so that the first element can still be reached afterwards.
    const TGstRef<GstElement> first = TGstRef<GstElement>::Ref(*chain.begin());
    if (!AddChain(pipeline, chain)) return {};
    return TGstRef<GstPad>::Adopt(gst_element_get_static_pad(first.get(), "sink"));
}

} // namespace

// A text GStreamer already accepts as a URI is returned unchanged. Otherwise gst_filename_to_uri
// builds it, and its error is dropped. An empty string means the conversion failed.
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

// The object's address is handed to the signal handlers, so it lives on the heap and never moves.
// No data flows until Render changes the state, so the handlers only see the fields set here.
std::unique_ptr<TSlotPipeline> TSlotPipeline::Create(const std::string& uri, bool decodeVideo) {
    if (!EnsureGStreamer() || uri.empty()) return nullptr;
    std::unique_ptr<TSlotPipeline> p(new TSlotPipeline());
    p->pipeline_ = TGstRef<GstElement>::Sink(gst_pipeline_new(nullptr));
    GstElement* decoder = Make("uridecodebin");
    if (!p->pipeline_ || !decoder) {
        // The decoder was never added to a bin, so its floating reference is sunk and released
        // here.
        if (decoder) TGstRef<GstElement>::Sink(decoder).reset();
        return nullptr;
    }
    p->uri_ = uri;
    p->localFile_ = LocalFileOf(uri);
    // An AVI whose tag write was interrupted is half written until the journal beside it is
    // played back; every reader of ours does that first, and so does the player.
    if (const TMediaExtRow* row = MediaExtOf(p->localFile_); row && row->reader == TInfoReaderId::Avi)
        UndoInterruptedAviTagWrite(p->localFile_);
    p->decodeVideo_ = decodeVideo;
    p->decoder_ = decoder;
    g_object_set(decoder, "uri", uri.c_str(), nullptr);
    gst_bin_add(GST_BIN(p->pipeline_.get()), decoder);
    g_signal_connect(decoder, "pad-added", G_CALLBACK(&TSlotPipeline::OnPadAdded), p.get());
    g_signal_connect(decoder, "unknown-type", G_CALLBACK(&TSlotPipeline::OnUnknownType), p.get());
    g_signal_connect(decoder, "autoplug-select", G_CALLBACK(&TSlotPipeline::OnAutoplugSelect), p.get());
    return p;
}

TSlotPipeline::~TSlotPipeline() {
    Shutdown();
}

void TSlotPipeline::SetAudioSink(TGstRef<GstElement> sink) {
    audioSink_ = std::move(sink);
}

void TSlotPipeline::SetVideoSink(TGstRef<GstElement> sink) {
    videoSink_ = std::move(sink);
}

void TSlotPipeline::SetPcmTap(std::shared_ptr<const TPCMCallBack> callback) {
    tapCallback_ = std::move(callback);
}

// Runs on a streaming thread. Current caps are preferred, and the pad's possible caps are queried
// when none are set yet. Compressed video exposed by OnAutoplugSelect, such as "video/x-h264",
// matches neither raw prefix and is discarded.
void TSlotPipeline::OnPadAdded(GstElement*, GstPad* pad, gpointer self) {
    auto* p = static_cast<TSlotPipeline*>(self);
    auto caps = TGstRef<GstCaps>::Adopt(gst_pad_get_current_caps(pad));
    if (!caps) caps = TGstRef<GstCaps>::Adopt(gst_pad_query_caps(pad, nullptr));
    if (CapsNameStarts(caps.get(), "audio/x-raw"))
        p->LinkAudio(pad);
    else if (CapsNameStarts(caps.get(), "video/x-raw"))
        p->LinkVideo(pad);
    else
        p->LinkDiscard(pad);
}

// The count is kept under mutex_ because Render reads it on the owner's thread; any count above
// zero makes Render report Partial.
void TSlotPipeline::OnUnknownType(GstElement*, GstPad*, GstCaps*, gpointer self) {
    auto* p = static_cast<TSlotPipeline*>(self);
    std::lock_guard<std::mutex> lock(p->mutex_);
    ++p->unknownStreams_;
}

// Video of a file that shows no picture stops before its parser and decoder: the stream is
// exposed as it is and discarded.
int TSlotPipeline::OnAutoplugSelect(GstElement*, GstPad*, GstCaps*, GstElementFactory* factory,
                                    gpointer self) {
    // With decodeVideo_ false, a klass such as "Codec/Decoder/Video" gives Expose, so the stream
    // arrives undecoded and LinkDiscard takes it. "Codec/Decoder/Audio" and demuxers get Try.
    const auto* p = static_cast<const TSlotPipeline*>(self);
    if (p->decodeVideo_ || !factory) return kAutoplugTry;
    const char* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
    const bool pictures = klass && (std::strstr(klass, "Video") || std::strstr(klass, "Image"));
    const bool decodes = klass && (std::strstr(klass, "Decoder") || std::strstr(klass, "Parser"));
    return pictures && decodes ? kAutoplugExpose : kAutoplugTry;
}

// Called from LinkAudio under mutex_; once mixer_ is set it does nothing. The tap is attached to
// the mixer's src pad, so it sees the audio after mixing, and only when a callback was given.
bool TSlotPipeline::EnsureMixer() {
    if (mixer_) return true;
    if (!audioSink_) audioSink_ = TGstRef<GstElement>::Sink(Make("fakesink"));
    if (!audioSink_) return false;
    GstElement* mixer = Make("audiomixer");
    GstElement* sink = audioSink_.get(); // the pipeline takes it over
    if (!AddChain(pipeline_.get(), {mixer, sink})) return false;
    audioSink_.reset();
    mixer_ = mixer;
    if (tapCallback_) {
        tap_ = std::make_unique<TPcmTap>(tapCallback_);
        auto out = TGstRef<GstPad>::Adopt(gst_element_get_static_pad(mixer, "src"));
        tap_->Attach(out.get());
    }
    return true;
}

// Runs on the branch's streaming thread. Every SEGMENT event is copied so that buffer times can be
// turned into stream time. Example: levels {-10000, -5000, 0}, stepNs 100 ms and a buffer at
// stream time 2 s give control points 0→gain(-10000), 2.0 s, 2.1 s and 2.2 s, interpolated
// linearly between them.
GstPadProbeReturn TSlotPipeline::OnBranchFlow(GstPad*, GstPadProbeInfo* info, gpointer data) {
    auto* b = static_cast<TBranch*>(data);
    if (info->type & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
            const GstSegment* segment = nullptr;
            gst_event_parse_segment(event, &segment);
            if (segment) gst_segment_copy_into(segment, &b->segment);
        }
        return GST_PAD_PROBE_OK;
    }
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    // A buffer that cannot be placed in stream time leaves the ramp waiting for a later one.
    if (!buffer || !GST_BUFFER_PTS_IS_VALID(buffer) || b->segment.format != GST_FORMAT_TIME)
        return GST_PAD_PROBE_OK;
    std::lock_guard<std::mutex> lock(b->rampLock);
    if (!b->rampWaiting) return GST_PAD_PROBE_OK;
    // The volume element reads its level at each sample's stream time: the ramp starts with
    // this buffer's first sample.
    const guint64 stream = gst_segment_to_stream_time(&b->segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
    // A position outside the segment maps to no stream time, so the ramp waits for a later buffer.
    if (stream == GST_CLOCK_TIME_NONE) return GST_PAD_PROBE_OK;
    const auto startNs = static_cast<std::int64_t>(stream);
    auto source = TGstRef<GstControlSource>::Sink(gst_interpolation_control_source_new());
    g_object_set(source.get(), "mode", GST_INTERPOLATION_MODE_LINEAR, nullptr);
    auto* points = GST_TIMED_VALUE_CONTROL_SOURCE(source.get());
    // Samples before the ramp (a seek back) keep its first level.
    if (startNs > 0) gst_timed_value_control_source_set(points, 0, LevelToGain(b->rampLevels.front()));
    for (std::size_t i = 0; i < b->rampLevels.size(); ++i)
        gst_timed_value_control_source_set(
            points, static_cast<GstClockTime>(startNs + static_cast<std::int64_t>(i) * b->rampStepNs),
            LevelToGain(b->rampLevels[i]));
    // SetBranchLevel mutes a branch at silence, and a ramp up from silence would otherwise stay
    // inaudible.
    g_object_set(b->volume, "mute", FALSE, nullptr);
    // An absolute binding feeds the control values to "volume" as gains, not as values scaled to
    // 0..1. Adding a binding replaces any earlier one on the same property.
    gst_object_add_control_binding(GST_OBJECT(b->volume), gst_direct_control_binding_new_absolute(
                                                              GST_OBJECT(b->volume), "volume", source.get()));
    b->rampWaiting = false;
    b->rampStartedNs = startNs;
    return GST_PAD_PROBE_OK;
}

// Streaming thread. The mixer gets a new request pad for each audio pad, so branch n feeds mixer
// input n.
void TSlotPipeline::LinkAudio(GstPad* pad) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (shutDown_ || !EnsureMixer()) return;
    GstElement* volume = Make("volume");
    const TGstRef<GstPad> in =
        AddInputChain(pipeline_.get(), {Make("queue"), Make("audioconvert"), Make("audioresample"), volume});
    if (!in) return;
    auto mixIn = TGstRef<GstPad>::Adopt(gst_element_request_pad_simple(mixer_, "sink_%u"));
    auto volIn = TGstRef<GstPad>::Adopt(gst_element_get_static_pad(volume, "sink"));
    auto volOut = TGstRef<GstPad>::Adopt(gst_element_get_static_pad(volume, "src"));
    auto branch = std::make_unique<TBranch>();
    branch->volume = volume;
    // The format stays undefined until the first SEGMENT event, so the probe ignores buffers until
    // then.
    gst_segment_init(&branch->segment, GST_FORMAT_UNDEFINED);
    // The probe watches the volume element's sink pad, so it sees each buffer before its gain is
    // applied. The branch is the probe's data with no destroy notify, and branches_ keeps it alive
    // for the pipeline's lifetime.
    gst_pad_add_probe(volIn.get(),
                      static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER |
                                                   GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM |
                                                   GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                      &TSlotPipeline::OnBranchFlow, branch.get(), nullptr);
    // The mixer side is linked first and the decoder pad last, so data only enters a chain that is
    // fully linked. The short-circuit leaves the decoder pad unlinked when the mixer link fails.
    const bool linked = mixIn && GST_PAD_LINK_SUCCESSFUL(gst_pad_link(volOut.get(), mixIn.get())) &&
                        GST_PAD_LINK_SUCCESSFUL(gst_pad_link(pad, in.get()));
    // The probe's branch stays even when linking failed: the probe may still see a flush.
    branches_.push_back(std::move(branch));
    // With volume nulled, the branch drops out of numbering, counts and Render.
    if (!linked) branches_.back()->volume = nullptr;
}

// Only the first video pad, and only when a sink was supplied, gets the display chain. The lock is
// released before LinkDiscard, which takes the non-recursive mutex_ itself.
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
            GstElement* sink = videoSink_.get(); // the pipeline takes it over
            TGstRef<GstPad> in =
                AddInputChain(pipeline_.get(), {Make("queue"), Make("videoconvert"), crop, scale, size, box,
                                                Make("videoconvert"), sink});
            // The sink is given up whether or not the chain worked, so every later video pad is
            // discarded.
            videoSink_.reset();
            if (in && GST_PAD_LINK_SUCCESSFUL(gst_pad_link(pad, in.get()))) {
                videoLinked_ = true;
                crop_ = crop;
                sizeFilter_ = size;
                box_ = box;
                videoOut_ = sink;
                // The queue's sink pad carries the decoded caps that VideoSize reads.
                videoPad_ = std::move(in);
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
    // sync paces consumption to the clock. async FALSE keeps this sink from holding up the
    // pipeline's preroll.
    if (sink) g_object_set(sink, "sync", TRUE, "async", FALSE, nullptr);
    const TGstRef<GstPad> in = AddInputChain(pipeline_.get(), {Make("queue"), sink});
    if (in) gst_pad_link(pad, in.get());
}

// Going to PAUSED makes uridecodebin find its streams, and OnPadAdded links them while get_state
// waits. For example, 5000 ms becomes 5000000000 ns. A state still ASYNC after that is TimedOut.
TRenderResult TSlotPipeline::Render(int timeoutMs) {
    if (gst_element_set_state(pipeline_.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
        return TRenderResult::Failed;
    const GstStateChangeReturn r = gst_element_get_state(pipeline_.get(), nullptr, nullptr,
                                                         static_cast<GstClockTime>(timeoutMs) * GST_MSECOND);
    if (r == GST_STATE_CHANGE_FAILURE) return TRenderResult::Failed;
    if (r == GST_STATE_CHANGE_ASYNC) return TRenderResult::TimedOut;
    std::lock_guard<std::mutex> lock(mutex_);
    const bool anyAudio =
        std::any_of(branches_.begin(), branches_.end(), [](const auto& b) { return b->volume != nullptr; });
    // Preroll succeeded, but neither a linked audio branch nor the video branch exists.
    if (!anyAudio && !videoLinked_) return TRenderResult::Failed;
    return unknownStreams_ > 0 ? TRenderResult::Partial : TRenderResult::Rendered;
}

// The result is ignored; callers only need the wait.
void TSlotPipeline::WaitSettled(int timeoutMs) const {
    gst_element_get_state(pipeline_.get(), nullptr, nullptr,
                          static_cast<GstClockTime>(timeoutMs) * GST_MSECOND);
}

int TSlotPipeline::AudioBranchCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(branches_.begin(), branches_.end(),
                                          [](const auto& b) { return b->volume != nullptr; }));
}

bool TSlotPipeline::HasVideo() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return videoLinked_;
}

// Outputs default to 0x0 with a 1/1 pixel aspect ratio. The pad is copied under the lock and its
// caps are queried outside it. A missing or non-positive aspect ratio falls back to 1/1.
bool TSlotPipeline::VideoSize(int& width, int& height, int& parN, int& parD) const {
    width = height = 0;
    parN = parD = 1;
    TGstRef<GstPad> pad;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pad = videoPad_;
    }
    if (!pad) return false;
    const auto caps = TGstRef<GstCaps>::Adopt(gst_pad_get_current_caps(pad.get()));
    if (!caps) return false;
    const GstStructure* s = gst_caps_get_structure(caps.get(), 0);
    const bool ok = gst_structure_get_int(s, "width", &width) && gst_structure_get_int(s, "height", &height);
    if (!gst_structure_get_fraction(s, "pixel-aspect-ratio", &parN, &parD) || parN <= 0 || parD <= 0)
        parN = parD = 1;
    return ok && width > 0 && height > 0;
}

namespace {

// The n-th linked branch (counting from 1), null when there is none.
template <typename Branches> auto* NthBranch(Branches& branches, int n) {
    for (auto& b : branches)
        if (b->volume && --n == 0) return b.get();
    return static_cast<decltype(branches.front().get())>(nullptr);
}

} // namespace

bool TSlotPipeline::BranchLevel(int n, int& level) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const TBranch* b = NthBranch(branches_, n);
    if (!b) return false;
    level = b->level;
    return true;
}

bool TSlotPipeline::SetBranchLevel(int n, int level) {
    // Checked before locking. A level at kLevelSilence also sets mute, as well as the gain.
    if (level > 0 || level < kLevelSilence) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    TBranch* b = NthBranch(branches_, n);
    if (!b) return false;
    b->level = level;
    g_object_set(b->volume, "volume", LevelToGain(level), "mute", level <= kLevelSilence ? TRUE : FALSE,
                 nullptr);
    return true;
}

GstElement* TSlotPipeline::BranchVolume(int n) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const TBranch* b = NthBranch(branches_, n);
    return b ? b->volume : nullptr;
}

// Compares the stored levels, not a running ramp's current gain; branch numbers that name no
// linked branch are ignored.
bool TSlotPipeline::LouderThan(const std::vector<int>& branches, int level) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const int n : branches)
        if (const TBranch* b = NthBranch(branches_, n); b && b->level > level) return true;
    return false;
}

// Empty levels are ignored because the probe reads front(). The lock order is mutex_, then
// rampLock, as in RampStartedNs and EndRamp; the probe takes only rampLock. A pending ramp is
// replaced.
void TSlotPipeline::StartRamp(const std::vector<int>& branches, std::int64_t stepNs,
                              const std::vector<int>& levels) {
    if (levels.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const int n : branches)
        if (TBranch* b = NthBranch(branches_, n)) {
            std::lock_guard<std::mutex> ramp(b->rampLock);
            b->rampWaiting = true;
            b->rampLevels = levels;
            b->rampStepNs = stepNs;
            b->rampStartedNs = -1;
        }
}

// An empty list, or one naming no linked branch, gives -1. Example: branches started at 2.0 s and
// 2.05 s give 2.05 s.
std::int64_t TSlotPipeline::RampStartedNs(const std::vector<int>& branches) const {
    std::int64_t started = -1;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const int n : branches)
        if (TBranch* b = NthBranch(branches_, n)) {
            std::lock_guard<std::mutex> ramp(b->rampLock);
            if (b->rampWaiting) return -1;
            started = std::max(started, b->rampStartedNs);
        }
    return started;
}

// Removing the binding lets the plain "volume" property apply again. Levels are set after the
// first lock is released, because SetBranchLevel takes mutex_ itself.
void TSlotPipeline::EndRamp(const std::vector<int>& branches, int level) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const int n : branches)
            if (TBranch* b = NthBranch(branches_, n)) {
                std::lock_guard<std::mutex> ramp(b->rampLock);
                b->rampWaiting = false;
                auto binding = TGstRef<GstControlBinding>::Adopt(
                    gst_object_get_control_binding(GST_OBJECT(b->volume), "volume"));
                if (binding) gst_object_remove_control_binding(GST_OBJECT(b->volume), binding.get());
            }
    }
    for (const int n : branches)
        SetBranchLevel(n, std::clamp(level, kLevelSilence, 0));
}

void TSlotPipeline::Run() {
    gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING);
}

void TSlotPipeline::Pause() {
    gst_element_set_state(pipeline_.get(), GST_STATE_PAUSED);
}

bool TSlotPipeline::SeekNs(std::int64_t ns) {
    // A flushing seek sends a new SEGMENT event, which OnBranchFlow copies before the next buffer.
    if (ns < 0) ns = 0;
    return gst_element_seek_simple(pipeline_.get(), GST_FORMAT_TIME,
                                   static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                   ns);
}

bool TSlotPipeline::PositionNs(std::int64_t& ns) const {
    gint64 v = 0;
    if (!gst_element_query_position(pipeline_.get(), GST_FORMAT_TIME, &v) || v < 0) return false;
    ns = v;
    return true;
}

// Tries the project's readers first, then GStreamer's duration query, then a parser's size-based
// estimate.
bool TSlotPipeline::DurationNs(std::int64_t& ns) const {
    if (ReaderDurationNs(ns)) return true;
    gint64 v = 0;
    if (gst_element_query_duration(pipeline_.get(), GST_FORMAT_TIME, &v) && v > 0) {
        ns = v;
        return true;
    }
    return EstimatedDurationNs(ns);
}

// Cached against the file's size: readerSize_ starts at -1, so the first call reads, and a file
// whose size changes is read again. The fields are mutable because this is const.
bool TSlotPipeline::ReaderDurationNs(std::int64_t& ns) const {
    if (localFile_.empty()) return false;
    std::error_code ec;
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(localFile_, ec));
    if (ec) return false;
    if (size != readerSize_) {
        readerSize_ = size;
        readerKnown_ = ReaderLengthNs(pipeline_.get(), localFile_, readerNs_);
    }
    if (readerKnown_) ns = readerNs_;
    return readerKnown_;
}

// A parser that has no length yet (an MP3 without a VBR header: the parser only posts one after
// dozens of frames, more than a paused pipeline lets through) still converts the stream's size
// in bytes into time from the frames it has seen. The longest stream's estimate is the file's.
bool TSlotPipeline::EstimatedDurationNs(std::int64_t& ns) const {
    gint64 best = 0;
    GstIterator* it = gst_bin_iterate_recurse(GST_BIN(pipeline_.get()));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        GstElement* e = GST_ELEMENT(g_value_get_object(&item));
        GstElementFactory* factory = gst_element_get_factory(e);
        const gchar* klass =
            factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
        if (klass && std::strstr(klass, "Parser")) {
            auto in = TGstRef<GstPad>::Adopt(gst_element_get_static_pad(e, "sink"));
            auto out = TGstRef<GstPad>::Adopt(gst_element_get_static_pad(e, "src"));
            gint64 bytes = 0, time = 0;
            // The byte length is asked upstream of the parser's sink pad and converted to time by
            // its src pad.
            if (in && out && gst_pad_peer_query_duration(in.get(), GST_FORMAT_BYTES, &bytes) && bytes > 0 &&
                gst_pad_query_convert(out.get(), GST_FORMAT_BYTES, bytes, GST_FORMAT_TIME, &time) &&
                time > best)
                best = time;
        }
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    if (best <= 0) return false;
    ns = best;
    return true;
}

// shutDown_ is set under the lock before going to NULL, so link handlers still running return
// early. A second call returns at once. The tap is detached only after NULL, once the streaming
// threads have stopped, as TPcmTap::Detach requires.
void TSlotPipeline::Shutdown() {
    if (!pipeline_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (shutDown_) return;
        shutDown_ = true;
    }
    gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
    if (tap_) tap_->Detach();
}

} // namespace qv
