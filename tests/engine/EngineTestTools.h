// What the engine tests look at inside a slot: its pipeline (reached through a stream's volume
// element), the file it really plays, its elements by kind, and the PCM tap's samples with the
// level of each 10 ms of them.
#pragma once

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "engine/MediaEngine.h"

namespace qv::test {

// The slot's pipeline (a new reference), null when the slot has no audio stream.
inline GstElement* PipelineOf(const TMediaEngine& engine, int slot) {
    GstElement* volume = engine.FindAudioRenderer(slot, 1);
    if (!volume) return nullptr;
    GstObject* top = GST_OBJECT(gst_object_ref(volume));
    while (GstObject* parent = gst_object_get_parent(top)) {
        gst_object_unref(top);
        top = parent;
    }
    return GST_ELEMENT(top);
}

// The uri the slot's decoder reads, from the element list and the properties dialog; "" when the
// slot has no pipeline.
inline std::string PlayingUri(TMediaEngine& engine, int slot) {
    std::vector<TFilterEntry> filters;
    engine.ListFilters(slot, filters);
    std::string uri;
    const TFilterPropertiesEvent saved = engine.OnFilterProperties;
    engine.OnFilterProperties = [&](const std::string&, const std::vector<TFilterProperty>& props,
                                    const std::function<bool(const std::string&, const std::string&)>&) {
        for (const TFilterProperty& p : props)
            if (p.name == "uri") uri = p.value;
    };
    for (const TFilterEntry& f : filters)
        if (f.name.rfind("uridecodebin", 0) == 0) engine.ShowFilterProperties(slot, f.name);
    engine.OnFilterProperties = saved;
    if (uri.size() >= 2 && uri.front() == '"' && uri.back() == '"') uri = uri.substr(1, uri.size() - 2);
    return uri;
}

inline std::string UriOf(const std::string& fileName) {
    gchar* uri = gst_filename_to_uri(fileName.c_str(), nullptr);
    std::string result = uri ? uri : "";
    g_free(uri);
    return result;
}

// Names of the pipeline's elements whose factory's class has every one of the words.
inline std::vector<std::string> ElementsOfClass(GstElement* pipeline,
                                                std::initializer_list<const char*> words) {
    std::vector<std::string> names;
    GstIterator* it = gst_bin_iterate_recurse(GST_BIN(pipeline));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        GstElement* e = GST_ELEMENT(g_value_get_object(&item));
        GstElementFactory* factory = gst_element_get_factory(e);
        const char* klass =
            factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : "";
        bool all = klass != nullptr;
        for (const char* w : words)
            all = all && std::strstr(klass, w);
        if (all) names.push_back(GST_OBJECT_NAME(e));
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return names;
}

// Collects the PCM tap's samples between two moments.
struct PcmCollector {
    std::mutex lock;
    std::vector<std::int16_t> samples;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    bool recording = false;
    void Take(const std::uint8_t* data, std::uint32_t size, std::uint8_t b, std::uint32_t r,
              std::uint8_t ch) {
        std::lock_guard<std::mutex> g(lock);
        bits = b;
        rate = static_cast<int>(r);
        channels = ch;
        if (!recording) return;
        const auto* s = reinterpret_cast<const std::int16_t*>(data);
        samples.insert(samples.end(), s, s + size / 2);
    }
    void Record(bool on) {
        std::lock_guard<std::mutex> g(lock);
        recording = on;
        if (on) samples.clear();
    }
    // The level in dB (full scale) of the first channel over each 10 ms.
    std::vector<double> Envelope() {
        std::lock_guard<std::mutex> g(lock);
        std::vector<double> levels;
        if (channels <= 0 || rate <= 0) return levels;
        const std::size_t window = static_cast<std::size_t>(rate / 100) * static_cast<std::size_t>(channels);
        for (std::size_t at = 0; at + window <= samples.size(); at += window) {
            double sum = 0;
            for (std::size_t i = at; i < at + window; i += static_cast<std::size_t>(channels))
                sum += double(samples[i]) * samples[i];
            const double rms = std::sqrt(sum / (rate / 100)) / 32768.0;
            levels.push_back(20 * std::log10(std::max(rms, 1e-9)));
        }
        return levels;
    }
};

} // namespace qv::test
