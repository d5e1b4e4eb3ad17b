// Where the settings live, the fixed names of the files the player keeps, and the optional
// content plug-in that receives media information.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DriveKind.h"

namespace qv {

// The library's file name; the language and settings files are named after it.
inline constexpr std::string_view kLibraryFileName = "Quorvista.wlx";

// Process-wide paths, computed by ComputeSettingsPaths (at library load) and
// ComputeDefaultPlaylistFile: the members of ProcessSettingsContext().Paths (SettingsContext.h).
extern std::string& PluginDir;           // folder of the library, with a trailing "/"
extern std::string& LanguageFile;        // PluginDir + "Quorvista.lng"
extern std::string& SettingsDir;         // GetSettingsPath(PluginDir, "Quorvista", "")
extern std::string& SettingsFile;        // SettingsDir + "Quorvista.ini"
extern std::string& DefaultPlaylistFile; // $XDG_DATA_HOME/quorvista/quorvista.crv
extern std::string& ContentPluginFile;   // set by ContentPluginAvailable

void ComputeSettingsPaths();
// The file name the language and settings files are named after: the plug-in's own file name,
// or "Quorvista.wlx" for a program that links the code.
std::string LibraryFileName(std::string_view moduleFile);
void ComputeDefaultPlaylistFile();

// The settings folder by the SETTS_MODE rule; created (one level) when missing.
std::string GetSettingsPath(const std::string& defaultDir, std::string_view keyName,
                            std::string_view subName);
// Applies one mode of the rule to result.
void ResolveSettingsPath(int mode, std::string_view keyName, const std::string& defaultDir,
                         std::string_view subName, std::string& result);
// The file manager's ini file and folder from its registry values; true when the file exists.
bool FindCommanderIni(std::string& iniPath, std::string& installDir);

// Test hook: the drive-kind probe the settings location asks (default DriveKindOf).
void SetDriveKindProbe(std::function<DriveKind(const std::string&)> probe);

// The content plug-in: true when fennrow.wdx exists in the registry's WDX_PATH folder (a relative
// WDX_PATH counts from PluginDir; without WDX_PATH, PluginDir itself), loads and exports
// UpdateInfos. Sets ContentPluginFile. Nothing is ever loaded from the current folder.
bool ContentPluginAvailable();
// Hands a file's information record (its 1489 bytes) to the content plug-in; nothing happens
// when the plug-in does not load or lacks the export.
void CallUpdateInfos(const std::string& fileName, void* infoRecord);

} // namespace qv
