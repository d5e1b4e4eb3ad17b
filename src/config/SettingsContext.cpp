#include "config/SettingsContext.h"

#include "config/APIIni.h"
#include "config/Language.h"
#include "config/PluginSettPath.h"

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
    return static_cast<std::uint8_t>(ReadInt(key) & 0xFF);
}

std::string TSettingsContext::ReadStr(const SettingKey& key) const {
    return ReadStr(key, key.TextDefault);
}
std::string TSettingsContext::ReadStr(const SettingKey& key, std::string_view dflt) const {
    return IniStr(key.Section, key.Name, dflt, true, Paths.SettingsFile);
}

TColor TSettingsContext::ReadColor(const SettingKey& key, TColor dflt) const {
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
    return IniStr(LanguageName, std::to_string(id), BuiltInText(id), true, Paths.LanguageFile);
}

} // namespace qv
