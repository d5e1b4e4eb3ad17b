// Where a slot's picture goes and how it is fitted to the owner's rectangle.
//
// The owner hands the engine a native window id; the sink draws into it through
// GstVideoOverlay (glimagesink where OpenGL works, ximagesink on X11 otherwise). Without a
// display (QT_QPA_PLATFORM=offscreen or minimal, no DISPLAY) or without a window, a fakesink
// with sync=true takes the frames so that the slot still plays in real time.
// The aspect modes: stretched fills the rectangle; letter box keeps the display aspect inside
// it with borders; crop fills it and cuts the overhang off the picture (videocrop).
// Every frame that reaches the sink covers the owner's whole rectangle, and the sink draws it
// over the whole of it: the letter box's black borders are part of the frames (videobox).
// Nothing the sink drew before can stay beside a smaller picture, and the sink's drawing area
// never moves when the mode changes (glimagesink moves a window of its own to its render
// rectangle, and a frame drawn before the server has moved it lands in the old place). A sink
// that scales (glimagesink) gets the decoded frames boxed in their own pixels to the
// rectangle's shape; for one that draws frames at their own size, centred (ximagesink), the
// scaler makes the picture its size in the window (a capsfilter after it) and the box adds the
// rest of the rectangle.
// QV_VIDEO_SINK in the environment names the sink to use instead (for a machine whose OpenGL
// misbehaves).
#pragma once

#include <gst/gst.h>

#include "engine/EngineTypes.h"
#include "engine/GstRef.h"

namespace qv {

bool VideoDisplayAvailable();
TGstRef<GstElement> CreateVideoSink(TVideoWindow window);
// False for a sink that draws frames at their own size.
bool SinkScales(GstElement* sink);

struct TVideoPlacement {
    int x = 0, y = 0, width = 0, height = 0; // where the picture goes in the window; width 0: whole window
    int cropLeft = 0, cropRight = 0, cropTop = 0, cropBottom = 0; // source pixels cut off
    TVideoRect area;                                              // the owner's whole rectangle
    // Letter box: the borders, in the frame's own pixels, that give it the rectangle's shape.
    int boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
};

// rect is the owner's rectangle (left, top, width = right, height = bottom); the video's coded
// size and pixel aspect ratio.
TVideoPlacement PlaceVideo(int aspectMode, const TVideoRect& rect, int videoWidth, int videoHeight, int parN,
                           int parD);
// Sets the crop, the borders (box), for a sink that does not scale the size the scaler gives
// the picture (sizeFilter), and the sink's drawing area; the size and the borders only when
// they change, as every change renegotiates. A frame already drawn keeps its old shape until
// the next one comes. False (and nothing set) when the sink draws nowhere.
bool ApplyVideoPlacement(GstElement* sink, GstElement* crop, GstElement* sizeFilter, GstElement* box,
                         const TVideoPlacement& placement);
// Has the sink draw its last frame again.
void ExposeVideo(GstElement* sink);

} // namespace qv
