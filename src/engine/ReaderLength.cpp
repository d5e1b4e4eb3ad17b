/*
 * Decides from the elements of a built pipeline whether one of the project's own readers should
 * supply a local file's length, and reads it. PartsOf walks every element, nested bins included,
 * and records three facts from each element's factory. ReaderLengthNs then picks the
 * program-stream reader, the MPEG audio reader, or neither.
 */
#include "engine/ReaderLength.h"

#include <cstring>

#include "mediainfo/MPEGPSTime.h"
#include "mediainfo/MPEGaudio.h"

namespace qv {
namespace {

struct TPipelineParts {
    bool programStream = false;
    bool mpegAudioParser = false;
    bool container = false; // a demuxer other than a tag reader (ID3, APE)
};

TPipelineParts PartsOf(GstElement* pipeline) {
    TPipelineParts parts;
    GstIterator* it = gst_bin_iterate_recurse(GST_BIN(pipeline));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        GstElementFactory* factory = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&item)));
        if (factory) {
            const char* name = GST_OBJECT_NAME(factory);
            const char* klass = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
            parts.programStream |= std::strcmp(name, "mpegpsdemux") == 0;
            parts.mpegAudioParser |= std::strcmp(name, "mpegaudioparse") == 0;
            // A klass string such as "Codec/Demuxer/Metadata" names a tag reader and does not
            // count, so an MP3 behind an ID3 demuxer still counts as a bare audio file.
            parts.container |= klass && std::strstr(klass, "Demuxer") && !std::strstr(klass, "Metadata");
        }
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return parts;
}

} // namespace

std::string LocalFileOf(const std::string& uri) {
    gchar* fileName = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
    if (!fileName) return std::string();
    std::string result(fileName);
    g_free(fileName);
    return result;
}

bool ReaderLengthNs(GstElement* pipeline, const std::string& fileName, std::int64_t& ns) {
    if (!pipeline || fileName.empty()) return false;
    const TPipelineParts parts = PartsOf(pipeline);
    if (parts.programStream) return ProgramStreamLengthNs(fileName, ns);
    // MPEG audio inside any other container is left to GStreamer.
    if (!parts.mpegAudioParser || parts.container) return false;
    TMPEGaudio mpeg;
    if (!mpeg.Read(fileName) || !mpeg.IsValid() || mpeg.VBR().Found) return false;
    const double seconds = mpeg.DurationSeconds();
    // The negated test also rejects NaN; lengths over 1e7 seconds are treated as unreadable.
    if (!(seconds > 0) || seconds > 1e7) return false;
    // Rounded to the nearest nanosecond: 2.5 s gives 2500000000.5, truncated to 2500000000.
    ns = static_cast<std::int64_t>(seconds * 1e9 + 0.5);
    return true;
}

} // namespace qv
