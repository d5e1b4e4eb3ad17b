// What the library keeps for its whole life in a process: the process-wide settings, loaded once
// on first use by any entry point, and what the launcher hands over before it starts the player
// (the start lock and the full name of the file to play, PlayerEntry.h).
#pragma once

#include <optional>
#include <string>

namespace qv {

class TSettingsContext;

// Loads the settings of the process once (the settings file's place, the process-wide values,
// the key table, the default playlist's place) and gives them: the context the hosts hand to
// their windows.
TSettingsContext& EnsureLibrarySettings();

// The start lock the launcher holds for the player that starts (a descriptor the library owns
// from now on). Released once the player has published its window id, and at the latest when
// the start-up returns; releasing twice does nothing.
void TakeStartLock(int fd);
void ReleaseStartLock();

// The file the launcher asks the player to play (ItemIndex -2).
void SetStartFile(std::string name);
std::optional<std::string> StartFile();

} // namespace qv
