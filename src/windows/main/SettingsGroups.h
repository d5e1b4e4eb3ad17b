// ApplySettings's reading half: each settings group re-read from the window's settings file into
// the window's state and the values of its settings context. The widget side then applies what the group
// changed (fonts, colours, hot keys, the OSD, the devices to the engine, a repaint).
//
// Groups (CommandCodes.h), each read only when its bit is set:
//   sgFades       FadeFlags from ENGINE/M_SEEKFADE, M_STARTFADE, M_STOPFADE
//   sgHotKeys     nothing to read here (the hot-key table is the context's own)
//   sgFonts       title style (INFOSTRING), list background (PLAYLIST/BKG_LIST), display (DISPLAY)
//   sgDevices     ENGINE/DEV_AUDIO, DEV_MIDI
//   sgInfo        InfoOptions from INFOS/I_ONSTART, I_FAST, I_FASTNET (I_FAST drops I_FASTNET)
//   sgEvents      MinimizeToTray, Beep, RestartOnHostExit (NOEXIT, and the launcher is there)
//   sgListOptions ListOptions from the PLAYLIST switches
//   sgOsd         OSD mode and the position OSD's style (OSD_0)
//   sgRepaint     nothing to read
// A stored value outside what the player can show is read as its default.
#pragma once

#include <cstdint>

#include "config/SettingsContext.h"
#include "windows/main/PlayerState.h"

namespace qv {

void ReadSettingsGroups(TSettingsContext& settings, std::uint16_t groups, TPlayerState& state,
                        bool launcherPresent);

// What the start-up reads before the first file (besides the groups the window reads when it
// is created): the wanted tools pane and remote panel (bits only set, never cleared), the fades,
// the aspect mode, the volume and the devices, and, for a player in the file manager's viewer,
// whether the window takes the video's size.
void ReadStartupSettings(TSettingsContext& settings, TPlayerState& state, bool viewerHost);

} // namespace qv
