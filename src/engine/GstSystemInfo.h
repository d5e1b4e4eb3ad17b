// What GStreamer offers for playback on this system, for the system information page of the
// main window: its version and the decoders its registry holds.
#pragma once

#include <string>
#include <vector>

namespace qv {

struct TGstSystemInfo {
    bool Available = false;  // GStreamer started
    std::string Version;     // "1.22": major and minor
    std::string FullVersion; // "1.22.0" and, for a development build, its fourth number
    // The long names of the element factories classed as audio and as video decoders, sorted by
    // name, each once.
    std::vector<std::string> AudioDecoders;
    std::vector<std::string> VideoDecoders;
};

// Starts GStreamer when needed and reads its registry.
TGstSystemInfo ReadGstSystemInfo();

} // namespace qv
