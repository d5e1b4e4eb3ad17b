// Where the settings live, the fixed names of the files the player keeps, and the optional
// content plug-in that receives media information.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SettingsLocation.h"

namespace qv {

// Process-wide paths, computed by ComputeSettingsPaths (at library load) and
// ComputeDefaultPlaylistFile: the members of ProcessSettingsContext().Paths (SettingsContext.h).
extern std::string& PluginDir;           // folder of the library, with a trailing "/"
extern std::string& LanguageFile;        // PluginDir + "Quorvista.lng"
extern std::string& SettingsDir;         // GetSettingsPath(PluginDir, "Quorvista", "")
extern std::string& SettingsFile;        // SettingsDir + "Quorvista.ini"
extern std::string& DefaultPlaylistFile; // $XDG_DATA_HOME/quorvista/quorvista.crv
extern std::string& ContentPluginFile;   // set by ContentPluginAvailable

// The settings folder and file come from the rule of platform/SettingsLocation.h.
void ComputeSettingsPaths();
void ComputeDefaultPlaylistFile();

// The content plug-in: true when fennrow.wdx exists in the registry's WDX_PATH folder (a relative
// WDX_PATH counts from PluginDir; without WDX_PATH, PluginDir itself), loads and exports
// UpdateInfos. Sets ContentPluginFile. Nothing is ever loaded from the current folder.
bool ContentPluginAvailable();
// The same for a player whose library is in pluginDir; pluginFile is set (ContentPluginFile's twin).
bool ContentPluginAvailable(const std::string& pluginDir, std::string& pluginFile);
// Hands a file's information record (its 1489 bytes) to the content plug-in pluginFile (a full
// path); nothing happens when the plug-in does not load or lacks the export.
void CallUpdateInfos(const std::string& pluginFile, const std::string& fileName, void* infoRecord);
void CallUpdateInfos(const std::string& fileName, void* infoRecord); // ContentPluginFile

} // namespace qv
