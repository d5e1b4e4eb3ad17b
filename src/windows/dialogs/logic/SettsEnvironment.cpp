/*
 * Gathers what the settings dialog needs from the player window into one TSettsEnvironment,
 * filling the host and engine items only when their pointers are set.
 */
#include "windows/dialogs/logic/SettsEnvironment.h"

namespace qv {

TSettsEnvironment SettsEnvironmentOf(TSettingsContext& settings, const TPlayerState& state,
                                     const IPlayerHost* host, const IEngine* engine,
                                     std::string hotKeysNote) {
    TSettsEnvironment env;
    env.ContentAvailable = settings.ContentPluginAvailable();
    // No file manager on Linux hands the player its selection.
    env.FileManagerWindow = false;
    // A null host means no launcher and not stand-alone.
    env.LauncherPresent = host && host->LauncherPresent();
    env.Standalone = host && host->Mode() == THostMode::Standalone;
    // Without an engine the device lists stay empty, while the current device indices still come
    // from state.
    if (engine) {
        env.AudioDevices = engine->AudioDevices();
        env.MidiDevices = engine->MidiDevices();
    }
    env.AudioDevice = state.AudioDevice;
    env.MidiDevice = state.MidiDevice;
    env.HotKeysNote = std::move(hotKeysNote);
    return env;
}

} // namespace qv
