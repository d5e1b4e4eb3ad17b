// Hands a slot pipeline's bus messages to the engine on the UI thread.
//
// A sync handler runs on whatever thread posts a message (mostly streaming threads). It answers
// the video sink's request for a window at once (that must happen on the posting thread), turns
// end of stream and errors into graph events and queues them to the receiver's thread; every
// message is then dropped, since nobody pops this bus. The generation given at attach time
// travels with each event, so that the engine can drop events of a slot that was closed or
// reopened meanwhile; of a burst of errors only the first is queued.
#pragma once

#include <gst/gst.h>

#include <functional>

#include "engine/EngineTypes.h"

class QObject;

namespace qv {

// deliver(slot, generation, graphEvent) runs on receiver's thread.
using TGraphEventSink = std::function<void(int slot, unsigned generation, int event)>;

// The receiver must outlive the pipeline's streaming threads: the engine shuts every pipeline
// down (and detaches) before it is destroyed.
void AttachBusBridge(GstElement* pipeline, QObject* receiver, int slot, unsigned generation,
                     TVideoWindow window, TGraphEventSink deliver);
void DetachBusBridge(GstElement* pipeline);

} // namespace qv
