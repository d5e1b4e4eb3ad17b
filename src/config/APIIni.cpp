/*
 * Reads or writes single settings through the ini helpers, the read flag choosing the direction,
 * and keeps short recent-value lists in a side file of SettingsDir. No state is held here: every
 * call goes to the file named by its caller.
 */
#include "config/APIIni.h"

#include "config/PluginSettPath.h"
#include "platform/FileSys.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

namespace qv {

bool IniBool(std::string_view section, std::string_view key, const std::string& file, bool read, bool value) {
    // Stored as an integer: any non-zero number reads as true, so "2" gives true; the default goes
    // in as 1 or 0.
    if (read) return ini::ReadInt(file, section, key, value ? 1 : 0) != 0;
    ini::WriteString(file, section, key, value ? "1" : "0");
    // On write the given value comes back, so one call serves both directions.
    return value;
}

int IniInt(std::string_view section, std::string_view key, const std::string& file, bool read, int value) {
    if (read) return ini::ReadInt(file, section, key, value);
    ini::WriteString(file, section, key, std::to_string(value));
    return value;
}

std::string IniStr(std::string_view section, std::string_view key, std::string_view value, bool read,
                   const std::string& file) {
    if (read) return ini::ReadString(file, section, key, value);
    ini::WriteString(file, section, key, value);
    return std::string(value);
}

void IniEraseSection(std::string_view section, const std::string& file) {
    ini::EraseSection(file, section);
}

std::string IniReadSection(std::string_view section, const std::string& file) {
    std::string out;
    for (const auto& [k, v] : ini::ReadSection(file, section)) {
        out += k;
        out += '=';
        out += v;
        out += '\r';
    }
    return out;
}

bool AddRecentValue(const std::vector<std::string>& list, std::string_view value, std::string_view section,
                    std::string_view sideFile) {
    if (value.empty()) return false;
    for (const std::string& v : list)
        if (AsciiIEquals(v, value)) return false;
    const std::string file = JoinPath(SettingsDir, sideFile);
    constexpr std::size_t kMaxRecent = 20;
    std::vector<std::pair<std::string, std::string>> entries{{"0", std::string(value)}};
    // The new value takes key "0" and list items take keys "1" upward, stopping at "19", so at
    // most 20 values are written: a 25-item list keeps its first 19.
    for (std::size_t i = 0; i < list.size() && i + 1 < kMaxRecent; ++i)
        entries.emplace_back(std::to_string(i + 1), list[i]);
    ini::ReplaceSection(file, section, entries);
    return true;
}

void LoadRecentValues(std::vector<std::string>& list, std::string_view section, std::string_view sideFile) {
    const std::string file = JoinPath(SettingsDir, sideFile);
    if (!FileExists(file)) return;
    auto lines = ini::ReadSection(file, section);
    list.clear();
    // One value per line of the section, value i being the one under key "i", or empty when no
    // such key exists: keys 0, 1 and 5 give v0, v1 and an empty third item.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string value;
        const std::string name = std::to_string(i);
        for (const auto& [k, v] : lines)
            if (k == name) {
                value = v;
                break;
            }
        list.push_back(value);
    }
}

} // namespace qv
