/*
 * Derives a per-file section name and reads or writes each audio stream's volume and mute under it
 * in one ini file in the settings folder. The key must be built the same way for reading and for
 * writing; the ini helpers read when their fourth argument is true and write when it is false.
 * LoadStreamStates gives the playback a vector indexed from 0 for stream numbers that start at 1.
 */
#include "windows/main/StreamStates.h"

#include <algorithm>

#include "config/APIIni.h"
#include "platform/FileSys.h"

namespace qv {

std::string StreamKeyFor(std::string_view fileName, std::int64_t durationMs) {
    // For example, "my]film.avi" lasting 5400000 ms becomes "MY_FILM.AVI_5400000"; bytes outside
    // ASCII a..z, other than the three replaced, stay as they are.
    std::string key(NamePart(fileName));
    for (char& c : key) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c == ']' || c == '\r' || c == '\n')
            c = '_';
    }
    return key + "_" + std::to_string(durationMs);
}

std::string StreamSettingsFile(const TSettingsContext& settings) {
    return JoinPath(settings.Paths.SettingsDir, kStreamSettingsName);
}

TStreamState ReadStreamState(const TSettingsContext& settings, const std::string& key, int n) {
    const std::string file = StreamSettingsFile(settings);
    const std::string suffix = std::to_string(n);
    TStreamState s;
    // A stored 150 reads as 100 and -5 as 0; a missing key reads as 100.
    s.Volume = std::clamp(IniInt(key, "VOLUME_" + suffix, file, true, 100), 0, 100);
    s.Muted = IniBool(key, "MUTE_" + suffix, file, true, false);
    return s;
}

void WriteStreamState(const TSettingsContext& settings, const std::string& key, int n,
                      const TStreamState& state) {
    const std::string file = StreamSettingsFile(settings);
    const std::string suffix = std::to_string(n);
    // Written as given; the range is kept only when the value is read back.
    IniInt(key, "VOLUME_" + suffix, file, false, state.Volume);
    IniBool(key, "MUTE_" + suffix, file, false, state.Muted);
}

std::vector<TStreamState> LoadStreamStates(const TSettingsContext& settings, const std::string& key,
                                           int count, bool restore) {
    // A count of 0 or less still yields one default entry, and the loop below then reads nothing;
    // with count 3 and restore set, entries 0..2 hold streams 1..3.
    std::vector<TStreamState> states(static_cast<std::size_t>(std::max(count, 1)));
    if (restore)
        for (int n = 1; n <= count; ++n)
            states[static_cast<std::size_t>(n - 1)] = ReadStreamState(settings, key, n);
    return states;
}

} // namespace qv
