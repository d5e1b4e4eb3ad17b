// What the library does when the file manager that hosts it exits (where Windows unloaded the
// library). Double Commander never unloads a plug-in and ends by returning from main: the work
// must be done while its event loop and the toolkit still stand, on its user-interface thread.
//
// It runs once, at the first of:
//  - the first Hide of the file manager's main window that is not a minimise (not spontaneous,
//    the window not minimised; a hide to the tray comes while it is minimised): this comes on
//    every way out of Double Commander (its Exit command, the window manager's close, SIGTERM)
//    before it closes any viewer;
//  - an exit handler (atexit) registered with the watch, for a file manager closed while hidden
//    to the tray or minimised. It does nothing on another thread than the user-interface one
//    (exit() after the display connection broke).
// Nothing of this work is left to static destructors or the library's finalisers: the toolkit
// is no longer to be used there. No event is processed meanwhile (that would run the host's own
// pending deletions).
//
// The work:
//  1. the settings kept at unload (TIME_MODE, LASTDIR);
//  2. with "keep playing after the file manager exits" effective (NOEXIT with QVcontrol beside
//     the library) and a full player of this process open for a viewer: its restart state is
//     recorded (playlist entry, position; command 8, which also saves the window's place and the
//     playlist);
//  3. every player window of this process closes now (engine stopped, endpoint removed, the
//     record's id cleared), without giving the file manager's viewer anything back (it is closing
//     it itself); quick views only stop (the file manager closes them);
//  4. only then, when step 2 applied, QVcontrol restore ITEM POSITION starts, detached: it must
//     find no player of this process in the record.
#pragma once

class QWidget;

namespace qv {

// Starts watching the file manager's main window (once per process; later calls do nothing).
// The main window is guessed from the viewer's widget: the quick-view panel's window, else the
// active window (the viewer is not shown yet), else the first visible window that is neither the
// viewer nor ours.
void WatchHostExit(QWidget* parentWin);

// The work itself (once; later calls do nothing). Tests call it directly.
void RunHostExit();

} // namespace qv
