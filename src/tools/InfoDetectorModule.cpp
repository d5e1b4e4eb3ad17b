// The module that quorvista-info loads for its fall-back (see LazyDetector.h): GStreamer's
// discoverer behind the collector's detector interface. Only this entry is exported.
#include "engine/DiscovererDetector.h"

extern "C" __attribute__((visibility("default"))) qv::IMediaDetector* quorvista_info_create_detector() {
    return new qv::TDiscovererDetector();
}
