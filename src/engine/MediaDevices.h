// Audio and MIDI output devices. Audio sinks come from GStreamer's device monitor
// ("Audio/Sink"), MIDI outputs are the ALSA sequencer's writable, subscribable ports. The lists
// the settings dialog shows begin with "< Default device >", so that list index i >= 1 is device
// i - 1; a category without devices lists only its "none" text.
//
// One device monitor watches the audio sinks for the life of the process: it is started on first
// use and never again, and its list follows the devices that come and go, so that asking for
// the devices present now costs nothing.
#pragma once

#include <gst/gst.h>

#include <string>
#include <vector>

#include "engine/GstRef.h"

namespace qv {

inline constexpr const char* kDefaultDeviceText = "< Default device >";
inline constexpr const char* kNoAudioRendererText = "< No audio renderer preset>";
inline constexpr const char* kNoMidiRendererText = "< No MIDI renderer preset>";
inline constexpr const char* kDefaultAudioName = "Default device";

// The list shown to the user for the device names found.
std::vector<std::string> DeviceListTexts(const std::vector<std::string>& names, const char* emptyText);

// Display names of the audio sinks present now, in the monitor's order.
std::vector<std::string> AudioSinkDeviceNames();
// A sink for the device whose display name equals name exactly (letter case counts; of two
// equal names the later wins) among the devices present now; null when none is.
TGstRef<GstElement> CreateAudioDeviceSink(const std::string& name);
// The desktop's default output (PulseAudio/PipeWire, then ALSA) when an audio device is present
// now, otherwise a fakesink that keeps real time, so that positions advance on machines without
// sound.
TGstRef<GstElement> CreateDefaultAudioSink();
// A fakesink with sync=true: real-time playback into nothing.
TGstRef<GstElement> CreateNullAudioSink();

// "client name: port name" of every ALSA sequencer port that can receive MIDI; empty when the
// sequencer is not there.
std::vector<std::string> MidiOutputPortNames();

} // namespace qv
