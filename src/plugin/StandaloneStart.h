// CreateShowApplication's work: the stand-alone player in the launcher's process, from the
// window's creation to its close.
//
//  1. A Qt application when the process has none (the launcher has none; it is freed at the
//     end, and only then), the settings of the library, GStreamer, the interface language.
//  2. The window, its engine (two slots), the engine settings, the tools pane and the remote
//     panel as they were left, the volume, the default playlist when it is kept.
//  3. The window's endpoint, its keys and its close; then it becomes the desktop's player
//     (PlayerWnd) and the start lock is let go: from here on a second launcher hands its file to
//     this window, even while the first file opens.
//  4. The first file: itemIndex >= 0 restores that entry of the default playlist (loaded whatever
//     LSTLOAD says) at position milliseconds, with the window's saved place and size; -2 plays
//     the launcher's file (or loads it, for a playlist); otherwise the playlist's current entry
//     plays when a default playlist was loaded.
//  5. The window is shown and a local event loop runs until it closes (a quit of the application
//     closes it too, and so do SIGTERM, SIGINT and SIGHUP when the process is the player's own);
//     the window is deleted, and the settings kept at the library's end are saved.
#pragma once

#include <cstdint>

namespace qv {

void RunStandalonePlayer(std::int32_t itemIndex, std::int64_t position);

} // namespace qv
