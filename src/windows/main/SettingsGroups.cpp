/*
 * Re-reads the settings picked by each group bit, turning boolean keys into flag bytes and storing
 * them in the player state or in the context's Values; a group with no code here reads nothing.
 * ReadStartupSettings reads its own subset unconditionally. Stored values out of range are brought
 * back into range or replaced by a default.
 */
#include "windows/main/SettingsGroups.h"

#include <algorithm>

namespace qv {
namespace {

std::uint8_t ReadFadeFlags(const TSettingsContext& settings) {
    std::uint8_t flags = 0;
    if (settings.ReadBool(keys::M_SEEKFADE)) flags |= M_SEEKFADE;
    if (settings.ReadBool(keys::M_STARTFADE)) flags |= M_STARTFADE;
    if (settings.ReadBool(keys::M_STOPFADE)) flags |= M_STOPFADE;
    return flags;
}

std::uint8_t ReadListOptions(const TSettingsContext& settings) {
    std::uint8_t options = 0;
    if (settings.ReadBool(keys::NEWADD)) options |= loNewAdd;
    if (settings.ReadBool(keys::LSTLOAD)) options |= loLstLoad;
    if (settings.ReadBool(keys::NEWREPLACE)) options |= loNewReplace;
    if (settings.ReadBool(keys::PLAYONSTART)) options |= loPlayOnStart;
    if (settings.ReadBool(keys::CLEARONGROUP)) options |= loClearOnGroup;
    if (settings.ReadBool(keys::MULTY)) options |= loMulty;
    if (settings.ReadBool(keys::MARKBAD)) options |= loMarkBad;
    return options;
}

std::uint8_t ReadInfoOptions(const TSettingsContext& settings) {
    std::uint8_t options = 0;
    if (settings.ReadBool(keys::I_ONSTART)) options |= ioOnStart;
    if (settings.ReadBool(keys::I_FAST)) options |= ioFast;
    if (settings.ReadBool(keys::I_FASTNET)) options |= ioFastNet;
    // I_FAST wins: when both are set, ioFastNet is cleared, so the byte never holds both flags.
    if (options & ioFast) options &= static_cast<std::uint8_t>(~ioFastNet);
    return options;
}

} // namespace

void ReadSettingsGroups(TSettingsContext& settings, std::uint16_t groups, TPlayerState& state,
                        bool launcherPresent) {
    if (groups & sgFades) settings.Values.FadeFlags = ReadFadeFlags(settings);
    if (groups & sgFonts) {
        settings.ReadTextStyle(kInfoStringStyleSection, state.TitleFont, state.TitleStyle);
        state.ListBackground = settings.ReadColor(keys::BKG_LIST, state.ListBackground);
        settings.ReadTextStyle(kDisplayStyleSection, state.DisplayFont, state.DisplayStyle);
    }
    if (groups & sgDevices) {
        // A negative stored device number becomes 0.
        state.AudioDevice = std::max(settings.ReadInt(keys::DEV_AUDIO), 0);
        state.MidiDevice = std::max(settings.ReadInt(keys::DEV_MIDI), 0);
    }
    if (groups & sgInfo) state.InfoOptions = ReadInfoOptions(settings);
    if (groups & sgEvents) {
        state.MinimizeToTray = settings.ReadBool(keys::MUNIMIZE);
        settings.Values.Beep = settings.ReadBool(keys::BEEP);
        // NOEXIT counts only when the launcher is present, and the context's NoExit mirrors the
        // result so both places agree.
        state.RestartOnHostExit = settings.ReadBool(keys::NOEXIT) && launcherPresent;
        settings.Values.NoExit = state.RestartOnHostExit;
    }
    if (groups & sgListOptions) state.ListOptions = ReadListOptions(settings);
    if (groups & sgOsd) {
        settings.Values.OsdMode = settings.ReadByte(keys::OSD_MODE);
        settings.ReadOSDStyle(kOsdStyleSections[0], state.OsdFont, state.OsdStyle);
    }
}

void ReadStartupSettings(TSettingsContext& settings, TPlayerState& state, bool viewerHost) {
    if (viewerHost) state.UseVideoSize = settings.ReadBool(keys::VIDEOSIZE);
    // These lines only set bits, so flags already in ViewFlags stay when a key is off.
    if (settings.ReadBool(keys::VIEWMODE_REM)) state.ViewFlags |= vfRemote;
    if (settings.ReadBool(keys::VIEWMODE_TOL)) state.ViewFlags |= vfTools;
    settings.Values.FadeFlags = ReadFadeFlags(settings);
    const std::uint8_t aspect = settings.ReadByte(keys::ARATIO);
    // An aspect value above amCrop falls back to the key's default.
    settings.Values.AspectMode =
        aspect <= amCrop ? aspect : static_cast<std::uint8_t>(keys::ARATIO.IntDefault);
    // The volume is clamped to 0..100; for example, a stored 150 becomes 100.
    settings.Values.Volume = std::clamp(settings.ReadInt(keys::VOLUME), 0, 100);
    state.AudioDevice = std::max(settings.ReadInt(keys::DEV_AUDIO), 0);
    state.MidiDevice = std::max(settings.ReadInt(keys::DEV_MIDI), 0);
}

} // namespace qv
