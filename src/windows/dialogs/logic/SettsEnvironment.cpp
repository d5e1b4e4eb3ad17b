#include "windows/dialogs/logic/SettsEnvironment.h"

#include "config/PluginSettPath.h"

namespace qv {

TSettsEnvironment SettsEnvironmentOf(const TPlayerState& state, const IPlayerHost* host,
                                     const IEngine* engine, std::string hotKeysNote) {
    TSettsEnvironment env;
    env.ContentAvailable = ContentPluginAvailable();
    // No file manager on Linux hands the player its selection.
    env.FileManagerWindow = false;
    env.LauncherPresent = host && host->LauncherPresent();
    env.Standalone = host && host->Mode() == THostMode::Standalone;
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
