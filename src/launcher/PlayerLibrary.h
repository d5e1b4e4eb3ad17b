// Finding and loading the player library for the launcher (entry points: PlayerEntry.h).
#pragma once

#include <string>

#include "platform/PlayerEntry.h"

namespace qv {

// Quorvista.wlx in the folder of the launcher's own file (/proc/self/exe: a symbolic link to the
// launcher leads to the folder of the real file); $QV_PLUGIN, when set, names another library
// (tests, a build tree).
std::string PlayerLibraryPath();
// The settings file of that library, by the rule the library itself follows (SETTS_MODE): the
// launcher reads only its [FILEEXT] section.
std::string PlayerSettingsFile();

struct TPlayerLibrary {
    TCreateShowApplication createShowApplication = nullptr;
    TSetStartLock setStartLock = nullptr; // optional
    TSetStartFile setStartFile = nullptr; // optional
};

// Loads the library (resolving every symbol now, keeping them to itself) and finds its entries;
// false and *error when it cannot be loaded or has no CreateShowApplication. It is never
// unloaded.
bool LoadPlayerLibrary(const std::string& path, TPlayerLibrary& lib, std::string* error);

} // namespace qv
