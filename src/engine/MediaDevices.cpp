/*
 * Lists the audio sinks and MIDI output ports present now, and builds the sink elements a slot
 * plays through. Every audio query goes through one monitor that is created on first use and
 * shared for the life of the process. When GStreamer cannot start, there is no monitor, so the
 * lists come back empty and the default sink falls back to a fakesink. MIDI ports are read afresh
 * from the ALSA sequencer on each call.
 */
#include "engine/MediaDevices.h"

#include <alsa/asoundlib.h>

#include "engine/GstInit.h"

namespace qv {

// For names {"A", "B"} this gives {"< Default device >", "A", "B"}. For no names it gives only
// {emptyText}, so index 0 is then the "none" text, not a default device.
std::vector<std::string> DeviceListTexts(const std::vector<std::string>& names, const char* emptyText) {
    if (names.empty()) return {emptyText};
    std::vector<std::string> list{kDefaultDeviceText};
    list.insert(list.end(), names.begin(), names.end());
    return list;
}

namespace {

// The process's one monitor of audio sinks, started on first use and left running: its
// providers keep its list current as devices come and go. Never freed (it may be asked for until
// the process ends).
GstDeviceMonitor* AudioSinkMonitor() {
    // The initializer runs once, so a failed GStreamer start leaves the monitor null for every
    // later call.
    static GstDeviceMonitor* monitor = [] {
        if (!EnsureGStreamer()) return static_cast<GstDeviceMonitor*>(nullptr);
        GstDeviceMonitor* m = gst_device_monitor_new();
        gst_device_monitor_add_filter(m, "Audio/Sink", nullptr);
        gst_device_monitor_start(m);
        // Nobody reads the monitor's notices (starting it opens its bus); the list is asked for
        // when it is needed.
        const auto bus = TGstRef<GstBus>::Adopt(gst_device_monitor_get_bus(m));
        // A flushing bus drops whatever the monitor posts, so no messages build up on it.
        gst_bus_set_flushing(bus.get(), TRUE);
        return m;
    }();
    return monitor;
}

// Runs fn(device) for every audio sink device present now.
template <typename Fn> void ForEachAudioSink(Fn fn) {
    GstDeviceMonitor* monitor = AudioSinkMonitor();
    if (!monitor) return;
    // The list and its references belong to the caller; the free below drops both.
    GList* devices = gst_device_monitor_get_devices(monitor);
    for (GList* l = devices; l; l = l->next)
        fn(GST_DEVICE(l->data));
    g_list_free_full(devices, gst_object_unref);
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

TGstRef<GstElement> CreateAudioDeviceSink(const std::string& name) {
    TGstRef<GstDevice> chosen;
    ForEachAudioSink([&](GstDevice* device) {
        gchar* display = gst_device_get_display_name(device);
        // Ref adds a reference of its own, as the device is released at the end of
        // ForEachAudioSink. A later equal name replaces an earlier one.
        if (display && name == display) chosen = TGstRef<GstDevice>::Ref(device);
        g_free(display);
    });
    if (!chosen) return {};
    auto sink = TGstRef<GstElement>::Sink(gst_device_create_element(chosen.get(), nullptr));
    // Sync is set only on sinks whose class has that property.
    if (sink && g_object_class_find_property(G_OBJECT_GET_CLASS(sink.get()), "sync"))
        g_object_set(sink.get(), "sync", TRUE, nullptr);
    return sink;
}

TGstRef<GstElement> CreateNullAudioSink() {
    auto sink = TGstRef<GstElement>::Sink(gst_element_factory_make("fakesink", nullptr));
    if (sink) g_object_set(sink.get(), "sync", TRUE, nullptr);
    return sink;
}

TGstRef<GstElement> CreateDefaultAudioSink() {
    bool present = false;
    ForEachAudioSink([&](GstDevice*) { present = true; });
    if (!present) return CreateNullAudioSink();
    auto sink = TGstRef<GstElement>::Sink(gst_element_factory_make("autoaudiosink", nullptr));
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
    // A client id of -1 makes the first query return the first client.
    snd_seq_client_info_set_client(client, -1);
    const int self = snd_seq_client_id(seq);
    constexpr unsigned kWanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == self || id == SND_SEQ_CLIENT_SYSTEM) continue;
        snd_seq_port_info_set_client(port, id);
        // Port -1 makes the first query return the client's first port.
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            // The port must accept both writes and write subscriptions.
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
