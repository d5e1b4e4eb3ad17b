// The windows build on the engine's public headers alone: they must not bring GStreamer's headers
// (a compile-time check; the program's tests are in EngineRulesTest.cpp).
#include "engine/FrameCapture.h"
#include "engine/MediaEngine.h"
#include "engine/MediaEngineFast.h"

#ifdef __GST_H__
#error "the engine's public headers include GStreamer's headers"
#endif
