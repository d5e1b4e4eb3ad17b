// Hands a slot pipeline's bus messages to the engine on the UI thread.
//
// A sync handler runs on whatever thread posts a message (mostly streaming threads). It answers
// the video sink's request for a window at once (that must happen on the posting thread), turns
// end of stream, errors, a changed length and a lost clock into graph events and queues them to
// the receiver's thread; every message is then dropped, since nobody pops this bus. The
// generation given at attach time travels with each event, so that the engine can drop events of
// a slot that was closed or reopened meanwhile. Of a burst of errors only the first is queued,
// and its text is kept for the status line; of length changes, one waits at a time.
#pragma once

#include <gst/gst.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/EngineTypes.h"

class QObject;

namespace qv {

// The engine's end of the bridges: queued calls go to the object's thread until Close, after
// which nothing more is queued (the engine closes it before the object goes away, so that a
// pipeline still running then cannot post to a freed object).
class TEventReceiver {
public:
    explicit TEventReceiver(QObject* object) : object_(object) {}
    void Post(std::function<void()> call);
    void Close();

private:
    std::mutex mutex_;
    QObject* object_;
};

// What a pipeline's bus said that outlives its events: the text of its first error.
class TBusReport {
public:
    std::string FirstError() const;
    bool KeepError(const std::string& text); // true for the first

private:
    mutable std::mutex mutex_;
    bool failed_ = false;
    std::string error_;
};

// deliver(slot, generation, graphEvent, text) runs on the receiver's thread; text is the error's
// for EC_STREAM_ERROR_STOPPED, empty otherwise.
using TGraphEventSink =
    std::function<void(int slot, unsigned generation, int event, const std::string& text)>;

std::shared_ptr<TBusReport> AttachBusBridge(GstElement* pipeline, std::shared_ptr<TEventReceiver> receiver,
                                            int slot, unsigned generation, TVideoWindow window,
                                            TGraphEventSink deliver);
void DetachBusBridge(GstElement* pipeline);

} // namespace qv
