#include "engine/BusBridge.h"

#include <gst/video/videooverlay.h>

#include <QMetaObject>
#include <QObject>
#include <atomic>

namespace qv {
namespace {

struct TBridge {
    QObject* receiver;
    int slot;
    unsigned generation;
    TVideoWindow window;
    TGraphEventSink deliver;
    std::atomic<bool> errorQueued{false};
};

void Queue(TBridge* b, int event) {
    TGraphEventSink deliver = b->deliver;
    const int slot = b->slot;
    const unsigned generation = b->generation;
    QMetaObject::invokeMethod(
        b->receiver, [deliver, slot, generation, event] { deliver(slot, generation, event); },
        Qt::QueuedConnection);
}

GstBusSyncReply OnMessage(GstBus*, GstMessage* message, gpointer data) {
    auto* b = static_cast<TBridge*>(data);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ELEMENT:
        if (b->window && gst_is_video_overlay_prepare_window_handle_message(message))
            gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(GST_MESSAGE_SRC(message)),
                                                static_cast<guintptr>(b->window));
        break;
    case GST_MESSAGE_EOS:
        Queue(b, EC_COMPLETE);
        break;
    case GST_MESSAGE_ERROR:
        if (!b->errorQueued.exchange(true)) Queue(b, EC_STREAM_ERROR_STOPPED);
        break;
    default: // warnings (a sink's among them) are not errors
        break;
    }
    // Nobody pops this bus; a dropped message is the handler's to release.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

void FreeBridge(gpointer data) {
    delete static_cast<TBridge*>(data);
}

} // namespace

void AttachBusBridge(GstElement* pipeline, QObject* receiver, int slot, unsigned generation,
                     TVideoWindow window, TGraphEventSink deliver) {
    GstBus* bus = gst_element_get_bus(pipeline);
    auto* b = new TBridge{receiver, slot, generation, window, std::move(deliver)};
    gst_bus_set_sync_handler(bus, &OnMessage, b, &FreeBridge);
    gst_object_unref(bus);
}

void DetachBusBridge(GstElement* pipeline) {
    GstBus* bus = gst_element_get_bus(pipeline);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
}

} // namespace qv
