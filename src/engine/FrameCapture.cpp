#include "engine/FrameCapture.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/EngineTypes.h"
#include "engine/GstInit.h"
#include "engine/GstRef.h"
#include "engine/ReaderLength.h"
#include "engine/SlotPipeline.h"

namespace qv {
namespace {

constexpr int kLengthPrerollMs = 5000; // a file that does not preroll by then has no length here
constexpr gint64 kReseekMargin = GST_SECOND / 2;
constexpr int kMaxSeeks = 4; // the last one starts from the beginning of the file
constexpr GstClockTime kPollStep = 100 * GST_MSECOND;

bool FilePresent(const std::string& fileName) {
    std::error_code ec;
    return std::filesystem::is_regular_file(fileName, ec);
}

// A decoding pipeline whose first video stream ends in an appsink as BGR with square pixels;
// every other stream is left undecoded and discarded (decoding sound would load its decoder, for
// most formats libav's, only to throw the sound away).
//
// The appsink's preroll is the picture. Two things stand between a seek and the right one, seen
// with MPEG program streams: the demuxer announces a gap for the stretch between the time asked
// and the first packet it finds, and a sink prerolls on a gap without any picture; and the
// demuxer turns time into a byte offset through the rate of its clock references, which for
// many files runs behind the time stamps, so it starts reading past the time asked. A probe in
// front of the conversion therefore drops gaps, notes the time of the first frame after each
// seek and, for an exact grab, drops the frames that end before the time asked; a seek that
// started past that time is repeated from earlier.
//
// Every wait is bounded by the patience alone: it ends when nothing has moved for that long (no
// read from the file, no frame through the probe, no message on the bus), or at once on an error.
class TGrabPipeline {
public:
    explicit TGrabPipeline(int patienceMs)
        : patienceUs_(static_cast<gint64>(std::max(patienceMs, 1)) * 1000) {}

    ~TGrabPipeline() {
        if (pipeline_) {
            gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
            const auto bus = TGstRef<GstBus>::Adopt(gst_element_get_bus(pipeline_.get()));
            gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
        }
    }

