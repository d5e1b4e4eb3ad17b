// The settings a player works with, in one object: where its files are, the values loaded once
// when the library loads, the interface language and the command table, and the reads and writes
// of settings keys and language texts on exactly those files.
//
// Windows are handed a TSettingsContext (a reference that outlives them) and take every setting
// and text through it: the main window and each of its collaborators, the dialogs and the quick
// view hold the reference their window was built with, and helpers that need settings take it as
// a parameter. None of them names a process-wide variable. The process has one context,
// ProcessSettingsContext(): the library loads it (LoadSettings), hands it to the windows its
// hosts start (EnsureLibrarySettings) and saves it (SaveUnloadSettings). The process-wide names
// of the settings code are that object's members under their old names, for the library's load
// and unload, the tools and the tests:
//
//   PluginDir, LanguageFile, SettingsDir, SettingsFile,      Paths.<same name>
//   DefaultPlaylistFile, ContentPluginFile
//   ProcessSettings                                          Values
//   LanguageName                                             LanguageName
//   CommandKeys                                              Keys
//
// and the free functions (ReadBool(key), WriteInt(key, v), LangText(id), ReadTextStyle(...),
// LanguageSections(), ...) are its member functions. A test or a second player builds a context
// of its own with other files and gives it to its window; nothing ties it to the process's.
//
// Like the settings themselves, a context belongs to the user-interface thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
    // The languages Paths.LanguageFile offers (none when there is no such file).
    std::vector<std::string> LanguageSections() const;

    // The font styles of TextStyles.h on Paths.SettingsFile; WriteListStyles writes
    // Values.ListStyles.
    void ReadTextStyle(std::string_view section, TFontDesc& font, TTextPaintStyle& style) const;
    void ReadOSDStyle(std::string_view section, TFontDesc& font, TOSDPaintStyle& style) const;
    void WriteTextStyle(std::string_view section, const TTextPaintStyle& style) const;
    void WriteOSDStyle(std::string_view section, const TOSDPaintStyle& style) const;
    void WriteListStyles() const;
    // Keys written to the COMMANDS section of Paths.SettingsFile.
    void SaveCommandKeys() const;

    // The content plug-in beside Paths.PluginDir (or where WDX_PATH says): sets
    // Paths.ContentPluginFile, true when it loads. CallUpdateInfos hands it a record.
    bool ContentPluginAvailable();
    void CallUpdateInfos(const std::string& fileName, void* infoRecord) const;
};

// The context of this process: the one the library loads and the free functions use.
TSettingsContext& ProcessSettingsContext();

} // namespace qv
