/*
 * Reports which GStreamer version runs in this process and which audio and video decoders its
 * registry holds. ReadGstSystemInfo starts GStreamer through EnsureGStreamer first; when that
 * fails it returns the default record with Available false and both lists empty.
 */
#include "engine/GstSystemInfo.h"

#include <gst/gst.h>

#include <algorithm>

#include "engine/GstInit.h"

namespace qv {
namespace {

// Takes factories classed as decoders of the given media at any rank. Each is named by its long
// name, or by its object name when the long name is missing or empty. The names are sorted and
// then deduplicated.
std::vector<std::string> DecoderNames(GstElementFactoryListType media) {
    std::vector<std::string> names;
    GList* factories =
        gst_element_factory_list_get_elements(GST_ELEMENT_FACTORY_TYPE_DECODER | media, GST_RANK_NONE);
    for (GList* it = factories; it; it = it->next) {
        auto* factory = GST_ELEMENT_FACTORY(it->data);
        const gchar* longName = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_LONGNAME);
        const gchar* name = longName && *longName ? longName : GST_OBJECT_NAME(factory);
        if (name) names.emplace_back(name);
    }
    gst_plugin_feature_list_free(factories);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace

TGstSystemInfo ReadGstSystemInfo() {
    TGstSystemInfo info;
    if (!EnsureGStreamer()) return info;
    info.Available = true;
    guint major = 0, minor = 0, micro = 0, nano = 0;
    gst_version(&major, &minor, &micro, &nano);
    info.Version = std::to_string(major) + "." + std::to_string(minor);
    info.FullVersion = info.Version + "." + std::to_string(micro);
    if (nano > 0) info.FullVersion += "." + std::to_string(nano);
    info.AudioDecoders = DecoderNames(GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO);
    info.VideoDecoders = DecoderNames(GST_ELEMENT_FACTORY_TYPE_MEDIA_VIDEO);
    return info;
}

} // namespace qv
