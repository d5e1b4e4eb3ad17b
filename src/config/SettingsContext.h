// The settings of one player process in one object: where its files are, the values loaded once
// when the library loads, the interface language and the command table, and the reads and writes
// of settings keys and language texts on exactly those files.
//
// Windows are handed a TSettingsContext (a reference that outlives them) and take every setting
// and text through it, instead of reaching for process-wide variables. The process has one,
// ProcessSettingsContext(): the library loads it (LoadSettings) and saves it (SaveUnloadSettings),
// and the process-wide names of the settings code are that object's members under their old
// names, so code that uses them keeps working:
//
//   PluginDir, LanguageFile, SettingsDir, SettingsFile,      Paths.<same name>
//   DefaultPlaylistFile, ContentPluginFile
//   ProcessSettings                                          Values
//   LanguageName                                             LanguageName
//   CommandKeys                                              Keys
//
// and the free functions (ReadBool(key), WriteInt(key, v), LangText(id), ...) are its member
// functions. A test or a second player builds a context of its own with other files; nothing
// ties it to the process's.
//
// Like the settings themselves, a context belongs to the user-interface thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/ColorText.h"
#include "config/CommandKeys.h"
#include "config/Settings.h"
#include "config/SettingsKeys.h"

namespace qv {

// Where the player's files are; computed when the library loads (ComputeSettingsPaths,
// ComputeDefaultPlaylistFile, ContentPluginAvailable).
struct TSettingsPaths {
    std::string PluginDir;           // folder of the library, with a trailing "/"
    std::string LanguageFile;        // PluginDir + "Quorvista.lng"
    std::string SettingsDir;         // the settings folder, with a trailing "/"
    std::string SettingsFile;        // SettingsDir + "Quorvista.ini"
    std::string DefaultPlaylistFile; // $XDG_DATA_HOME/quorvista/quorvista.crv
    std::string ContentPluginFile;   // the content plug-in's full path
};

class TSettingsContext {
public:
    TSettingsPaths Paths;
    TProcessSettings Values;
    std::string LanguageName; // section of the language file; "" or "default": built-in texts
    std::array<TCommandKey, kCommandKeyCount> Keys{};

    // A key of the catalogue (SettingsKeys.h) read from or written to Paths.SettingsFile at the
    // moment of the call, with the catalogue's default (or, for the keys whose default is the
    // caller's current value, the one given).
    bool ReadBool(const SettingKey& key) const;
    bool ReadBool(const SettingKey& key, bool dflt) const;
    std::int32_t ReadInt(const SettingKey& key) const;
    std::int32_t ReadInt(const SettingKey& key, std::int32_t dflt) const;
    std::uint8_t ReadByte(const SettingKey& key) const; // the low 8 bits
    std::string ReadStr(const SettingKey& key) const;
    std::string ReadStr(const SettingKey& key, std::string_view dflt) const;
    TColor ReadColor(const SettingKey& key, TColor dflt) const;

    void WriteBool(const SettingKey& key, bool value) const;
    void WriteInt(const SettingKey& key, std::int32_t value) const;
    void WriteStr(const SettingKey& key, std::string_view value) const;
    void WriteColor(const SettingKey& key, TColor value) const;

    // The interface text of id in LanguageName, from Paths.LanguageFile or built in.
    std::string LangText(int id) const;
};

// The context of this process: the one the library loads and the free functions use.
TSettingsContext& ProcessSettingsContext();

} // namespace qv
