// The numbers the main window speaks: command codes (the Tags of its menu items and buttons, the
// codes of the hot-key table, the codes other processes send, the identifiers of the command
// names in the language table), the bits of its option sets and the settings groups.
#pragma once

#include <cstdint>

namespace qv {

enum TCommandCode : std::int32_t {
    cmRecordRestart = 8,   // remember item and position, save the playlist; the window stays
    cmRecordAndClose = 9,  // 8, then close
    cmExit = 10,
    cmOpen = 11,
    cmOpenFolder = 12,
    cmSaveList = 13,
    cmSaveListAs = 14,
    cmListerMode = 20,     // Param: the viewer's mode 1..7 (menu items mMode1..mMode7, Tags 21..27)
    cmSettings = 90,
    cmToolsPane = 100,
    cmFullScreen = 101,
    cmToolModeButton = 102, // Param: the tool button's Tag 1..4 (0: no tool pane page)
    cmShowInfo = 110,
    cmShowPlaylist = 111,
    cmShowSysInfo = 112,
    cmTagEditor = 113,
    cmViewMode = 200,       // Param > 0 shows the remote panel, otherwise hides it
    cmCopyInfo = 201,
    cmStayOnTop = 202,
    cmScreenshot = 203,
    cmPlay = 301,
    cmPause = 302,
    cmStop = 303,
    cmPlayPause = 350,
    cmNext = 351,
    cmPrev = 352,
    cmVolume = 400,         // Param: the change, any 32-bit value
    cmVolumeUp = 401,
    cmVolumeDown = 402,
    cmSeekForward = 403,
    cmSeekBack = 404,
    cmMute = 405,           // Param: the audio stream from 1 (0 means 1)
    cmAspect = 410,         // Param: 0 stretched, 1 on width, 2 on height
    cmRemoveMissing = 420,
    cmPlayFile = 500,       // the request names the file
    cmPosition = 501,       // Param: percent 0..100
    cmLoadPlaylist = 502,   // the request names the playlist file
    cmStreams = 503,
};

// Tag of the first aspect item ("Stretched"); the items are 1221..1223.
inline constexpr int kAspectItemBase = 1221;
// Tag of mMode1; the viewer modes are 21..27.
inline constexpr int kListerModeItemBase = 20;

// Caption identifiers of the menu headers and the list header (they raise no command).
enum TMenuCaption : int {
    mcFile = 1100,
    mcView = 1200,
    mcListerView = 1205,
    mcCloseQV = 1206,
    mcMode = 1210,
    mcAspectRatio = 1220,
    mcDisplayLongFN = 1230,
    mcLanguage = 1240,
    mcList = 1300,
    mcNewAddToList = 1310,
    mcInListReplace = 1320,
    mcSaveLoadLast = 1330,
    mcPlayRedOnly = 1340,
    mcTools = 1400,
    mcDsFilters = 1410,
    mcListHeader = 2200,
};

// Tool modes of the tools pane.
enum TToolMode : std::uint8_t { tmNone = 0, tmPlaylist = 1, tmFileInfo = 2, tmSystemInfo = 3, tmTagEditor = 4 };

// ViewFlags bits.
enum : std::uint8_t { vfFullScreen = 1, vfTools = 2, vfRemote = 4 };

// ListOptions bits (section PLAYLIST).
enum : std::uint8_t {
    loLstLoad = 1,
    loPlayOnStart = 2,
    loNewAdd = 4,
    loNewReplace = 8,
    loClearOnGroup = 16,
    loMulty = 32,
    loMarkBad = 64,
};

// InfoOptions bits (section INFOS).
enum : std::uint8_t { ioOnStart = 1, ioFast = 2, ioFastNet = 4 };

// Settings groups: the argument of ApplySettings and the changed set the settings dialog reports.
enum : std::uint16_t {
    sgFades = 0x0001,
    sgHotKeys = 0x0002,
    sgFonts = 0x0004,
    sgDevices = 0x0008,
    sgInfo = 0x0010,
    sgEvents = 0x0040,
    sgListOptions = 0x0080,
    sgOsd = 0x0100,
    sgRepaint = 0x0200,
};
// The groups the window reads while it is created, in two rounds.
inline constexpr std::uint16_t kCreateGroupsFirst = sgOsd | sgInfo | sgFonts | sgHotKeys;    // 0x0116
inline constexpr std::uint16_t kCreateGroupsSecond = sgListOptions | sgEvents | sgHotKeys;  // 0x00C2

// The end-of-list actions (PLAYLIST/LISTCOMPLEET).
enum : int { leStop = 0, leRestart = 1, leCloseWindow = 2 };

} // namespace qv
