// Text with a one-pixel outline, as the on-screen display and its previews draw it.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

namespace qv {

// Draws text clipped to rect, its top-left corner at rect's, four times in sideColor (shifted by
// (0,0), (2,2), (0,2) and (2,0)) and once in textColor at (1,1); nothing behind it is filled.
// The painter's font, pen and clipping are as before afterwards.
void DrawOutlinedText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                      const QColor& textColor, const QColor& sideColor);

} // namespace qv
