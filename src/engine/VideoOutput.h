// Where a slot's picture goes and how it is fitted to the owner's rectangle.
//
// The owner hands the engine a native window id; the sink draws into it through
// GstVideoOverlay (glimagesink where OpenGL works, ximagesink on X11 otherwise). Without a
// display (QT_QPA_PLATFORM=offscreen or minimal, no DISPLAY) or without a window, a fakesink
// with sync=true takes the frames so that the slot still plays in real time.
// The aspect modes: stretched fills the rectangle; letter box keeps the display aspect inside
// it with borders; crop fills it and cuts the overhang off the picture (videocrop).
#pragma once

#include <gst/gst.h>

#include "engine/EngineTypes.h"

namespace qv {

bool VideoDisplayAvailable();
GstElement* CreateVideoSink(TVideoWindow window);

struct TVideoPlacement {
    int x = 0, y = 0, width = 0, height = 0; // render rectangle in the window; width 0: whole window
    int cropLeft = 0, cropRight = 0, cropTop = 0, cropBottom = 0; // source pixels cut off
};

// rect is the owner's rectangle (left, top, width = right, height = bottom); the video's coded
// size and pixel aspect ratio.
TVideoPlacement PlaceVideo(int aspectMode, const TVideoRect& rect, int videoWidth, int videoHeight, int parN,
                           int parD);
void ApplyVideoPlacement(GstElement* sink, GstElement* crop, const TVideoPlacement& placement);

} // namespace qv