    // keyFrames: only key frames are asked for (a thumbnail), each decoded on its own.
    bool Open(const std::string& fileName, const TFrameSizer& sizer = {}, bool keyFrames = false) {
        if (!EnsureGStreamer() || !FilePresent(fileName)) return false;
        sizer_ = sizer;
        Moved();
        uri_ = FileUri(fileName);
        GstElement* decoder = gst_element_factory_make("uridecodebin", nullptr);
        if (uri_.empty() || !decoder) {
            if (decoder) TGstRef<GstElement>::Sink(decoder).reset();
            return false;
        }
        pipeline_ = TGstRef<GstElement>::Sink(gst_pipeline_new(nullptr));
        const auto bus = TGstRef<GstBus>::Adopt(gst_element_get_bus(pipeline_.get()));
        gst_bus_set_sync_handler(bus.get(), &TGrabPipeline::OnMessage, this, nullptr);
        const auto raw = TGstRef<GstCaps>::Adopt(gst_caps_from_string("video/x-raw"));
        g_object_set(decoder, "uri", uri_.c_str(), "caps", raw.get(), nullptr);
        gst_bin_add(GST_BIN(pipeline_.get()), decoder);
        g_signal_connect(decoder, "pad-added", G_CALLBACK(&TGrabPipeline::OnPadAdded), this);
        g_signal_connect(decoder, "source-setup", G_CALLBACK(&TGrabPipeline::OnSourceSetup), this);
        g_signal_connect(decoder, "autoplug-continue", G_CALLBACK(&TGrabPipeline::OnAutoplugContinue),
                         nullptr);
        if (keyFrames) {
            g_signal_connect(decoder, "autoplug-sort", G_CALLBACK(&TGrabPipeline::OnAutoplugSort), nullptr);
            g_signal_connect(pipeline_.get(), "deep-element-added",
                             G_CALLBACK(&TGrabPipeline::OnElementAdded), nullptr);
        }
        if (gst_element_set_state(pipeline_.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
            return false;
        return Settle() && Sink();
    }

    bool DurationSec(double& seconds) {
        std::int64_t ns = 0;
        if (!ReaderLengthNs(pipeline_.get(), LocalFileOf(uri_), ns) &&
            (!gst_element_query_duration(pipeline_.get(), GST_FORMAT_TIME, &ns) || ns <= 0))
            return false;
        seconds = static_cast<double>(ns) / GST_SECOND;
        return true;
    }

    // The frame on screen at timeSec.
    std::optional<TBitmap24> FrameAt(double timeSec) {
        gint64 target = 0;
        if (!TimeOf(timeSec, target)) return std::nullopt;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            skipUntil_ = target;
        }
        const auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
        gint64 seekAt = target;
        for (int attempt = 1;; ++attempt) {
            gint64 first = -1;
            TGstRef<GstSample> sample = SeekAndPull(flags, seekAt, first);
            if (!sample) return std::nullopt; // the end of the stream, an error, or nothing moved
            if (seekAt == 0 || first < 0 || first <= target) return ToBitmap(sample.get());
            // Started past the time: back by the overshoot and a margin, finally from the start.
            seekAt =
                attempt + 1 >= kMaxSeeks ? 0 : std::max<gint64>(0, seekAt - (first - target) - kReseekMargin);
        }
    }

    // The key frame nearest to timeSec. Demuxers do not all snap to the nearest key frame (the
    // AVI demuxer always takes the one before), so it is found with key-unit seeks that each go
    // to the key frame at or before a time: first the time itself; then, when that key frame is
    // d before it, a time d after it, whose key frame is nearer when it lies past the time.
    std::optional<TBitmap24> KeyFrameNear(double timeSec) {
        gint64 target = 0;
        if (!TimeOf(timeSec, target)) return std::nullopt;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            skipUntil_ = -1;
        }
        const auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT |
                                                     GST_SEEK_FLAG_SNAP_BEFORE);
        gint64 before = -1;
        TGstRef<GstSample> sample = SeekAndPull(flags, target, before);
        if (!sample) return std::nullopt;
        if (before >= 0 && before < target) {
            gint64 after = -1;
            TGstRef<GstSample> later = SeekAndPull(flags, target + (target - before) - 1, after);
            if (later && after > target) sample = std::move(later);
        }
        return ToBitmap(sample.get());
    }

private:
    static bool TimeOf(double timeSec, gint64& ns) {
        if (!std::isfinite(timeSec) || timeSec < 0 || timeSec > 1e9) return false;
        ns = static_cast<gint64>(std::llround(timeSec * GST_SECOND));
        return true;
    }

    // Seeks and takes the preroll; first receives the stream time of the first frame decoded
    // after the seek (-1 when unknown).
    TGstRef<GstSample> SeekAndPull(GstSeekFlags flags, gint64 at, gint64& first) {
        Moved();
        if (!gst_element_seek_simple(pipeline_.get(), GST_FORMAT_TIME, flags, at) || !Settle()) return {};
        GstAppSink* sink = GST_APP_SINK(Sink());
        for (;;) {
            if (GstSample* sample = gst_app_sink_try_pull_preroll(sink, kPollStep)) {
                std::lock_guard<std::mutex> lock(mutex_);
                first = firstSeen_;
                return TGstRef<GstSample>::Adopt(sample);
            }
            if (gst_app_sink_is_eos(sink) || Stuck()) return {};
        }
    }

    void Moved() { lastMove_ = g_get_monotonic_time(); }

    bool Stuck() const { return failed_ || g_get_monotonic_time() - lastMove_ > patienceUs_; }

    bool Settle() {
        for (;;) {
            const GstStateChangeReturn r =
                gst_element_get_state(pipeline_.get(), nullptr, nullptr, kPollStep);
            if (r == GST_STATE_CHANGE_SUCCESS || r == GST_STATE_CHANGE_NO_PREROLL) return true;
            if (r == GST_STATE_CHANGE_FAILURE || Stuck()) return false;
        }
    }

