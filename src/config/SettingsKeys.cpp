#include "config/SettingsKeys.h"

#include "config/APIIni.h"
#include "config/PluginSettPath.h"

namespace qv {

const std::vector<const SettingKey*>& AllSettingKeys() {
    using namespace keys;
    static const std::vector<const SettingKey*> all = {
        &TRAYINFOMASK,   &CLIPINFOMASK, &CLIPINFOCAP,   &INT_MODE,         &TIME_MODE,
        &OSD_MODE,       &TIMESCALE,    &INT_POS,       &INT_SIZE,         &INT_SZ_X,
        &INT_SZ_Y,       &INT_SZ_W,     &INT_SZ_H,      &TOOLS_SZ_W,       &TOOLS_DEF,
        &VIEWMODE_REM,   &VIEWMODE_TOL, &VIDEOSIZE,     &EXPANDIT,         &LONGCAP,
        &VIEWCHANGE,     &LANGUAGE,     &RESTOREAPARAM, &M_SEEKFADE,       &M_STARTFADE,
        &M_STOPFADE,     &ARATIO,       &DEV_AUDIO,     &DEV_MIDI,         &VOLUME,
        &QUIG_AUTOCLOSE, &BEEP,         &MUNIMIZE,      &NOEXIT,           &BKG_LIST,
        &PLAYONSTART,    &MULTY,        &CLEARONGROUP,  &MARKBAD,          &NEWADD,
        &LSTLOAD,        &NEWREPLACE,   &READONLY,      &SHOWONVIDEO,      &LISTCOMPLEET,
        &RECURSIVE,      &I_ONSTART,    &I_FAST,        &I_FAST_IN_DIALOG, &I_FASTNET,
        &USEBASE,        &NBDISPLAY,    &LASTDIR,       &FILTERIDX_L,      &SETTS_LAST,
    };
    return all;
}

bool ReadBool(const SettingKey& key) {
    return ReadBool(key, key.IntDefault != 0);
}
bool ReadBool(const SettingKey& key, bool dflt) {
    return IniBool(key.Section, key.Name, SettingsFile, true, dflt);
}

std::int32_t ReadInt(const SettingKey& key) {
    return ReadInt(key, key.IntDefault);
}
std::int32_t ReadInt(const SettingKey& key, std::int32_t dflt) {
    return IniInt(key.Section, key.Name, SettingsFile, true, dflt);
}

std::uint8_t ReadByte(const SettingKey& key) {
    return static_cast<std::uint8_t>(ReadInt(key) & 0xFF);
}

std::string ReadStr(const SettingKey& key) {
    return ReadStr(key, key.TextDefault);
}
std::string ReadStr(const SettingKey& key, std::string_view dflt) {
    return IniStr(key.Section, key.Name, dflt, true, SettingsFile);
}

TColor ReadColor(const SettingKey& key, TColor dflt) {
    return TextToColor(IniStr(key.Section, key.Name, ColorToText(dflt), true, SettingsFile)).value_or(dflt);
}

void WriteBool(const SettingKey& key, bool value) {
    IniBool(key.Section, key.Name, SettingsFile, false, value);
}
void WriteInt(const SettingKey& key, std::int32_t value) {
    IniInt(key.Section, key.Name, SettingsFile, false, value);
}
void WriteStr(const SettingKey& key, std::string_view value) {
    IniStr(key.Section, key.Name, value, false, SettingsFile);
}
void WriteColor(const SettingKey& key, TColor value) {
    WriteStr(key, ColorToText(value));
}

} // namespace qv
