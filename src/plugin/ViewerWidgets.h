// What the plug-in knows of Double Commander's viewer widgets (its Qt build): the widget it is
// handed (ParentWin) is a viewport inside a scroll area inside the viewer form. The form is a
// window of its own for F3 and a child of the main window's quick-view panel for Ctrl+Q.
//
// The viewer form is hidden while the full player plays its file in a window of its own: Qt and
// Double Commander still treat it as shown (it keeps taking keys, and Escape still closes it),
// but it never reaches the screen. It comes back at its old place, and keys that must reach it
// (its view modes) go as keys of the window system: Double Commander drops posted key events.
#pragma once

#include <QWidget>

#include <string>

#include "platform/InstanceRecord.h"

namespace qv {

// ParentWin is inside the main window's quick-view panel (else: a viewer window of its own).
bool IsQuickViewPanel(const QWidget* parentWin);
// "QWidget 'name' < QScrollArea < ... < window": for the trace.
std::string WidgetChain(const QWidget* widget);

// The viewer form's place in the record's placement layout (rcNormalPosition: its frame).
TWindowPlacement PlacementOf(const QWidget& form);
// Keeps the form off the screen (Double Commander shows it after ListLoad returns).
void HideViewer(QWidget& form);
// The form on the screen again at placement (a placement without a size keeps the form's own).
void ShowViewerAt(QWidget& form, const TWindowPlacement& placement);
// Closes the form as its own close would (queued: Double Commander calls ListCloseWindow inside
// the close).
void CloseViewer(QWidget& form);

// The key of Double Commander's viewer mode nearest to the player's view mode 1..7 ("Text only",
// "Binary", "Hex", "Quorvista", "HTML text", "Unicode", "UTF-8"); 0 for any other. Its mode 7
// (the plug-ins) is never used: it would load the plug-in again.
int ViewModeKey(int viewMode);

} // namespace qv