    GstElement* Sink() {
        std::lock_guard<std::mutex> lock(mutex_);
        return sink_;
    }

    static GstBusSyncReply OnMessage(GstBus*, GstMessage* message, gpointer self) {
        auto* grab = static_cast<TGrabPipeline*>(self);
        grab->Moved();
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) grab->failed_ = true;
        gst_message_unref(message); // nobody pops this bus
        return GST_BUS_DROP;
    }

    // Reads from the file count as moving too: a demuxer that searches the file for the key frame
    // before a time decodes nothing meanwhile.
    static void OnSourceSetup(GstElement*, GstElement* source, gpointer self) {
        const auto out = TGstRef<GstPad>::Adopt(gst_element_get_static_pad(source, "src"));
        if (out)
            gst_pad_add_probe(out.get(),
                              static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER |
                                                           GST_PAD_PROBE_TYPE_PUSH | GST_PAD_PROBE_TYPE_PULL),
                              &TGrabPipeline::OnRead, self, nullptr);
    }

    static GstPadProbeReturn OnRead(GstPad*, GstPadProbeInfo*, gpointer self) {
        static_cast<TGrabPipeline*>(self)->Moved();
        return GST_PAD_PROBE_OK;
    }

    // The file's own type, as typefinding names it, is always opened: a container can carry the
    // type of sound (audio/x-matroska, audio/x-m4a by its brand) and still hold a picture.
    static gboolean OnAutoplugContinue(GstElement*, GstPad* pad, GstCaps* caps, gpointer) {
        if (!caps || gst_caps_is_empty(caps) || gst_caps_is_any(caps)) return TRUE;
        // decodebin shows its own pad, a ghost of the element's.
        const auto real = GST_IS_GHOST_PAD(pad)
                              ? TGstRef<GstPad>::Adopt(gst_ghost_pad_get_target(GST_GHOST_PAD(pad)))
                              : TGstRef<GstPad>::Ref(pad);
        if (const auto owner =
                TGstRef<GstElement>::Adopt(real ? gst_pad_get_parent_element(real.get()) : nullptr)) {
            GstElementFactory* factory = gst_element_get_factory(owner.get());
            if (factory && g_strcmp0(GST_OBJECT_NAME(factory), "typefind") == 0) return TRUE;
        }
        const gchar* name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
        for (const char* other : {"audio/", "text/", "subpicture/", "subtitle/", "closedcaption/"})
            if (g_str_has_prefix(name, other)) return FALSE;
        return TRUE;
    }

    // MPEG-1 and MPEG-2 video go to libmpeg2's decoder before libav's: it decodes all of both, and
    // a thumbnail of such a file then never loads libav, whose plug-in brings some 170 libraries
    // to link (about 45 ms of processor time, more than all the rest of the thumbnail).
    static GValueArray* OnAutoplugSort(GstElement*, GstPad*, GstCaps* caps, GValueArray* factories,
                                       gpointer) {
        if (!caps || gst_caps_is_empty(caps) || !factories) return nullptr;
        const GstStructure* s = gst_caps_get_structure(caps, 0);
        int version = 0;
        gboolean system = FALSE;
        if (!gst_structure_has_name(s, "video/mpeg") || !gst_structure_get_int(s, "mpegversion", &version) ||
            (version != 1 && version != 2) ||
            (gst_structure_get_boolean(s, "systemstream", &system) && system))
            return nullptr;
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        GValueArray* sorted = g_value_array_new(factories->n_values);
        for (const bool libav : {false, true})
            for (guint i = 0; i < factories->n_values; ++i) {
                const GValue* v = g_value_array_get_nth(factories, i);
                auto* feature = static_cast<GstPluginFeature*>(g_value_get_object(v));
                if ((g_strcmp0(gst_plugin_feature_get_plugin_name(feature), "libav") == 0) == libav)
                    g_value_array_append(sorted, v);
            }
        G_GNUC_END_IGNORE_DEPRECATIONS
        return sorted;
    }

    // One frame is decoded after each seek: decoding threads would only take time to start, and
    // a decoder working on several frames at once hands out its first only after the others.
    static void OnElementAdded(GstBin*, GstBin*, GstElement* element, gpointer) {
        const GParamSpec* p = g_object_class_find_property(G_OBJECT_GET_CLASS(element), "max-threads");
        if (p && (p->value_type == G_TYPE_INT || p->value_type == G_TYPE_UINT))
            g_object_set(element, "max-threads", 1, nullptr);
    }

    static void OnPadAdded(GstElement*, GstPad* pad, gpointer self) {
        static_cast<TGrabPipeline*>(self)->Link(pad);
    }

    static GstPadProbeReturn OnFlow(GstPad*, GstPadProbeInfo* info, gpointer self) {
        return static_cast<TGrabPipeline*>(self)->Gate(info);
    }

    // On the streaming thread, between the decoder and the conversion.
    GstPadProbeReturn Gate(GstPadProbeInfo* info) {
        Moved();
        std::lock_guard<std::mutex> lock(mutex_);
        if (info->type & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
            GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
            switch (GST_EVENT_TYPE(event)) {
            case GST_EVENT_GAP:
                return GST_PAD_PROBE_DROP;
            case GST_EVENT_SEGMENT: { // the first event of the data after every seek
                const GstSegment* segment = nullptr;
                gst_event_parse_segment(event, &segment);
                if (segment) gst_segment_copy_into(segment, &segment_);
                firstSeen_ = -1;
                break;
            }
            case GST_EVENT_CAPS: {
                GstCaps* caps = nullptr;
                gst_event_parse_caps(event, &caps);
                gint n = 0, d = 0;
                if (caps &&
                    gst_structure_get_fraction(gst_caps_get_structure(caps, 0), "framerate", &n, &d) &&
                    n > 0 && d > 0)
                    frameNs_ = static_cast<gint64>(gst_util_uint64_scale_int(GST_SECOND, d, n));
                break;
            }
            default:
                break;
            }
            return GST_PAD_PROBE_OK;
        }
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        if (!buffer || !GST_BUFFER_PTS_IS_VALID(buffer) || segment_.format != GST_FORMAT_TIME)
            return GST_PAD_PROBE_OK;
        const guint64 start = gst_segment_to_stream_time(&segment_, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
        if (start == GST_CLOCK_TIME_NONE) return GST_PAD_PROBE_OK;
        const auto startNs = static_cast<gint64>(start);
        if (firstSeen_ < 0) firstSeen_ = startNs;
        const gint64 length = GST_BUFFER_DURATION_IS_VALID(buffer)
                                  ? static_cast<gint64>(GST_BUFFER_DURATION(buffer))
                                  : frameNs_;
        return skipUntil_ >= 0 && startNs + length <= skipUntil_ ? GST_PAD_PROBE_DROP : GST_PAD_PROBE_OK;
    }

    // The output caps: BGR, square pixels, and the sizer's size when there is one.
    GstCaps* OutputCaps(GstPad* pad) const {
        GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGR,pixel-aspect-ratio=1/1");
        if (!sizer_) return caps;
        const auto in = TGstRef<GstCaps>::Adopt(gst_pad_get_current_caps(pad));
        if (!in) return caps;
        const GstStructure* s = gst_caps_get_structure(in.get(), 0);
        int w = 0, h = 0, parN = 1, parD = 1;
        if (gst_structure_get_int(s, "width", &w) && gst_structure_get_int(s, "height", &h) && w > 0 &&
            h > 0) {
            if (!gst_structure_get_fraction(s, "pixel-aspect-ratio", &parN, &parD) || parN <= 0 || parD <= 0)
                parN = parD = 1;
            int width =
                static_cast<int>(gst_util_uint64_scale_int_round(static_cast<guint64>(w), parN, parD));
            int height = h;
            sizer_(width, height);
            if (width > 0 && height > 0 && width <= 32768 && height <= 32768)
                gst_caps_set_simple(caps, "width", G_TYPE_INT, width, "height", G_TYPE_INT, height, nullptr);
        }
        return caps;
    }

    void Link(GstPad* pad) {
        Moved();
        auto caps = TGstRef<GstCaps>::Adopt(gst_pad_get_current_caps(pad));
        if (!caps) caps = TGstRef<GstCaps>::Adopt(gst_pad_query_caps(pad, nullptr));
        const bool video =
            caps && !gst_caps_is_empty(caps.get()) && !gst_caps_is_any(caps.get()) &&
            g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps.get(), 0)), "video/x-raw");
        std::lock_guard<std::mutex> lock(mutex_);
        const bool take = video && !sink_;
        GstElement* tail = nullptr;
        std::vector<GstElement*> chain;
        if (take) {
            GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
            GstElement* sink = gst_element_factory_make("appsink", nullptr);
            if (filter) {
                const auto out = TGstRef<GstCaps>::Adopt(OutputCaps(pad));
                g_object_set(filter, "caps", out.get(), nullptr);
            }
            if (sink) g_object_set(sink, "sync", FALSE, "max-buffers", 1, nullptr);
            // Scaled before the conversion: the scaler then works on the decoder's smaller format.
            chain.push_back(gst_element_factory_make("videoscale", nullptr));
            chain.push_back(gst_element_factory_make("videoconvert", nullptr));
            chain.push_back(filter);
            chain.push_back(sink);
            tail = sink;
        } else {
            tail = gst_element_factory_make("fakesink", nullptr);
            if (tail) g_object_set(tail, "sync", FALSE, "async", FALSE, nullptr);
            chain.push_back(tail);
        }
        for (GstElement* e : chain)
            if (!e) {
                for (GstElement* x : chain)
                    if (x && g_object_is_floating(x)) TGstRef<GstElement>::Sink(x).reset(); // never added
                return;
            }
        for (GstElement* e : chain)
            gst_bin_add(GST_BIN(pipeline_.get()), e);
        for (std::size_t i = 1; i < chain.size(); ++i)
            if (!gst_element_link(chain[i - 1], chain[i])) return;
        if (take) {
            const auto out = TGstRef<GstPad>::Adopt(gst_element_get_static_pad(chain.front(), "sink"));
            gst_pad_add_probe(
                out.get(),
                static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                &TGrabPipeline::OnFlow, this, nullptr);
        }
        for (GstElement* e : chain)
            gst_element_sync_state_with_parent(e);
        const auto in = TGstRef<GstPad>::Adopt(gst_element_get_static_pad(chain.front(), "sink"));
        const bool linked = GST_PAD_LINK_SUCCESSFUL(gst_pad_link(pad, in.get()));
        if (take && linked) sink_ = tail;
    }

    static std::optional<TBitmap24> ToBitmap(GstSample* sample) {
        GstVideoInfo info;
        GstCaps* caps = gst_sample_get_caps(sample);
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        if (!caps || !buffer || !gst_video_info_from_caps(&info, caps) ||
            GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_BGR)
            return std::nullopt;
        GstVideoFrame frame;
        if (!gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ)) return std::nullopt;
        TBitmap24 bitmap;
        bitmap.Width = GST_VIDEO_FRAME_WIDTH(&frame);
        bitmap.Height = GST_VIDEO_FRAME_HEIGHT(&frame);
        const int rowBytes = bitmap.RowBytes();
        bitmap.Bits.assign(static_cast<std::size_t>(rowBytes) * bitmap.Height, 0);
        const auto* src = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
        const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
        for (int y = 0; y < bitmap.Height; ++y) // top-down in the frame, bottom-up in the bitmap
            std::memcpy(bitmap.Bits.data() + static_cast<std::size_t>(bitmap.Height - 1 - y) * rowBytes,
                        src + static_cast<std::size_t>(y) * stride,
                        static_cast<std::size_t>(bitmap.Width) * 3);
        gst_video_frame_unmap(&frame);
        return bitmap;
    }

    TGstRef<GstElement> pipeline_;
    std::string uri_;
    TFrameSizer sizer_;
    const gint64 patienceUs_;
    std::atomic<gint64> lastMove_{0}; // monotonic microseconds of the last sign of progress
    std::atomic<bool> failed_{false};
    std::mutex mutex_;
    GstElement* sink_ = nullptr;
    // The probe's view of the decoded video (under mutex_).
    GstSegment segment_{};
    gint64 skipUntil_ = -1; // stream time; frames that end by then are dropped
    gint64 firstSeen_ = -1; // stream time of the first frame since the last segment
    gint64 frameNs_ = GST_SECOND / 25;
};

} // namespace

