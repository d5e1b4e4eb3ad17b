#include "engine/GstInit.h"

#include <gst/gst.h>
#include <mutex>

namespace qv {

bool EnsureGStreamer(std::string* error) {
    static std::once_flag once;
    static bool ok = false;
    static std::string message;
    std::call_once(once, [] {
        GError* err = nullptr;
        ok = gst_init_check(nullptr, nullptr, &err);
        if (err) {
            message = err->message;
            g_error_free(err);
        }
    });
    if (!ok && error) *error = message;
    return ok;
}

} // namespace qv
