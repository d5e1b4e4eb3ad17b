/*
 * Implements the settings context and the single static instance that serves as the process's
 * context. The process-wide reference names are bound to that instance's members, so a change
 * through an old name and a change through the context reach the same object. Reads and writes of
 * keys go to IniBool, IniInt and IniStr against this context's own files, with a flag that is true
 * for reads and false for writes. Style, command-key and plug-in calls forward to the free
 * functions with this context's paths.
 */
#include "config/SettingsContext.h"

#include "config/APIIni.h"
#include "config/Language.h"
#include "config/PluginSettPath.h"
#include "platform/FileSys.h"

namespace qv {
namespace {
TSettingsContext g_process;
} // namespace

TSettingsContext& ProcessSettingsContext() {
    return g_process;
}

// The process-wide names, bound to the process context's members (constant initialisation:
// they are valid before any other initialisation runs).
std::string& PluginDir = g_process.Paths.PluginDir;
std::string& LanguageFile = g_process.Paths.LanguageFile;
std::string& SettingsDir = g_process.Paths.SettingsDir;
std::string& SettingsFile = g_process.Paths.SettingsFile;
std::string& DefaultPlaylistFile = g_process.Paths.DefaultPlaylistFile;
std::string& ContentPluginFile = g_process.Paths.ContentPluginFile;
TProcessSettings& ProcessSettings = g_process.Values;
std::string& LanguageName = g_process.LanguageName;
std::array<TCommandKey, kCommandKeyCount>& CommandKeys = g_process.Keys;

bool TSettingsContext::ReadBool(const SettingKey& key) const {
    // A Bool key's catalogue default is its IntDefault being non-zero; for example, TIMESCALE's 1
    // reads as true when the key is absent.
    return ReadBool(key, key.IntDefault != 0);
}
bool TSettingsContext::ReadBool(const SettingKey& key, bool dflt) const {
    return IniBool(key.Section, key.Name, Paths.SettingsFile, true, dflt);
}

std::int32_t TSettingsContext::ReadInt(const SettingKey& key) const {
    return ReadInt(key, key.IntDefault);
}
std::int32_t TSettingsContext::ReadInt(const SettingKey& key, std::int32_t dflt) const {
    return IniInt(key.Section, key.Name, Paths.SettingsFile, true, dflt);
}

std::uint8_t TSettingsContext::ReadByte(const SettingKey& key) const {
    // Only the low 8 bits are kept: a stored 258 gives 2, and -1 gives 255.
    return static_cast<std::uint8_t>(ReadInt(key) & 0xFF);
}

std::string TSettingsContext::ReadStr(const SettingKey& key) const {
    return ReadStr(key, key.TextDefault);
}
std::string TSettingsContext::ReadStr(const SettingKey& key, std::string_view dflt) const {
    return IniStr(key.Section, key.Name, dflt, true, Paths.SettingsFile);
}

TColor TSettingsContext::ReadColor(const SettingKey& key, TColor dflt) const {
    // The default is passed as text, so an absent key returns it; stored text that TextToColor
    // cannot parse gives an empty optional, which also falls back to dflt.
    return TextToColor(ReadStr(key, ColorToText(dflt))).value_or(dflt);
}

void TSettingsContext::WriteBool(const SettingKey& key, bool value) const {
    IniBool(key.Section, key.Name, Paths.SettingsFile, false, value);
}
void TSettingsContext::WriteInt(const SettingKey& key, std::int32_t value) const {
    IniInt(key.Section, key.Name, Paths.SettingsFile, false, value);
}
void TSettingsContext::WriteStr(const SettingKey& key, std::string_view value) const {
    IniStr(key.Section, key.Name, value, false, Paths.SettingsFile);
}
void TSettingsContext::WriteColor(const SettingKey& key, TColor value) const {
    WriteStr(key, ColorToText(value));
}

std::string TSettingsContext::LangText(int id) const {
    // The section is LanguageName and the key is the id in decimal. BuiltInText is computed on
    // every call and passed as IniStr's default.
    return IniStr(LanguageName, std::to_string(id), BuiltInText(id), true, Paths.LanguageFile);
}

std::vector<std::string> TSettingsContext::LanguageSections() const {
    // The existence check means a missing language file gives an empty list without asking the INI
    // reader.
    return FileExists(Paths.LanguageFile) ? qv::LanguageSections(Paths.LanguageFile)
                                          : std::vector<std::string>{};
}

void TSettingsContext::ReadTextStyle(std::string_view section, TFontDesc& font,
                                     TTextPaintStyle& style) const {
    qv::ReadTextStyle(Paths.SettingsFile, section, font, style);
}
void TSettingsContext::ReadOSDStyle(std::string_view section, TFontDesc& font, TOSDPaintStyle& style) const {
    qv::ReadOSDStyle(Paths.SettingsFile, section, font, style);
}
void TSettingsContext::WriteTextStyle(std::string_view section, const TTextPaintStyle& style) const {
    qv::WriteTextStyle(Paths.SettingsFile, section, style);
}
void TSettingsContext::WriteOSDStyle(std::string_view section, const TOSDPaintStyle& style) const {
    qv::WriteOSDStyle(Paths.SettingsFile, section, style);
}
void TSettingsContext::WriteListStyles() const {
    // Writes the same sections as the free WriteListStyles, but from this context's Values rather
    // than from ProcessSettings.
    for (std::size_t i = 0; i < kListStyleSections.size(); ++i)
        WriteTextStyle(kListStyleSections[i], Values.ListStyles[i]);
}

void TSettingsContext::SaveCommandKeys() const {
    qv::SaveCommandKeys(Keys, Paths.SettingsFile);
}

// This method is not const because it stores the plug-in's path in Paths.ContentPluginFile.
bool TSettingsContext::ContentPluginAvailable() {
    return qv::ContentPluginAvailable(Paths.PluginDir, Paths.ContentPluginFile);
}
void TSettingsContext::CallUpdateInfos(const std::string& fileName, void* infoRecord) const {
    qv::CallUpdateInfos(Paths.ContentPluginFile, fileName, infoRecord);
}

} // namespace qv
