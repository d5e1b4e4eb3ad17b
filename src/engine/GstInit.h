// GStreamer is started once per process, on first use, so that programs that never need the
// media framework (the information tool with its own readers, the launcher) never load it.
#pragma once

#include <string>

namespace qv {

// Initialises GStreamer; true when it is usable. Safe to call from any thread, any number of
// times. *error (when given) receives GStreamer's message on failure.
bool EnsureGStreamer(std::string* error = nullptr);

} // namespace qv
