#include "engine/FrameCapture.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/EngineTypes.h"
#include "engine/GstInit.h"
#include "engine/SlotPipeline.h"

namespace qv {
namespace {

constexpr GstClockTime kPrerollTimeout = 5 * GST_SECOND; // a file that never prerolls gives no picture

bool FilePresent(const std::string& fileName) {
    std::error_code ec;
    return std::filesystem::is_regular_file(fileName, ec);
}

// A decoding pipeline whose first video stream ends in an appsink as BGR with square pixels;
// every other stream is left undecoded and discarded.
class TGrabPipeline {
public:
    ~TGrabPipeline() {
        if (pipeline_) {
            gst_element_set_state(pipeline_, GST_STATE_NULL);
            gst_object_unref(pipeline_);
        }
    }

    bool Open(const std::string& fileName) {
        if (!EnsureGStreamer() || !FilePresent(fileName)) return false;
        const std::string uri = FileUri(fileName);
        GstElement* decoder = gst_element_factory_make("uridecodebin", nullptr);
        if (uri.empty() || !decoder) {
            if (decoder) gst_object_unref(gst_object_ref_sink(decoder));
            return false;
        }
        pipeline_ = GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new(nullptr)));
        GstCaps* raw = gst_caps_from_string("video/x-raw");
        if (getenv("QV_NOCAPS"))
            g_object_set(decoder, "uri", uri.c_str(), nullptr);
        else
            g_object_set(decoder, "uri", uri.c_str(), "caps", raw, nullptr);
        gst_caps_unref(raw);
        gst_bin_add(GST_BIN(pipeline_), decoder);
        g_signal_connect(decoder, "pad-added", G_CALLBACK(&TGrabPipeline::OnPadAdded), this);
        if (gst_element_set_state(pipeline_, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) return false;
        return Settle() && Sink();
    }

    bool DurationSec(double& seconds) {
        gint64 ns = 0;
        if (!gst_element_query_duration(pipeline_, GST_FORMAT_TIME, &ns) || ns <= 0) return false;
        seconds = static_cast<double>(ns) / GST_SECOND;
        return true;
    }

    std::optional<TBitmap24> FrameAt(double timeSec) {
        if (!std::isfinite(timeSec) || timeSec < 0) return std::nullopt;
        const auto ns = static_cast<gint64>(timeSec * GST_SECOND);
        if (!gst_element_seek_simple(pipeline_, GST_FORMAT_TIME,
                                     static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                     ns) ||
            !Settle())
            return std::nullopt;
        GstSample* sample = gst_app_sink_try_pull_preroll(GST_APP_SINK(Sink()), kPrerollTimeout);
        if (!sample) return std::nullopt;
        std::optional<TBitmap24> bitmap = ToBitmap(sample);
        gst_sample_unref(sample);
        return bitmap;
    }

private:
    bool Settle() {
        return gst_element_get_state(pipeline_, nullptr, nullptr, kPrerollTimeout) ==
               GST_STATE_CHANGE_SUCCESS;
    }

    GstElement* Sink() {
        std::lock_guard<std::mutex> lock(mutex_);
        return sink_;
    }

    static void OnPadAdded(GstElement*, GstPad* pad, gpointer self) {
        static_cast<TGrabPipeline*>(self)->Link(pad);
    }

    void Link(GstPad* pad) {
        GstCaps* caps = gst_pad_get_current_caps(pad);
        if (!caps) caps = gst_pad_query_caps(pad, nullptr);
        const bool video =
            caps && !gst_caps_is_empty(caps) && !gst_caps_is_any(caps) &&
            g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps, 0)), "video/x-raw");
        if (caps) gst_caps_unref(caps);
        std::lock_guard<std::mutex> lock(mutex_);
        const bool take = video && !sink_;
        GstElement* queue = gst_element_factory_make("queue", nullptr);
        GstElement* tail = nullptr;
        std::vector<GstElement*> chain{queue};
        if (take) {
            GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
            GstElement* sink = gst_element_factory_make("appsink", nullptr);
            if (filter) {
                GstCaps* bgr = gst_caps_from_string("video/x-raw,format=BGR,pixel-aspect-ratio=1/1");
                g_object_set(filter, "caps", bgr, nullptr);
                gst_caps_unref(bgr);
            }
            if (sink) g_object_set(sink, "sync", FALSE, "max-buffers", 1, nullptr);
            chain.push_back(gst_element_factory_make("videoconvert", nullptr));
            chain.push_back(gst_element_factory_make("videoscale", nullptr));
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
                    if (x) gst_object_unref(gst_object_ref_sink(x));
                return;
            }
        for (GstElement* e : chain)
            gst_bin_add(GST_BIN(pipeline_), e);
        for (std::size_t i = 1; i < chain.size(); ++i)
            if (!gst_element_link(chain[i - 1], chain[i])) return;
        for (GstElement* e : chain)
            gst_element_sync_state_with_parent(e);
        GstPad* in = gst_element_get_static_pad(queue, "sink");
        const bool linked = GST_PAD_LINK_SUCCESSFUL(gst_pad_link(pad, in));
        gst_object_unref(in);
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

    GstElement* pipeline_ = nullptr;
    std::mutex mutex_;
    GstElement* sink_ = nullptr;
};

} // namespace

std::optional<TBitmap24> GrabFrame(const std::string& fileName, double timeSec) {
    TGrabPipeline grab;
    if (!grab.Open(fileName)) return std::nullopt;
    return grab.FrameAt(timeSec);
}

double FirstStreamLength(const std::string& fileName) {
    if (!FilePresent(fileName)) return 0;
    std::unique_ptr<TSlotPipeline> p = TSlotPipeline::Create(FileUri(fileName));
    if (!p) return 0;
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    if (sink) g_object_set(sink, "sync", FALSE, nullptr);
    p->SetAudioSink(sink);
    const TRenderResult r = p->Render(static_cast<int>(kPrerollTimeout / GST_MSECOND));
    std::int64_t ns = 0;
    const bool known = (r == TRenderResult::Rendered || r == TRenderResult::Partial) && p->DurationNs(ns);
    return known ? static_cast<double>(ns) / GST_SECOND : 0;
}

std::optional<TBitmap24> GrabThumbnail(const std::string& fileName) {
    try {
        TGrabPipeline grab;
        double length = 0;
        if (!grab.Open(fileName) || !grab.DurationSec(length) || length <= 0) return std::nullopt;
        return grab.FrameAt(length / 2);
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
