// The launcher's own, shorter media-kind rule: a ".RM", ".OMG", ".RA" or ".AU" file given to the
// launcher is not taken by it, while the file manager's viewer plays the same file. Beyond its
// fixed lists it takes what the [FILEEXT] section of the player's settings file takes (the
// modern formats unless switched off there, and what the user added), as the viewer does.
#pragma once

#include <string>
#include <string_view>

#include "core/MediaExtensions.h"

namespace qv {

// settingsFile: the player's settings file ("" for the [FILEEXT] defaults alone).
TMediaKind LauncherMediaKindOf(std::string_view path, const std::string& settingsFile);

} // namespace qv
