// The launcher's own, shorter media-kind rule: the launcher links no toolkit and no settings,
// so it decides with fixed lists and no [FILEEXT] step. A ".RM", ".OMG", ".RA" or ".AU" file
// given to the launcher is not taken by it, while the file manager's viewer plays the same file.
#pragma once

#include <string_view>

#include "core/MediaExtensions.h"

namespace qv {

TMediaKind LauncherMediaKindOf(std::string_view path);

} // namespace qv
