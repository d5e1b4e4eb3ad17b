// The entry points that the launcher (QVcontrol) finds by name in the player library
// (Quorvista.wlx) and calls, in this order, when no player runs:
//
//   QvSetStartLock(fd)        optional, private. fd holds the start lock (StartLock.h); the
//                             library owns it from now on and closes it right after it has
//                             published its window id in PlayerWnd, and at the latest when
//                             CreateShowApplication returns. Without this entry the launcher
//                             releases the lock before the call.
//   QvSetStartFile(name)      optional, private. The full name of the file to play when ItemIndex
//                             is -2: the record's FileName holds 255 bytes at most, and a longer
//                             name cut there would name another file or none. The library prefers
//                             it to FileName; the text is valid only during the call.
//   CreateShowApplication(ItemIndex, Position)
//                             runs the stand-alone player until its window closes. ItemIndex >= 0:
//                             restore that entry of the default playlist at Position milliseconds
//                             (never negative); -2: play the file named above; any other value:
//                             start with the default playlist.
//
// The launcher never unloads the library (its toolkit and media threads, and its exit handlers,
// may still run when the call returns).
#pragma once

#include <cstdint>

namespace qv {

constexpr const char* kCreateShowApplicationName = "CreateShowApplication";
constexpr const char* kSetStartLockName = "QvSetStartLock";
constexpr const char* kSetStartFileName = "QvSetStartFile";

using TCreateShowApplication = void (*)(std::int32_t itemIndex, std::int64_t position);
using TSetStartLock = void (*)(int fd);
using TSetStartFile = void (*)(const char* name);

// The ItemIndex that asks for the file given to the launcher.
constexpr std::int32_t kItemIndexStartFile = -2;

} // namespace qv
