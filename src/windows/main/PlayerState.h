// The main window's fields beyond its widgets: what the command handlers, the playback control,
// the menu rules and the panes read and write. One instance per window, owned by the window;
// the collaborators hold a reference. The values shared by the windows of one settings context
// (Volume, FadeFlags, AspectMode, Beep, NoExit) live in its Values (config/SettingsContext.h):
// the window's collaborators reach them through the context the window was built with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/ColorText.h"
#include "config/TextStyles.h"
#include "core/MediaKinds.h"
#include "engine/EngineTypes.h"
#include "windows/main/CommandCodes.h"

namespace qv {

// Volume (percent, relative to the master volume) and mute of one audio stream.
struct TStreamState {
    std::int32_t Volume = 100;
    bool Muted = false;
    bool operator==(const TStreamState&) const = default;
};

// What the remote panel's transport buttons show, decided by the playback control from the
// engine's states; the widget side paints it.
struct TRemoteButtons {
    std::int32_t PlayPauseTag = cmPlay; // 301 shows "play" (image 4), 302 "pause" (image 7)
    bool PlayPauseEnabled = false;
    bool StopEnabled = false;
    bool ShotEnabled = false;
    bool MuteEnabled = false;
    bool MuteDown = false; // stream 1 is muted: the pressed look (image 16 instead of 17)
    bool operator==(const TRemoteButtons&) const = default;
};

struct TPlayerState {
    // Playback (the shown slot and its file).
    int Slot = 0;
    TMediaKind MediaKind = static_cast<TMediaKind>(0); // none until a file plays
    std::string CurrentFile;
    std::string StreamKey; // the file's section in tune_audio.ini (StreamStates.h)
    // The audio streams the engine counts in the shown file. Streams holds one entry per stream
    // and never fewer than one: entry 0 is also the mute of a file whose streams are not counted
    // (a MIDI file), which the mute button toggles.
    int StreamCount = 0;
    std::vector<TStreamState> Streams = std::vector<TStreamState>(1);
    // The "filters" menu: the elements of the shown slot's pipeline.
    std::vector<TFilterEntry> Filters;
    bool VideoPresent = false; // the video area holds a picture (set when a video's size arrives)
    TRemoteButtons Buttons;

    // Tools pane and view.
    std::uint8_t ToolMode = tmNone;
    std::uint8_t DefaultToolMode = tmPlaylist; // INTERFACE/TOOLS_DEF
    std::int32_t ToolsWidth = 313;             // INTERFACE/TOOLS_SZ_W
    std::uint8_t ViewFlags = 0;                // vfFullScreen | vfTools | vfRemote
    bool ShowOnVideo = true;                   // PLAYLIST/SHOWONVIDEO

    // Option sets read by the settings groups.
    std::uint8_t ListOptions = 0; // lo* bits
    std::uint8_t InfoOptions = 0; // io* bits
    bool MinimizeToTray = true;   // EVENT_APP/MUNIMIZE
    bool RestartOnHostExit = false;
    bool UseVideoSize = false; // INTERFACE/VIDEOSIZE (read by the viewer host's start-up)
    std::int32_t ListEndAction = leRestart; // PLAYLIST/LISTCOMPLEET
    std::int32_t ListerViewOnClose = 0;     // the viewer mode the viewer comes back in (0 closes it)

    // Check marks kept in the settings file.
    bool LongCaption = false;        // INTERFACE/LONGCAP (mDisplayLongFN)
    bool CloseOnViewChange = true;     // INTERFACE/VIEWCHANGE (mCloseQV)
    bool ExpandTree = true;            // INTERFACE/EXPANDIT (chkExpand)
    bool ReadOnlyList = true;          // PLAYLIST/READONLY (mPlayRedOnly)

    // Sliders of the remote panel.
    std::int32_t SeekPercent = 0;
    bool SeekPending = false;
    bool VolumeDragging = false;

    // Looks the settings groups read; the widget side applies them.
    TFontDesc TitleFont;   // INFOSTRING
    TFontDesc DisplayFont; // DISPLAY
    TFontDesc OsdFont{"Sans Serif", 18, fsBold, 0xFFFF00 /* aqua */};
    TTextPaintStyle TitleStyle;
    TTextPaintStyle DisplayStyle;
    TOSDPaintStyle OsdStyle;
    TColor ListBackground = clWindow; // PLAYLIST/BKG_LIST
    std::int32_t AudioDevice = 0;     // ENGINE/DEV_AUDIO
    std::int32_t MidiDevice = 0;      // ENGINE/DEV_MIDI

    // Information pane.
    bool InfoReady = false;

    // Restart state that command 8 records and the launcher is restarted with.
    std::int32_t RestartItem = -1;
    std::int64_t RestartPosition = 0;

    // Set once the window starts to close: every later command is refused, engine events are
    // ignored.
    bool Closing = false;

    bool FullScreen() const { return (ViewFlags & vfFullScreen) != 0; }
    bool ToolsWanted() const { return (ViewFlags & vfTools) != 0; }
    bool RemoteWanted() const { return (ViewFlags & vfRemote) != 0; }
    bool HasListOption(std::uint8_t bit) const { return (ListOptions & bit) != 0; }
};

} // namespace qv