std::optional<TBitmap24> GrabFrame(const std::string& fileName, double timeSec, int patienceMs) {
    TGrabPipeline grab(patienceMs);
    if (!grab.Open(fileName)) return std::nullopt;
    return grab.FrameAt(timeSec);
}

double FirstStreamLength(const std::string& fileName) {
    if (!FilePresent(fileName)) return 0;
    std::unique_ptr<TSlotPipeline> p = TSlotPipeline::Create(FileUri(fileName));
    if (!p) return 0;
    // A sink for video as well as for sound: a pipeline with neither does not count as rendered,
    // and a file of pictures alone has a length too.
    for (const bool video : {false, true}) {
        auto sink = TGstRef<GstElement>::Sink(gst_element_factory_make("fakesink", nullptr));
        if (sink) g_object_set(sink.get(), "sync", FALSE, nullptr);
        if (video)
            p->SetVideoSink(std::move(sink));
        else
            p->SetAudioSink(std::move(sink));
    }
    const TRenderResult r = p->Render(kLengthPrerollMs);
    std::int64_t ns = 0;
    const bool known = (r == TRenderResult::Rendered || r == TRenderResult::Partial) && p->DurationNs(ns);
    return known ? static_cast<double>(ns) / GST_SECOND : 0;
}

std::optional<TBitmap24> GrabThumbnail(const std::string& fileName, const TFrameSizer& sizer,
                                       int patienceMs) {
    try {
        TGrabPipeline grab(patienceMs);
        double length = 0;
        if (!grab.Open(fileName, sizer, true) || !grab.DurationSec(length) || length <= 0)
            return std::nullopt;
        return grab.KeyFrameNear(length / 2);
    } catch (...) {
        return std::nullopt;
    }
}

