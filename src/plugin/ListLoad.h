// The viewer entries: what ListLoad and ListCloseWindow do with the file manager's viewer.
//
// ListLoad(parentWin, file):
//  - files of no player kind (folders included) are declined, and every file while a settings
//    dialog of any player is open;
//  - in a viewer window of its own (F3): with a quick view playing anywhere the file is declined;
//    with a full player running anywhere the file is handed to it (the full name in the request;
//    a refusal declines the file); with none, a full player starts for it (under the start lock,
//    so that a launcher starting at the same moment does not start a second one, and gives the
//    player's id to the record). The viewer is then kept off the screen, and a small stand-in
//    (ListerKiller.h) is the plug-in's window;
//  - in the quick-view panel (Ctrl+Q): a full player anywhere is closed first; a playlist is
//    declined; the quick view plays the file in the panel.
// A call that comes while one is running (the toolkit's events can run inside a start-up) is
// declined.
//
// ListCloseWindow(window) decides by the window it is given, never by the record: a quick view of
// ours stops and goes now, a stand-in of ours goes (the viewer it stood for is closing), anything
// else (a window already gone) is left alone.
#pragma once

#include <QWidget>

#include <string>

namespace qv {

QWidget* ListerLoad(QWidget* parentWin, const std::string& fileName);
void ListerCloseWindow(QWidget* listWin);

} // namespace qv
