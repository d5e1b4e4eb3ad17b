/*
 * Chooses the sink that shows a slot's frames and fits the picture to the owner's rectangle.
 * CreateVideoSink falls back from the sink named in the environment to glimagesink (when a test
 * copy reaches READY), then ximagesink, then a fakesink. PlaceVideo only computes the geometry:
 * the picture's place, the source pixels to crop and the borders to box, all from the aspect mode.
 * ApplyVideoPlacement then writes that result into the crop, capsfilter, box and overlay elements,
 * so PlaceVideo's output is its input.
 */
#include "engine/VideoOutput.h"

#include <gst/video/videooverlay.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/GstInit.h"

namespace qv {
namespace {

// Builds a throwaway glimagesink once per process and caches whether it reached READY. Only a
// synchronous success counts, so an ASYNC or failed change reads as no OpenGL.
bool GlSinkWorks() {
    static std::once_flag once;
    static bool works = false;
    std::call_once(once, [] {
        const auto sink = TGstRef<GstElement>::Sink(gst_element_factory_make("glimagesink", nullptr));
        if (!sink) return;
        works = gst_element_set_state(sink.get(), GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS;
        // Returned to NULL before the reference is dropped, so the test sink holds no resources.
        gst_element_set_state(sink.get(), GST_STATE_NULL);
    });
    return works;
}

// Empty when no fakesink factory exists; sync makes the frames be taken at their timestamps.
TGstRef<GstElement> FakeVideoSink() {
    auto sink = TGstRef<GstElement>::Sink(gst_element_factory_make("fakesink", nullptr));
    if (sink) g_object_set(sink.get(), "sync", TRUE, nullptr);
    return sink;
}

// std::lround rounds halves away from zero, so 2.5 gives 3.
int Round(double v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

// Only a sink made by the ximagesink factory counts as not scaling; a null sink or one without a
// factory counts as scaling.
bool SinkScales(GstElement* sink) {
    GstElementFactory* factory = sink ? gst_element_get_factory(sink) : nullptr;
    return !factory || std::strcmp(GST_OBJECT_NAME(factory), "ximagesink") != 0;
}

bool VideoDisplayAvailable() {
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    // These are prefix compares, so a value such as "offscreen:..." or "minimalegl" also counts as
    // having no display.
    if (qpa && (std::strncmp(qpa, "offscreen", 9) == 0 || std::strncmp(qpa, "minimal", 7) == 0)) return false;
    const char* display = std::getenv("DISPLAY");
    // Only DISPLAY is checked, so a set but empty value, or a session without DISPLAY, counts as
    // no display.
    return display && *display;
}

// Empty only when GStreamer cannot be initialised; every later failure still yields a fakesink
// when one can be made.
TGstRef<GstElement> CreateVideoSink(TVideoWindow window) {
    if (!EnsureGStreamer()) return {};
    if (!window || !VideoDisplayAvailable()) return FakeVideoSink();
    TGstRef<GstElement> sink;
    const char* chosen = std::getenv("QV_VIDEO_SINK");
    if (chosen && *chosen) {
        sink = TGstRef<GstElement>::Sink(gst_element_factory_make(chosen, nullptr));
        if (sink && !GST_IS_VIDEO_OVERLAY(sink.get())) sink.reset(); // it could not draw into the window
    }
    // The GL probe runs only when no usable sink was named in the environment.
    if (!sink && GlSinkWorks())
        sink = TGstRef<GstElement>::Sink(gst_element_factory_make("glimagesink", nullptr));
    if (!sink) sink = TGstRef<GstElement>::Sink(gst_element_factory_make("ximagesink", nullptr));
    if (!sink) return FakeVideoSink();
    g_object_set(sink.get(), "sync", TRUE, nullptr);
    // The mouse and the keys over the picture are the window's: a sink that took them (glimagesink
    // puts a window of its own over the owner's and selects the button presses there) would keep
    // every click from the player (its focus, its double-click, the quick view's keys).
    if (GST_IS_VIDEO_OVERLAY(sink.get())) gst_video_overlay_handle_events(GST_VIDEO_OVERLAY(sink.get()), FALSE);
    // The engine computes the rectangle of every aspect mode itself.
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(sink.get()), "force-aspect-ratio"))
        g_object_set(sink.get(), "force-aspect-ratio", FALSE, nullptr);
    return sink;
}

// Example with rect 800x600 and 1920x1080 video at PAR 1:1: video aspect 1.778 exceeds window
// aspect 1.333. Letter box gives height 450 at y 75 and a border of 1440-1080=360 rows, 180 above
// and 180 below. Crop cuts 1920-1440=480 columns, 240 on each side.
TVideoPlacement PlaceVideo(int aspectMode, const TVideoRect& rect, int videoWidth, int videoHeight, int parN,
                           int parD) {
    TVideoPlacement p;
    p.area = rect;
    p.x = rect.left;
    p.y = rect.top;
    p.width = rect.right;
    p.height = rect.bottom;
    // An empty rectangle, an unknown video size or stretched mode leaves the whole rectangle with
    // no crop and no box.
    if (p.width <= 0 || p.height <= 0 || videoWidth <= 0 || videoHeight <= 0 || aspectMode == amStretched)
        return p;
    // An unknown or invalid pixel aspect ratio is taken as square.
    if (parN <= 0 || parD <= 0) parN = parD = 1;
    const double displayWidth = static_cast<double>(videoWidth) * parN / parD; // in square pixels
    const double videoAspect = displayWidth / videoHeight;
    const double windowAspect = static_cast<double>(p.width) / p.height;
    if (aspectMode == amCrop) {
        if (windowAspect > videoAspect) {
            // The rows to cut are counted in source pixels; an odd cut gives the bottom the extra
            // row.
            const int cut = videoHeight - Round(displayWidth / windowAspect);
            p.cropTop = cut / 2;
            p.cropBottom = cut - cut / 2;
        } else {
            // The visible width in square pixels is turned back into coded columns through
            // parD/parN.
            const int cut = videoWidth - Round(videoHeight * windowAspect * parD / parN);
            p.cropLeft = cut / 2;
            p.cropRight = cut - cut / 2;
        }
        return p;
    }
    // letter box
    if (windowAspect > videoAspect) {
        const int w = Round(p.height * videoAspect);
        p.x += (p.width - w) / 2;
        p.width = w;
        // The border is in the frame's own columns; the std::max stops rounding from producing a
        // negative border when the aspects nearly match.
        const int border = std::max(0, Round(videoHeight * windowAspect * parD / parN) - videoWidth);
        p.boxLeft = border / 2;
        p.boxRight = border - border / 2;
    } else {
        const int h = Round(p.width / videoAspect);
        p.y += (p.height - h) / 2;
        p.height = h;
        const int border = std::max(0, Round(displayWidth / windowAspect) - videoHeight);
        p.boxTop = border / 2;
        p.boxBottom = border - border / 2;
    }
    return p;
}

// A scaling sink gets PlaceVideo's box values and a size-free capsfilter. A non-scaling sink gets
// the picture's window size and a box made of the rest of the area.
bool ApplyVideoPlacement(GstElement* sink, GstElement* crop, GstElement* sizeFilter, GstElement* box,
                         const TVideoPlacement& placement) {
    if (!sink || !GST_IS_VIDEO_OVERLAY(sink)) return false; // frames nobody sees (no display)
    const TVideoRect& area = placement.area;
    const bool scales = SinkScales(sink);
    int left = placement.boxLeft, top = placement.boxTop, right = placement.boxRight,
        bottom = placement.boxBottom;
    // Caps without width or height leave the scaler's output size free; only the non-scaling
    // branch fills them in.
    const auto size = TGstRef<GstCaps>::Adopt(gst_caps_new_empty_simple("video/x-raw"));
    if (!scales) {
        // The picture at its size in the window, boxed up to the whole rectangle.
        left = top = right = bottom = 0;
        // When the picture does not fit inside the area, the size stays free and no border is
        // added.
        if (placement.width > 0 && placement.height > 0 && area.right >= placement.width &&
            area.bottom >= placement.height) {
            gst_caps_set_simple(size.get(), "width", G_TYPE_INT, placement.width, "height", G_TYPE_INT,
                                placement.height, nullptr);
            // Example: area 800x600 at 0,0 and a picture at y 75 of height 450 give top 75 and
            // bottom 600-450-75=75.
            left = std::max(0, placement.x - area.left);
            top = std::max(0, placement.y - area.top);
            right = std::max(0, area.right - placement.width - left);
            bottom = std::max(0, area.bottom - placement.height - top);
        }
    }
    if (sizeFilter) {
        GstCaps* held = nullptr;
        // The getter returns its own reference to the caps, which Adopt takes over; when no caps
        // are set, it counts as a change.
        g_object_get(sizeFilter, "caps", &held, nullptr);
        const auto old = TGstRef<GstCaps>::Adopt(held);
        if (!old || !gst_caps_is_equal(old.get(), size.get()))
            g_object_set(sizeFilter, "caps", size.get(), nullptr);
    }
    if (box) { // negative values add borders
        int oldLeft = 0, oldTop = 0, oldRight = 0, oldBottom = 0;
        g_object_get(box, "left", &oldLeft, "top", &oldTop, "right", &oldRight, "bottom", &oldBottom,
                     nullptr);
        // The box holds the borders as negative values, so they are compared negated.
        if (oldLeft != -left || oldTop != -top || oldRight != -right || oldBottom != -bottom)
            g_object_set(box, "left", -left, "top", -top, "right", -right, "bottom", -bottom, nullptr);
    }
    // The crop is written on every call, changed or not.
    if (crop)
        g_object_set(crop, "left", placement.cropLeft, "right", placement.cropRight, "top", placement.cropTop,
                     "bottom", placement.cropBottom, nullptr);
    // Set even when it is the whole window: glimagesink's own window does not follow the
    // owner's size by itself.
    if (area.right > 0 && area.bottom > 0)
        gst_video_overlay_set_render_rectangle(GST_VIDEO_OVERLAY(sink), area.left, area.top, area.right,
                                               area.bottom);
    else
        gst_video_overlay_set_render_rectangle(GST_VIDEO_OVERLAY(sink), -1, -1, -1, -1);
    // Redraws the last frame in the new rectangle without waiting for the next frame.
    gst_video_overlay_expose(GST_VIDEO_OVERLAY(sink));
    return true;
}

void ExposeVideo(GstElement* sink) {
    // A sink without an overlay, such as the fakesink, is left alone.
    if (sink && GST_IS_VIDEO_OVERLAY(sink)) gst_video_overlay_expose(GST_VIDEO_OVERLAY(sink));
}

} // namespace qv
