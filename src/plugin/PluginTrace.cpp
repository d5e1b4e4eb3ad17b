/*
 * Writes trace lines to standard error only when QV_TRACE enables them.
 */
#include "plugin/PluginTrace.h"

#include <cstdio>
#include <cstdlib>

namespace qv {

bool PluginTracing() {
    // Read once; later changes to QV_TRACE are ignored.
    static const bool on = [] {
        const char* t = std::getenv("QV_TRACE");
        return t && *t && *t != '0';
    }();
    return on;
}

void PluginTrace(const std::string& line) {
    if (!PluginTracing()) return;
    std::fprintf(stderr, "quorvista: %s\n", line.c_str());
    std::fflush(stderr);
}

} // namespace qv
