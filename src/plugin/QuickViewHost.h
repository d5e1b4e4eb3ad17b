// The quick view as the plug-in runs it in the file manager's quick-view panel: it is the
// desktop's player while its engine runs (the record's Mode quick view, PlayerWnd its id), takes
// the quick view's commands from other processes through an endpoint of its own (a request with
// code 10 closes it), and is closed by its host through CloseQuickView.
#pragma once

#include <QWidget>

#include <string>

namespace qv {

class TAShowQuiqForm;

TAShowQuiqForm* OpenQuickView(QWidget* parentWin, const std::string& fileName);
// Stops its pipeline now and deletes it.
void CloseQuickView(TAShowQuiqForm* view);

} // namespace qv
