/*
 * Connects a GStreamer pipeline's bus to a Qt object's thread. AttachBusBridge allocates a TBridge
 * that the bus owns and installs OnMessage as the sync handler. OnMessage converts messages into
 * graph events and queues them through Queue, which uses TEventReceiver::Post. Queued lambdas hold
 * copies of their data, so they do not depend on the bridge, which FreeBridge deletes when the
 * handler is replaced. TBusReport is shared between the bridge and the caller, which reads the
 * first error after the events have gone.
 */
#include "engine/BusBridge.h"

#include <gst/video/videooverlay.h>

#include <QMetaObject>
#include <QObject>
#include <atomic>

#include "engine/GstRef.h"

namespace qv {

void TEventReceiver::Post(std::function<void()> call) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The check and the queuing both happen under the mutex, so Close cannot clear the object
    // between them. After Close, calls are silently discarded.
    if (object_) QMetaObject::invokeMethod(object_, std::move(call), Qt::QueuedConnection);
}

void TEventReceiver::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    object_ = nullptr;
}

std::string TBusReport::FirstError() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

bool TBusReport::KeepError(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the first call on a report returns true. Later errors neither replace the kept text nor
    // queue an event.
    if (failed_) return false;
    failed_ = true;
    error_ = text;
    return true;
}

namespace {

struct TBridge {
    std::shared_ptr<TEventReceiver> receiver;
    int slot;
    unsigned generation;
    TVideoWindow window;
    TGraphEventSink deliver;
    std::shared_ptr<TBusReport> report;
    // The flag is shared so the queued lambda can still clear it after the bridge has been freed.
    std::shared_ptr<std::atomic<bool>> lengthPending = std::make_shared<std::atomic<bool>>(false);
};

void Queue(const TBridge* b, int event, const std::string& text = std::string()) {
    // The lambda copies the sink, slot and generation rather than b, because DetachBusBridge may
    // free the bridge before the queued call runs.
    TGraphEventSink deliver = b->deliver;
    const int slot = b->slot;
    const unsigned generation = b->generation;
    std::shared_ptr<std::atomic<bool>> pending = event == EC_LENGTH_CHANGED ? b->lengthPending : nullptr;
    b->receiver->Post([deliver, slot, generation, event, text, pending] {
        // The flag is cleared before delivery, so a later duration change can queue again. For
        // example, three changes before the UI thread runs produce one event.
        if (pending) *pending = false;
        deliver(slot, generation, event, text);
    });
}

std::string ErrorText(GstMessage* message) {
    GError* err = nullptr;
    gst_message_parse_error(message, &err, nullptr);
    // An error without a message produces empty text.
    std::string text = err && err->message ? err->message : "";
    if (err) g_error_free(err);
    return text;
}

GstBusSyncReply OnMessage(GstBus*, GstMessage* message, gpointer data) {
    auto* b = static_cast<TBridge*>(data);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ELEMENT:
        // A zero window leaves the sink's request unanswered.
        if (b->window && gst_is_video_overlay_prepare_window_handle_message(message)) {
            GstVideoOverlay* overlay = GST_VIDEO_OVERLAY(GST_MESSAGE_SRC(message));
            gst_video_overlay_set_window_handle(overlay, static_cast<guintptr>(b->window));
            // The owner takes the pointer over the picture (clicks, the full-screen cursor): a sink
            // that selected the window's pointer events itself would take them away.
            gst_video_overlay_handle_events(overlay, FALSE);
        }
        break;
    case GST_MESSAGE_EOS:
        Queue(b, EC_COMPLETE);
        break;
    case GST_MESSAGE_ERROR: {
        const std::string text = ErrorText(message);
        if (b->report->KeepError(text)) Queue(b, EC_STREAM_ERROR_STOPPED, text);
        break;
    }
    case GST_MESSAGE_DURATION_CHANGED:
        // exchange returns the previous value, so an event is queued only when none was already
        // waiting.
        if (!b->lengthPending->exchange(true)) Queue(b, EC_LENGTH_CHANGED);
        break;
    case GST_MESSAGE_CLOCK_LOST:
        Queue(b, EC_CLOCK_UNSET);
        break;
    default: // warnings (a sink's among them) are not errors
        break;
    }
    // Nobody pops this bus; a dropped message is the handler's to release.
    gst_message_unref(message);
    // GST_BUS_DROP keeps the message off the bus queue, which is why it was released above.
    return GST_BUS_DROP;
}

void FreeBridge(gpointer data) {
    delete static_cast<TBridge*>(data);
}

} // namespace

std::shared_ptr<TBusReport> AttachBusBridge(GstElement* pipeline, std::shared_ptr<TEventReceiver> receiver,
                                            int slot, unsigned generation, TVideoWindow window,
                                            TGraphEventSink deliver) {
    auto report = std::make_shared<TBusReport>();
    // Adopt owns the reference returned by gst_element_get_bus and releases it when this scope
    // ends.
    const auto bus = TGstRef<GstBus>::Adopt(gst_element_get_bus(pipeline));
    auto* b = new TBridge{std::move(receiver), slot, generation, window, std::move(deliver), report};
    // The bus now owns b. FreeBridge deletes it when the handler is replaced or the bus is
    // destroyed.
    gst_bus_set_sync_handler(bus.get(), &OnMessage, b, &FreeBridge);
    return report;
}

void DetachBusBridge(GstElement* pipeline) {
    const auto bus = TGstRef<GstBus>::Adopt(gst_element_get_bus(pipeline));
    // Replacing the handler runs FreeBridge on the old bridge. Calls that are already queued are
    // unaffected because they hold copies.
    gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
}

} // namespace qv
