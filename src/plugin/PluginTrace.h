// The plug-in's trace: with QV_TRACE set in the environment, what it does in its host is told on
// standard error, one line each, "quorvista: " first (the player windows trace the same way).
// Nothing is written otherwise.
#pragma once

#include <string>

namespace qv {

bool PluginTracing();
void PluginTrace(const std::string& line);

} // namespace qv
