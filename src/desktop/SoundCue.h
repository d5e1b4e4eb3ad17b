// The player's two short sound cues: W1 when a system hot key runs a command, W2 when a
// screenshot frame was grabbed. They are WAV files of our own, made in memory, played
// asynchronously through GStreamer to the desktop's audio output; without an audio device
// nothing is played.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

enum class TSoundCue { W1, W2 };

// The cue as a WAV file: 16-bit mono PCM at 22050 Hz.
const std::vector<std::uint8_t>& SoundCueWave(TSoundCue cue);

// Starts the cue and returns at once; false when it is not played (no audio device, or the
// media framework is missing).
bool PlaySoundCue(TSoundCue cue);

// How many cues were asked for in this process (played or not).
int SoundCueRequests();

// Test hook: play into this sink (a gst-launch description such as "fakesink sync=true") as if
// it were an audio device; empty returns to the desktop's output.
void SetSoundCueSinkOverride(const std::string& description);

} // namespace qv
