// What the owners of a TVxPanel paint alike: a text picture blended over the face picture (the
// position display and the title line), and the position display itself, which the main window,
// the quick view and the settings dialog's preview show the same way.
#pragma once

#include <QColor>

class QPainter;

namespace qv {

class TVxPanel;

// The text weighs 17/32 over the face.
constexpr int kPanelTextBlend = 17;

// BlendImage := TextImage over Picture (both at the panel's size: SetPictureSize).
void BlendPanelText(TVxPanel& panel);

// The position display into canvas: the desktop style's window face over the colour face, the
// caption centred over it (cut with "…" to the panel's width), blended unless plain. The
// panel's bevel is the caller's.
void PaintPositionDisplay(TVxPanel& panel, QPainter& canvas, const QColor& face, bool plain);

} // namespace qv
