#include "engine/MediaDevices.h"

#include <alsa/asoundlib.h>

#include "engine/GstInit.h"

namespace qv {

std::vector<std::string> DeviceListTexts(const std::vector<std::string>& names, const char* emptyText) {
    if (names.empty()) return {emptyText};
    std::vector<std::string> list{kDefaultDeviceText};
    list.insert(list.end(), names.begin(), names.end());
    return list;
}

namespace {

// Runs fn(device) for every audio sink device present now.
template <typename Fn> void ForEachAudioSink(Fn fn) {
    if (!EnsureGStreamer()) return;
    GstDeviceMonitor* monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, "Audio/Sink", nullptr);
    const bool started = gst_device_monitor_start(monitor);
    GList* devices = gst_device_monitor_get_devices(monitor);
    for (GList* l = devices; l; l = l->next)
        fn(GST_DEVICE(l->data));
    g_list_free_full(devices, gst_object_unref);
    if (started) gst_device_monitor_stop(monitor);
    gst_object_unref(monitor);
}

} // namespace

std::vector<std::string> AudioSinkDeviceNames() {
    std::vector<std::string> names;
    ForEachAudioSink([&](GstDevice* device) {
        gchar* name = gst_device_get_display_name(device);
        names.emplace_back(name ? name : "");
        g_free(name);
    });
    return names;
}

GstElement* CreateAudioDeviceSink(const std::string& name) {
    GstDevice* chosen = nullptr;
    ForEachAudioSink([&](GstDevice* device) {
        gchar* display = gst_device_get_display_name(device);
        if (display && name == display) {
            if (chosen) gst_object_unref(chosen);
            chosen = GST_DEVICE(gst_object_ref(device));
        }
        g_free(display);
    });
    if (!chosen) return nullptr;
    GstElement* sink = gst_device_create_element(chosen, nullptr);
    gst_object_unref(chosen);
    if (sink) g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

GstElement* CreateNullAudioSink() {
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    if (sink) g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

GstElement* CreateDefaultAudioSink(bool devicesPresent) {
    if (!devicesPresent) return CreateNullAudioSink();
    GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr);
    return sink ? sink : CreateNullAudioSink();
}

std::vector<std::string> MidiOutputPortNames() {
    std::vector<std::string> names;
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) return names;
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    snd_seq_client_info_set_client(client, -1);
    const int self = snd_seq_client_id(seq);
    constexpr unsigned kWanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == self || id == SND_SEQ_CLIENT_SYSTEM) continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            if ((snd_seq_port_info_get_capability(port) & kWanted) != kWanted) continue;
            if (snd_seq_port_info_get_capability(port) & SND_SEQ_PORT_CAP_NO_EXPORT) continue;
            names.push_back(std::string(snd_seq_client_info_get_name(client)) + ": " +
                            snd_seq_port_info_get_name(port));
        }
    }
    snd_seq_close(seq);
    return names;
}

} // namespace qv
