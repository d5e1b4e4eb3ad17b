/*
 * Gives a list of every catalogue entry for code that walks all keys, and defines the free read
 * and write functions. Those functions keep no state of their own: each call forwards to
 * ProcessSettingsContext(), so it acts on the process's SettingsFile.
 */
#include "config/SettingsKeys.h"

#include "config/SettingsContext.h"

namespace qv {

const std::vector<const SettingKey*>& AllSettingKeys() {
    using namespace keys;
    // The list is built on the first call and reused after that. M_SEEKFADE, M_STARTFADE and
    // M_STOPFADE carry keys:: because the enumerators with those names in namespace qv would
    // otherwise make them ambiguous under the using-directive. I_FAST and I_FAST_IN_DIALOG name
    // the same file key with different defaults, so that key appears twice.
    static const std::vector<const SettingKey*> all = {
        &TRAYINFOMASK,     &CLIPINFOMASK, &CLIPINFOCAP,   &INT_MODE,         &TIME_MODE,
        &OSD_MODE,         &TIMESCALE,    &INT_POS,       &INT_SIZE,         &INT_SZ_X,
        &INT_SZ_Y,         &INT_SZ_W,     &INT_SZ_H,      &TOOLS_SZ_W,       &TOOLS_DEF,
        &VIEWMODE_REM,     &VIEWMODE_TOL, &VIDEOSIZE,     &EXPANDIT,         &LONGCAP,
        &VIEWCHANGE,       &LANGUAGE,     &RESTOREAPARAM, &keys::M_SEEKFADE, &keys::M_STARTFADE,
        &keys::M_STOPFADE, &ARATIO,       &DEV_AUDIO,     &DEV_MIDI,         &VOLUME,
        &QUIG_AUTOCLOSE,   &BEEP,         &MUNIMIZE,      &NOEXIT,           &BKG_LIST,
        &PLAYONSTART,      &MULTY,        &CLEARONGROUP,  &MARKBAD,          &NEWADD,
        &LSTLOAD,          &NEWREPLACE,   &READONLY,      &SHOWONVIDEO,      &LISTCOMPLEET,
        &RECURSIVE,        &I_ONSTART,    &I_FAST,        &I_FAST_IN_DIALOG, &I_FASTNET,
        &USEBASE,          &NBDISPLAY,    &LASTDIR,       &FILTERIDX_L,      &SETTS_LAST,
    };
    return all;
}

// The process's settings context does the work (SettingsContext.h).
bool ReadBool(const SettingKey& key) {
    return ProcessSettingsContext().ReadBool(key);
}
// Give this overload's dflt for entries marked CallerDefault, such as the window's current size
// for INT_SZ_W.
bool ReadBool(const SettingKey& key, bool dflt) {
    return ProcessSettingsContext().ReadBool(key, dflt);
}
std::int32_t ReadInt(const SettingKey& key) {
    return ProcessSettingsContext().ReadInt(key);
}
std::int32_t ReadInt(const SettingKey& key, std::int32_t dflt) {
    return ProcessSettingsContext().ReadInt(key, dflt);
}
std::uint8_t ReadByte(const SettingKey& key) {
    return ProcessSettingsContext().ReadByte(key);
}
std::string ReadStr(const SettingKey& key) {
    return ProcessSettingsContext().ReadStr(key);
}
std::string ReadStr(const SettingKey& key, std::string_view dflt) {
    return ProcessSettingsContext().ReadStr(key, dflt);
}
TColor ReadColor(const SettingKey& key, TColor dflt) {
    return ProcessSettingsContext().ReadColor(key, dflt);
}

// Writes change only the settings file; the values already loaded into ProcessSettings are not
// updated.
void WriteBool(const SettingKey& key, bool value) {
    ProcessSettingsContext().WriteBool(key, value);
}
void WriteInt(const SettingKey& key, std::int32_t value) {
    ProcessSettingsContext().WriteInt(key, value);
}
void WriteStr(const SettingKey& key, std::string_view value) {
    ProcessSettingsContext().WriteStr(key, value);
}
void WriteColor(const SettingKey& key, TColor value) {
    ProcessSettingsContext().WriteColor(key, value);
}

} // namespace qv
