// The player's icon, drawn here from one set of numbers: as pictures for the windows, the tray
// and the settings dialog, and as SVG and PNG files for the desktop (packaging/make-icons), so
// that the installed icon and the one the windows show never differ.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace qv {

QString ProductIconSvg();
QImage ProductIconPicture(int size); // size x size, transparent around the tile
QIcon ProductIcon();                 // the sizes a window manager and a tray ask for

} // namespace qv
