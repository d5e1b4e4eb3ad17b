// The per-file audio stream settings: volume and mute of each stream, kept in "tune_audio.ini"
// in the settings folder under a section per file (its key: the name without folder in upper
// case, "_", the duration in ms), keys "VOLUME_n" and "MUTE_n" for stream n from 1. The
// playback control reads them when a file opens (with ENGINE/RESTOREAPARAM on); the streams
// dialog writes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/SettingsContext.h"
#include "windows/main/PlayerState.h"

namespace qv {

inline constexpr std::string_view kStreamSettingsName = "tune_audio.ini";

// The section name of a file. ASCII letters are upper-cased. "]", CR and LF, which would end
// the section's header line or start a new line in the file, become "_": a file name can never
// name or create another section.
std::string StreamKeyFor(std::string_view fileName, std::int64_t durationMs);

// "tune_audio.ini" in the settings folder of settings.
std::string StreamSettingsFile(const TSettingsContext& settings);

// Stream n's stored state (defaults 100 and not muted); the volume is held within 0..100, the
// range the streams dialog offers.
TStreamState ReadStreamState(const TSettingsContext& settings, const std::string& key, int n);
void WriteStreamState(const TSettingsContext& settings, const std::string& key, int n,
                      const TStreamState& state);

// The states of streams 1..count: stored ones when restore is set, else defaults. Never fewer
// than one entry (see TPlayerState::Streams).
std::vector<TStreamState> LoadStreamStates(const TSettingsContext& settings, const std::string& key,
                                           int count, bool restore);

} // namespace qv
