// The catalogue of the settings file: every section and key with its type and default, in one
// place. Call sites name the entry (keys::VOLUME) and read or write it at the moment they need
// it; nothing else holds a default. Entries whose default depends on the moment (the window's
// current size, the list's current colour) are marked so and read with the caller's value.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/ColorText.h"

namespace qv {

enum class SettingType { Bool, Int, Byte, Str, Color };

struct SettingKey {
    std::string_view Section;
    std::string_view Name;
    SettingType Type;
    std::int32_t IntDefault = 0;       // Bool, Int, Byte and Color
    std::string_view TextDefault = {}; // Str
    bool CallerDefault = false;        // the default is the caller's current value
};

namespace keys {

// The default information mask of the tray balloon and the clipboard copy.
inline constexpr std::string_view DefaultInfoMask =
    "[filename] --> [duration]|[all compressors]|[samplerate] [bitrate] [channel mode]|[resolution] [FPS] "
    "[videobitrate]";

using T = SettingType;

// INTERFACE
inline constexpr SettingKey TRAYINFOMASK{"INTERFACE", "TRAYINFOMASK", T::Str, 0, DefaultInfoMask};
inline constexpr SettingKey CLIPINFOMASK{"INTERFACE", "CLIPINFOMASK", T::Str, 0, DefaultInfoMask};
inline constexpr SettingKey CLIPINFOCAP{"INTERFACE", "CLIPINFOCAP", T::Bool, 0};
inline constexpr SettingKey INT_MODE{"INTERFACE", "INT_MODE", T::Byte, 0};
inline constexpr SettingKey TIME_MODE{"INTERFACE", "TIME_MODE", T::Bool, 0};
inline constexpr SettingKey OSD_MODE{"INTERFACE", "OSD_MODE", T::Byte, 2};
inline constexpr SettingKey TIMESCALE{"INTERFACE", "TIMESCALE", T::Bool, 1};
inline constexpr SettingKey INT_POS{"INTERFACE", "INT_POS", T::Int, 0};
inline constexpr SettingKey INT_SIZE{"INTERFACE", "INT_SIZE", T::Int, 1};
inline constexpr SettingKey INT_SZ_X{"INTERFACE", "INT_SZ_X", T::Int, 0, {}, true};
inline constexpr SettingKey INT_SZ_Y{"INTERFACE", "INT_SZ_Y", T::Int, 0, {}, true};
inline constexpr SettingKey INT_SZ_W{"INTERFACE", "INT_SZ_W", T::Int, 0, {}, true};
inline constexpr SettingKey INT_SZ_H{"INTERFACE", "INT_SZ_H", T::Int, 0, {}, true};
inline constexpr SettingKey TOOLS_SZ_W{"INTERFACE", "TOOLS_SZ_W", T::Int, 0, {}, true};
inline constexpr SettingKey TOOLS_DEF{"INTERFACE", "TOOLS_DEF", T::Int, 1};
inline constexpr SettingKey VIEWMODE_REM{"INTERFACE", "VIEWMODE_REM", T::Bool, 1};
inline constexpr SettingKey VIEWMODE_TOL{"INTERFACE", "VIEWMODE_TOL", T::Bool, 1};
inline constexpr SettingKey VIDEOSIZE{"INTERFACE", "VIDEOSIZE", T::Bool, 1};
inline constexpr SettingKey EXPANDIT{"INTERFACE", "EXPANDIT", T::Bool, 1};
inline constexpr SettingKey LONGCAP{"INTERFACE", "LONGCAP", T::Bool, 0};
inline constexpr SettingKey VIEWCHANGE{"INTERFACE", "VIEWCHANGE", T::Bool, 1};
inline constexpr SettingKey LANGUAGE{"INTERFACE", "LANGUAGE", T::Str, 0, "default"};

// ENGINE
inline constexpr SettingKey RESTOREAPARAM{"ENGINE", "RESTOREAPARAM", T::Bool, 0};
inline constexpr SettingKey M_SEEKFADE{"ENGINE", "M_SEEKFADE", T::Bool, 1};
inline constexpr SettingKey M_STARTFADE{"ENGINE", "M_STARTFADE", T::Bool, 1};
inline constexpr SettingKey M_STOPFADE{"ENGINE", "M_STOPFADE", T::Bool, 1};
inline constexpr SettingKey ARATIO{"ENGINE", "ARATIO", T::Byte, 1};
inline constexpr SettingKey DEV_AUDIO{"ENGINE", "DEV_AUDIO", T::Int, 0};
inline constexpr SettingKey DEV_MIDI{"ENGINE", "DEV_MIDI", T::Int, 0};
inline constexpr SettingKey VOLUME{"ENGINE", "VOLUME", T::Int, 80};
inline constexpr SettingKey QUIG_AUTOCLOSE{"ENGINE", "QUIG_AUTOCLOSE", T::Bool, 1};

// EVENT_APP
inline constexpr SettingKey BEEP{"EVENT_APP", "BEEP", T::Bool, 1};
inline constexpr SettingKey MUNIMIZE{"EVENT_APP", "MUNIMIZE", T::Bool, 1};
inline constexpr SettingKey NOEXIT{"EVENT_APP", "NOEXIT", T::Bool, 0};

// PLAYLIST
inline constexpr SettingKey BKG_LIST{"PLAYLIST", "BKG_LIST", T::Color, 0, {}, true};
inline constexpr SettingKey PLAYONSTART{"PLAYLIST", "PLAYONSTART", T::Bool, 1};
inline constexpr SettingKey MULTY{"PLAYLIST", "MULTY", T::Bool, 1};
inline constexpr SettingKey CLEARONGROUP{"PLAYLIST", "CLEARONGROUP", T::Bool, 1};
inline constexpr SettingKey MARKBAD{"PLAYLIST", "MARKBAD", T::Bool, 1};
inline constexpr SettingKey NEWADD{"PLAYLIST", "NEWADD", T::Bool, 1};
inline constexpr SettingKey LSTLOAD{"PLAYLIST", "LSTLOAD", T::Bool, 1};
inline constexpr SettingKey NEWREPLACE{"PLAYLIST", "NEWREPLACE", T::Bool, 1};
inline constexpr SettingKey READONLY{"PLAYLIST", "READONLY", T::Bool, 1};
inline constexpr SettingKey SHOWONVIDEO{"PLAYLIST", "SHOWONVIDEO", T::Bool, 1};
inline constexpr SettingKey LISTCOMPLEET{"PLAYLIST", "LISTCOMPLEET", T::Int, 1};
inline constexpr SettingKey RECURSIVE{"PLAYLIST", "RECURSIVE", T::Bool, 1};

// INFOS: the main window reads I_FAST with false, the settings dialog shows it with true.
inline constexpr SettingKey I_ONSTART{"INFOS", "I_ONSTART", T::Bool, 0};
inline constexpr SettingKey I_FAST{"INFOS", "I_FAST", T::Bool, 0};
inline constexpr SettingKey I_FAST_IN_DIALOG{"INFOS", "I_FAST", T::Bool, 1};
inline constexpr SettingKey I_FASTNET{"INFOS", "I_FASTNET", T::Bool, 0};

// Other sections
inline constexpr SettingKey USEBASE{"INFO", "USEBASE", T::Bool, 0};
inline constexpr SettingKey NBDISPLAY{"DEBUG", "NBDISPLAY", T::Bool, 0};
inline constexpr SettingKey LASTDIR{"SHELL", "LASTDIR", T::Str, 0, {}, true}; // default PluginDir
inline constexpr SettingKey FILTERIDX_L{"SHELL", "FILTERIDX_L", T::Int, 0};
inline constexpr SettingKey SETTS_LAST{"SETTS", "LAST", T::Int, 0};

} // namespace keys

// Every entry of the catalogue, in catalogue order.
const std::vector<const SettingKey*>& AllSettingKeys();

// Font-style sections.
inline constexpr std::string_view kDisplayStyleSection = "DISPLAY";
inline constexpr std::string_view kInfoStringStyleSection = "INFOSTRING";
inline constexpr std::array<std::string_view, 3> kOsdStyleSections = {"OSD_0", "OSD_1", "OSD_2"};
inline constexpr std::array<std::string_view, 3> kListStyleSections = {"LISTHEDER 0", "LISTHEDER 1",
                                                                       "LISTHEDER 2"};
inline constexpr std::string_view kUserExtSection = "FILEEXT";

// Reads and writes of a catalogue entry on the process's settings file (the members of the same
// names of ProcessSettingsContext(); windows use the context they are handed). The overloads with
// a default are for the entries whose default is the caller's current value.
bool ReadBool(const SettingKey& key);
bool ReadBool(const SettingKey& key, bool dflt);
std::int32_t ReadInt(const SettingKey& key);
std::int32_t ReadInt(const SettingKey& key, std::int32_t dflt);
std::uint8_t ReadByte(const SettingKey& key); // the low 8 bits
std::string ReadStr(const SettingKey& key);
std::string ReadStr(const SettingKey& key, std::string_view dflt);
TColor ReadColor(const SettingKey& key, TColor dflt);

void WriteBool(const SettingKey& key, bool value);
void WriteInt(const SettingKey& key, std::int32_t value);
void WriteStr(const SettingKey& key, std::string_view value);
void WriteColor(const SettingKey& key, TColor value);

} // namespace qv
