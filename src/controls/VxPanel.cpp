/*
 * Paints the panel into an off-screen image and then copies that image to the widget. paintEvent
 * sizes buffer_ to the widget and fills it with the parent's look or Color. It then lets OnPaint
 * draw, adds the frame and caption, calls OnEndPaint, and finally copies the buffer to the screen;
 * LockUpdate skips everything but that copy. The owner's Picture, TextImage and BlendImage are
 * only resized here, on a resize while Picture holds an image, after which OnBkgSizeCahnge lets
 * the owner repaint the background. Each setter stores its value and schedules a repaint.
 */
#include "controls/VxPanel.h"

#include <QEvent>
#include <QPainter>

namespace qv {

TVxPanel::TVxPanel(QWidget* parent) : QFrame(parent) {
    resize(185, 41);
    // The buffer covers the whole widget on every paint, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Defaults come from the palette: Button for the face, Light for the top and left edges, Dark
    // for the bottom and right ones.
    color_ = palette().color(QPalette::Button);
    highlight_ = palette().color(QPalette::Light);
    shadow_ = palette().color(QPalette::Dark);
}

void TVxPanel::SetTransparent(bool on) {
    transparent_ = on;
    update();
}
void TVxPanel::SetColor(const QColor& color) {
    color_ = color;
    update();
}
void TVxPanel::SetColorHighLight(const QColor& color) {
    highlight_ = color;
    update();
}
void TVxPanel::SetColorShadow(const QColor& color) {
    shadow_ = color;
    update();
}
void TVxPanel::SetFontColor(const QColor& color) {
    fontColor_ = color;
    update();
}
void TVxPanel::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}
void TVxPanel::SetAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

// A buffer of a new size keeps what the old one showed at its top-left; the rest is Color.
void TVxPanel::SizeBuffer() {
    // Called at every paint, so a resize is picked up lazily; an unchanged size keeps the buffer
    // and its content.
    if (buffer_.size() == size()) return;
    QImage sized(size(), QImage::Format_BGR888);
    sized.fill(color_);
    if (!buffer_.isNull()) {
        QPainter p(&sized);
        p.drawImage(0, 0, buffer_);
    }
    buffer_ = sized;
}

void TVxPanel::PaintBackground(QPainter& painter) {
    QWidget* parent = parentWidget();
    if (transparent_ && parent) {
        // The parent's own background and painting where the panel stands (not its other
        // children); the panel itself is not drawn again meanwhile.
        painter.fillRect(buffer_.rect(), parent->palette().color(parent->backgroundRole()));
        // While the parent renders, paintEvent returns at once, so a nested paint of this panel
        // neither draws into nor shows the buffer being filled.
        renderingParent_ = true;
        // The parent's area under the panel's geometry (parent coordinates) lands at the buffer's
        // origin, because rendering starts at the target offset.
        parent->render(&painter, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
        renderingParent_ = false;
    } else {
        painter.fillRect(buffer_.rect(), color_);
    }
}

void TVxPanel::PaintFrameAndCaption(QPainter& painter) {
    const int w = width(), h = height();
    // Highlight on the left and top edges, shadow on the right and bottom; for 185x41 the shadow
    // runs down x=184 and along y=40.
    painter.setPen(highlight_);
    painter.drawLine(0, h - 1, 0, 0);
    painter.drawLine(0, 0, w - 2, 0);
    painter.setPen(shadow_);
    painter.drawLine(w - 1, 0, w - 1, h - 2);
    painter.drawLine(w - 1, h - 1, 0, h - 1);
    if (caption_.isEmpty()) return;
    // The horizontal placement comes from Alignment; vertical centring is always added.
    const int flags = static_cast<int>(alignment_ | Qt::AlignVCenter) | Qt::TextSingleLine;
    if (isEnabled()) {
        painter.setPen(fontColor_.isValid() ? fontColor_ : palette().color(QPalette::WindowText));
        painter.drawText(rect(), flags, caption_);
    } else {
        // Disabled text is embossed: a Light copy one pixel down and right, under a Dark copy.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(rect().translated(1, 1), flags, caption_);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawText(rect(), flags, caption_);
    }
}

void TVxPanel::paintEvent(QPaintEvent*) {
    if (renderingParent_) return;
    SizeBuffer();
    if (!LockUpdate) {
        // The canvas painter lives only inside this block, so it has finished before the buffer is
        // copied to the screen.
        QPainter canvas(&buffer_);
        canvas.setFont(font());
        // An owner's handler that throws must not take the paint with it: the end event and the
        // copy to the screen still happen.
        try {
            PaintBackground(canvas);
            bool proced = true;
            if (OnPaint) OnPaint(this, canvas, proced);
            if (proced) PaintFrameAndCaption(canvas);
        } catch (...) {
        }
        try {
            if (OnEndPaint) OnEndPaint(this, canvas);
        } catch (...) {
        }
    }
    // Runs under LockUpdate too, showing the last buffer; area added by a resize shows Color.
    QPainter screen(this);
    screen.drawImage(0, 0, buffer_);
}

void TVxPanel::SetPictureSize() {
    const QRect r(0, 0, width(), height());
    // Each image is resized on its own: old content stays at the top-left, new area is black, and
    // an image already at the panel's size is left as is.
    for (QImage* image : {&Picture, &TextImage, &BlendImage}) {
        if (image->size() == r.size()) continue;
        QImage sized(r.size(), QImage::Format_BGR888);
        sized.fill(Qt::black);
        if (!image->isNull()) {
            QPainter p(&sized);
            p.drawImage(0, 0, *image);
        }
        *image = sized;
    }
}

void TVxPanel::resizeEvent(QResizeEvent* event) {
    // TextImage and BlendImage are resized only while Picture holds an image.
    if (!Picture.isNull()) {
        SetPictureSize();
        if (OnBkgSizeCahnge) OnBkgSizeCahnge(this, Picture, QRect(0, 0, width(), height()));
    }
    QFrame::resizeEvent(event);
    update();
}

void TVxPanel::changeEvent(QEvent* event) {
    // The caption's colours depend on the enabled state and its font is read at each paint, so
    // both changes need a repaint.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange) update();
    QFrame::changeEvent(event);
}

} // namespace qv
