#include "windows/main/SettingsGroups.h"

#include <algorithm>

#include "config/Settings.h"
#include "config/SettingsKeys.h"
#include "config/TextStyles.h"

namespace qv {
namespace {

std::uint8_t ReadFadeFlags() {
    std::uint8_t flags = 0;
    if (ReadBool(keys::M_SEEKFADE)) flags |= M_SEEKFADE;
    if (ReadBool(keys::M_STARTFADE)) flags |= M_STARTFADE;
    if (ReadBool(keys::M_STOPFADE)) flags |= M_STOPFADE;
    return flags;
}

std::uint8_t ReadListOptions() {
    std::uint8_t options = 0;
    if (ReadBool(keys::NEWADD)) options |= loNewAdd;
    if (ReadBool(keys::LSTLOAD)) options |= loLstLoad;
    if (ReadBool(keys::NEWREPLACE)) options |= loNewReplace;
    if (ReadBool(keys::PLAYONSTART)) options |= loPlayOnStart;
    if (ReadBool(keys::CLEARONGROUP)) options |= loClearOnGroup;
    if (ReadBool(keys::MULTY)) options |= loMulty;
    if (ReadBool(keys::MARKBAD)) options |= loMarkBad;
    return options;
}

std::uint8_t ReadInfoOptions() {
    std::uint8_t options = 0;
    if (ReadBool(keys::I_ONSTART)) options |= ioOnStart;
    if (ReadBool(keys::I_FAST)) options |= ioFast;
    if (ReadBool(keys::I_FASTNET)) options |= ioFastNet;
    if (options & ioFast) options &= static_cast<std::uint8_t>(~ioFastNet);
    return options;
}

} // namespace

void ReadSettingsGroups(std::uint16_t groups, TPlayerState& state, bool launcherPresent) {
    if (groups & sgFades) ProcessSettings.FadeFlags = ReadFadeFlags();
    if (groups & sgFonts) {
        ReadTextStyle(kInfoStringStyleSection, state.TitleFont, state.TitleStyle);
        state.ListBackground = ReadColor(keys::BKG_LIST, state.ListBackground);
        ReadTextStyle(kDisplayStyleSection, state.DisplayFont, state.DisplayStyle);
    }
    if (groups & sgDevices) {
        state.AudioDevice = std::max(ReadInt(keys::DEV_AUDIO), 0);
        state.MidiDevice = std::max(ReadInt(keys::DEV_MIDI), 0);
    }
    if (groups & sgInfo) state.InfoOptions = ReadInfoOptions();
    if (groups & sgEvents) {
        state.MinimizeToTray = ReadBool(keys::MUNIMIZE);
        ProcessSettings.Beep = ReadBool(keys::BEEP);
        state.RestartOnHostExit = ReadBool(keys::NOEXIT) && launcherPresent;
        ProcessSettings.NoExit = state.RestartOnHostExit;
    }
    if (groups & sgListOptions) state.ListOptions = ReadListOptions();
    if (groups & sgOsd) {
        ProcessSettings.OsdMode = ReadByte(keys::OSD_MODE);
        ReadOSDStyle(kOsdStyleSections[0], state.OsdFont, state.OsdStyle);
    }
}

void ReadStartupSettings(TPlayerState& state, bool viewerHost) {
    if (viewerHost) state.UseVideoSize = ReadBool(keys::VIDEOSIZE);
    if (ReadBool(keys::VIEWMODE_REM)) state.ViewFlags |= vfRemote;
    if (ReadBool(keys::VIEWMODE_TOL)) state.ViewFlags |= vfTools;
    ProcessSettings.FadeFlags = ReadFadeFlags();
    const std::uint8_t aspect = ReadByte(keys::ARATIO);
    ProcessSettings.AspectMode = aspect <= amCrop ? aspect : static_cast<std::uint8_t>(keys::ARATIO.IntDefault);
    ProcessSettings.Volume = std::clamp(ReadInt(keys::VOLUME), 0, 100);
    state.AudioDevice = std::max(ReadInt(keys::DEV_AUDIO), 0);
    state.MidiDevice = std::max(ReadInt(keys::DEV_MIDI), 0);
}

} // namespace qv
