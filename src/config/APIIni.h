// Settings access: every setting is read from and written to the settings file at the moment
// it is needed, through these. Read=true reads (Value is the default), Read=false writes Value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

bool IniBool(std::string_view section, std::string_view key, const std::string& file, bool read, bool value);
int IniInt(std::string_view section, std::string_view key, const std::string& file, bool read, int value);
std::string IniStr(std::string_view section, std::string_view key, std::string_view value, bool read,
                   const std::string& file);
void IniEraseSection(std::string_view section, const std::string& file);
// The section's key=value lines in file order, each followed by a carriage return.
std::string IniReadSection(std::string_view section, const std::string& file);

// Short lists of recent values kept in a side file of SettingsDir (the tag editor's fields).
// AddRecentValue writes Value on top of List's entries (at most 20) into Section and returns
// true; an empty Value or one already in List (ASCII case ignored) changes nothing.
// List itself is not changed.
bool AddRecentValue(const std::vector<std::string>& list, std::string_view value, std::string_view section,
                    std::string_view sideFile);
void LoadRecentValues(std::vector<std::string>& list, std::string_view section, std::string_view sideFile);

} // namespace qv
