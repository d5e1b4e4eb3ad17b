#include "engine/GstInit.h"

#include <gst/gst.h>
#include <mutex>

namespace qv {
namespace {

// Where two decoders of one format share a rank, decodebin takes the first by name. For MP3 that
// is libav's, whose library pulls in some hundred others (about 40 ms of the first open); mpg123's
// decodes the same streams from a small library, so it goes first.
void PreferDecoder(const char* preferred, const char* other) {
    GstRegistry* registry = gst_registry_get();
    GstPluginFeature* first = gst_registry_lookup_feature(registry, preferred);
    GstPluginFeature* second = gst_registry_lookup_feature(registry, other);
    if (first && second && gst_plugin_feature_get_rank(first) <= gst_plugin_feature_get_rank(second))
        gst_plugin_feature_set_rank(first, gst_plugin_feature_get_rank(second) + 1);
    if (first) gst_object_unref(first);
    if (second) gst_object_unref(second);
}

} // namespace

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
        if (ok) PreferDecoder("mpg123audiodec", "avdec_mp3");
    });
    if (!ok && error) *error = message;
    return ok;
}

} // namespace qv
