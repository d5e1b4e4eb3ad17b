// Where a slot's picture goes and how it is fitted to the owner's rectangle.
//
// The owner hands the engine a native window id; the sink draws into it through
// GstVideoOverlay (glimagesink where OpenGL works, ximagesink on X11 otherwise). Without a
// display (QT_QPA_PLATFORM=offscreen or minimal, no DISPLAY) or without a window, a fakesink
// with sync=true takes the frames so that the slot still plays in real time.
// The aspect modes: stretched fills the rectangle; letter box keeps the display aspect inside
// it with borders; crop fills it and cuts the overhang off the picture (videocrop).
// glimagesink scales frames to its render rectangle itself; ximagesink draws them at their own
// size, centred in the window, so for it the pipeline makes every frame the size of the whole
// rectangle: the scaler makes the picture its placement's size (a capsfilter after it) and a
// videobox adds the letter box's black borders (whole frames leave nothing stale in the window).
// QV_VIDEO_SINK in the environment names the sink to use instead (for a machine whose OpenGL
// misbehaves).
#pragma once

#include <gst/gst.h>

#include "engine/EngineTypes.h"

namespace qv {

bool VideoDisplayAvailable();
GstElement* CreateVideoSink(TVideoWindow window);
// False for a sink that draws frames at their own size.
bool SinkScales(GstElement* sink);

struct TVideoPlacement {
    int x = 0, y = 0, width = 0, height = 0; // render rectangle in the window; width 0: whole window
    int cropLeft = 0, cropRight = 0, cropTop = 0, cropBottom = 0; // source pixels cut off
    TVideoRect area;                                              // the owner's whole rectangle
};

// rect is the owner's rectangle (left, top, width = right, height = bottom); the video's coded
// size and pixel aspect ratio.
TVideoPlacement PlaceVideo(int aspectMode, const TVideoRect& rect, int videoWidth, int videoHeight, int parN,
                           int parD);
// Sets the crop, the render rectangle and, for a sink that does not scale, the size the scaler
// gives the picture (sizeFilter) and the borders around it (box); those two only when they
// change, as every change renegotiates. A frame already drawn keeps its old shape until the
// next one comes.
void ApplyVideoPlacement(GstElement* sink, GstElement* crop, GstElement* sizeFilter, GstElement* box,
                         const TVideoPlacement& placement);

} // namespace qv
