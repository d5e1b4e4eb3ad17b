/*
 * Paints a panel through its three images: the face picture gets the desktop style's window
 * element, the text image gets the elided caption on the plain face colour, and BlendImage is the
 * text mixed over the face. SetPictureSize must run first so all three share the panel's size.
 */
#include "controls/PanelPaint.h"

#include <QFontMetrics>
#include <QPainter>

#include "controls/UiBridge.h"
#include "controls/VxPanel.h"
#include "controls/XPThemes.h"

namespace qv {

void BlendPanelText(TVxPanel& panel) {
    // The blend works on 24-bit bitmaps, so both images are converted and the result converted
    // back; blended starts as a copy of face to have the right size.
    const TBitmap24 face = FromQImage(panel.Picture);
    TBitmap24 blended = face;
    BlendBitmaps(face, FromQImage(panel.TextImage), blended, kPanelTextBlend);
    panel.BlendImage = ToQImage(blended);
}

void PaintPositionDisplay(TVxPanel& panel, QPainter& canvas, const QColor& face, bool plain) {
    panel.SetPictureSize();
    panel.Picture.fill(face);
    {
        QPainter picture(&panel.Picture);
        DrawThemeElement(picture, &panel, TThemeClass::Window, 9, 3, panel.Picture.rect());
    }
    // In plain mode this image is shown alone, so its background is the flat face colour without
    // the theme element.
    panel.TextImage.fill(face);
    {
        QPainter text(&panel.TextImage);
        text.setFont(panel.font());
        // An invalid font colour means the panel has none of its own, so the palette's window text
        // colour is used.
        text.setPen(panel.FontColor().isValid() ? panel.FontColor() : panel.palette().color(QPalette::WindowText));
        const QString caption = QFontMetrics(panel.font()).elidedText(panel.Caption(), Qt::ElideRight, panel.width());
        text.drawText(panel.TextImage.rect(), Qt::AlignCenter | Qt::TextSingleLine, caption);
    }
    if (plain) {
        canvas.drawImage(panel.rect(), panel.TextImage);
        return;
    }
    BlendPanelText(panel);
    canvas.drawImage(panel.rect(), panel.BlendImage);
}

} // namespace qv
