// The main window's layout decided without widgets: what a request to show or hide the tools
// pane or the remote panel, or to switch full screen, does to ViewFlags; what UpdateLayout makes
// of the flags (the panels, the full-screen switch, the tools pane's width, the minimum size, the
// OSD); the caption; the pictures of the button strip "standart.bmp".
//
// The one rule: only a video needs the video area. For every other file the tools pane fills the
// window and stays, the remote panel stays, and full screen is refused. A refused request leaves
// no wish behind: full screen asked for over a song is not taken up by the next video, and the
// remote panel of a song is never hidden.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "windows/main/IPlayerHost.h"

namespace qv {

// What a request leaves of ViewFlags, and whether the window is laid out again.
struct TFlagChange {
    std::uint8_t Flags = 0;
    bool Layout = false;
    bool operator==(const TFlagChange&) const = default;
};

// ShowTools(on): over a video the tools bit follows on; otherwise the pane is wanted whatever on
// says (it fills the window).
TFlagChange ShowToolsRule(std::uint8_t flags, bool video, bool on);
// SetFullScreen(on): only a video goes to full screen; otherwise the bit is cleared and nothing
// changes.
TFlagChange FullScreenRule(std::uint8_t flags, bool video, bool on);
// ShowRemote(on): over a video the remote bit follows on (nothing to do when the panel already
// is as asked); otherwise the panel stays.
TFlagChange ShowRemoteRule(std::uint8_t flags, bool video, bool remoteVisible, bool on);

// What UpdateLayout works from: the flags, the file and what the window shows now.
struct TLayoutInput {
    std::uint8_t Flags = 0;
    bool Video = false;          // the video area holds a picture
    bool FullScreenNow = false;  // the window is in full screen
    bool RemoteVisibleNow = true;
    bool ToolsVisibleNow = true;
    bool ShowOnVideo = true;     // the tools pane was shown over the video when the remote panel went
    std::int32_t ToolsWidth = 0; // the remembered width of the tools pane beside the video
    std::int32_t MainWidth = 0;  // the width of the video area and tools pane together
    std::uint8_t OsdMode = 2;    // INTERFACE/OSD_MODE: 0 never, 1 in full screen, 2 always
};

// What the window is to show afterwards.
struct TLayoutPlan {
    std::uint8_t Flags = 0;
    bool EnterFullScreen = false;
    bool LeaveFullScreen = false;
    bool FullScreen = false; // in full screen afterwards (menu and status bar hidden)
    bool RemoteVisible = true;
    bool ToolsVisible = true;
    bool ToolsFill = false; // without a video the pane takes the whole area (no splitter)
    bool ShowOnVideo = true;
    std::int32_t ToolsWidth = 0;
    bool PlayListEnabled = false; // bt_PlayList works only over a video
    bool PlayListDown = false;    // ... and is held down while the pane is shown
    bool ControlState2Visible = false; // the tool bar's remote-panel button, while the panel is hidden
    std::int32_t MinWidth = 0;
    std::int32_t MinHeight = 0;
    bool OsdVisible = false;
    bool operator==(const TLayoutPlan&) const = default;
};

TLayoutPlan PlanLayout(const TLayoutInput& in);

// Whether the on-screen display may draw: over a video, always or only in full screen.
bool OsdAllowed(std::uint8_t osdMode, bool fullScreen, bool video);

// The window's caption for the host's mode: "Lister (Quorvista)-[name]" in the file manager's
// viewer, "Quorvista player-[name]" stand-alone, nothing for a quick view (nullopt-like: the
// empty text and keep is false). longName: the whole path, else the file's name alone.
struct TCaption {
    bool Set = false;
    std::string Text;
};
TCaption CaptionText(THostMode mode, const std::string& currentFile, bool longName);

// The button strip "standart.bmp" of interface mode 1: four rows of 20 pixels (up, down, under
// the mouse, disabled) and a column per button.
enum TSkinButton : int { sbOpen, sbStop, sbPlayPause, sbPlayList, sbState, kSkinButtons };
enum TSkinRow : int { srUp, srDown, srMouse, srDisabled, kSkinRows };
struct TSkinRect {
    int X, Y, W, H;
    bool operator==(const TSkinRect&) const = default;
};
// The picture of button b (bt_ControlState, bt_ControlState2, bt_Mute and bt_Shot share sbState)
// in row r.
TSkinRect SkinButtonRect(TSkinButton b, TSkinRow r);
// The size a strip must have at least.
inline constexpr int kSkinStripWidth = 125;
inline constexpr int kSkinStripHeight = 80;

} // namespace qv
