// What the settings dialog is told about the window that opens it: the host (launcher beside
// the plug-in, stand-alone or in the file manager), the output devices the engine offers with
// the window's current ones, whether the content plug-in loads and why system hot keys cannot
// be had here (empty when they can).
#pragma once

#include <string>

#include "windows/dialogs/logic/SettsModel.h"
#include "windows/main/IEngine.h"
#include "windows/main/IPlayerHost.h"
#include "windows/main/PlayerState.h"

namespace qv {

// host and engine may be null (a window still being built): nothing is offered of them then.
// settings: the window's (the content plug-in is looked for beside its library).
TSettsEnvironment SettsEnvironmentOf(TSettingsContext& settings, const TPlayerState& state,
                                     const IPlayerHost* host, const IEngine* engine, std::string hotKeysNote);

} // namespace qv
