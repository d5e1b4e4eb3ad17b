// Where the player keeps its settings file, by the SETTS_MODE rule of the registry store. Every
// program that reads the settings decides with this one rule: the plug-in (for its own folder),
// the launcher and the thumbnailer (for the plug-in's folder they belong to).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/DriveKind.h"

namespace qv {

// The library's file name; the language and settings files are named after it.
inline constexpr std::string_view kLibraryFileName = "Quorvista.wlx";

// The settings folder by the SETTS_MODE rule; created (one level) when missing.
std::string GetSettingsPath(const std::string& defaultDir, std::string_view keyName,
                            std::string_view subName);
// Applies one mode of the rule to result.
void ResolveSettingsPath(int mode, std::string_view keyName, const std::string& defaultDir,
                         std::string_view subName, std::string& result);
// The file manager's ini file and folder from its registry values; true when the file exists.
bool FindCommanderIni(std::string& iniPath, std::string& installDir);

// The file name the language and settings files are named after: the plug-in's own file name,
// or "Quorvista.wlx" for a program that links the code.
std::string LibraryFileName(std::string_view moduleFile);
// name with its extension replaced by ext (".ini").
std::string WithExtension(std::string_view name, std::string_view ext);

// The settings file of the plug-in whose folder is pluginDir (with or without its trailing "/")
// and whose file is named libraryFile: what the plug-in itself computes when it loads.
std::string SettingsFileFor(const std::string& pluginDir, std::string_view libraryFile = kLibraryFileName);

// Test hook: the drive-kind probe the settings location asks (default DriveKindOf).
void SetDriveKindProbe(std::function<DriveKind(const std::string&)> probe);

} // namespace qv
