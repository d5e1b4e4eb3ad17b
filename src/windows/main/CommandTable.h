// The main window's commands as data: every code ExecCommand knows, with the text of its name,
// the concern that handles it, whether the quick-view window knows it too, the parameters it
// accepts and the guards that refuse it while a dialog or a long playlist operation runs. The
// dispatcher checks every request against this table before anything runs (requests come from
// other processes too); the widget layer builds its menus and tool buttons from the controls
// named here.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

namespace qv {

enum class TConcern : std::uint8_t {
    Session,  // restart state and the saved playlist (PlayerSession)
    Window,   // closing, the file manager's viewer (IPlayerWindow, IPlayerHost)
    Files,    // open, save, hand-over of files and playlists (FileCommands)
    Playlist, // the playlist pane's own commands (IPlaylistPane)
    Layout,   // tools pane, full screen, remote panel, stay-on-top (ILayout)
    Info,     // information and tags (IInfoPane)
    Dialogs,  // settings, screenshot, streams (IPlayerDialogs)
    Playback, // transport, volume, seeking, streams, aspect (IPlayback)
};

// Guards: the command is refused (result 0) while ...
enum : std::uint8_t {
    cgDialog = 1,   // ... a dialog runs: it would open a second one
    cgListBusy = 2, // ... the playlist pane runs a long operation on the list
};

inline constexpr std::int32_t kAnyParam = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kAnyParamMax = std::numeric_limits<std::int32_t>::max();

struct TCommandDef {
    std::int32_t Code;
    std::int32_t CaptionId; // the text of the command's name (a language text id); 0: none
    TConcern Concern;
    bool QuickView;         // the quick-view window handles the code too
    std::int32_t ParamMin;  // the parameters accepted; other values are refused
    std::int32_t ParamMax;
    std::uint8_t Guards;    // cg* bits
    bool NeedsFile;         // the request must name a file (500, 502)
    std::string_view Controls; // objectNames of the menu items and buttons that raise it
};

// Every command, in code order.
std::span<const TCommandDef> CommandTable();

// The entry of code, or null for a code that is not a command (0 and 21..27 included).
const TCommandDef* FindCommand(std::int32_t code);

// Menu items with a Tag in 1..299 carry the shortcut of their code (the hot-key table's key);
// codes from 300 on are reached through the key handler only.
bool CarriesMenuShortcut(std::int32_t tag);

} // namespace qv