void BlendBitmaps(const TBitmap24& a, const TBitmap24& b, TBitmap24& dest, int alpha) {
    if (alpha == 0 || alpha < 0 || alpha > 32) return;
    const std::size_t size = static_cast<std::size_t>(a.RowBytes()) * static_cast<std::size_t>(a.Height);
    if (a.Width <= 0 || a.Height <= 0 || a.Bits.size() < size || b.Width != a.Width || b.Height != a.Height ||
        b.Bits.size() < size || dest.Width != a.Width || dest.Height != a.Height || dest.Bits.size() < size)
        return;
    const unsigned wa = 32u - static_cast<unsigned>(alpha);
    const unsigned wb = static_cast<unsigned>(alpha);
    for (std::size_t i = 0; i < size; ++i)
        dest.Bits[i] = static_cast<std::uint8_t>((a.Bits[i] * wa + b.Bits[i] * wb) >> 5);
}

TPreviewPlacement PreviewPlacement(int width, int height, int frameWidth, int frameHeight) {
    TPreviewPlacement p;
    if (width <= 0 || height <= 0 || frameWidth <= 0 || frameHeight <= 0) return p;
    const double aspect = static_cast<double>(frameWidth) / frameHeight;
    p.yOffset = static_cast<int>(RoundHalfEven((height - width / aspect) / 2));
    p.destHeight = height - 2 * p.yOffset;
    return p;
}

} // namespace qv
