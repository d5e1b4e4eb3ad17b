#include "controls/OutlinedText.h"

namespace qv {

void DrawOutlinedText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                      const QColor& textColor, const QColor& sideColor) {
    painter.save();
    painter.setFont(font);
    painter.setClipRect(rect, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    // The text may run past rect: it is laid out in a rectangle wide enough and cut by the clip.
    const QRect area(rect.left(), rect.top(),
                     std::max(rect.width(), painter.fontMetrics().horizontalAdvance(text) + 4),
                     std::max(rect.height(), painter.fontMetrics().height() + 4));
    painter.setPen(sideColor);
    for (const QPoint offset : {QPoint(0, 0), QPoint(2, 2), QPoint(0, 2), QPoint(2, 0)})
        painter.drawText(area.translated(offset), flags, text);
    painter.setPen(textColor);
    painter.drawText(area.translated(1, 1), flags, text);
    painter.restore();
}

} // namespace qv
