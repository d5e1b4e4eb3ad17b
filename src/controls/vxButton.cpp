/*
 * TImageList holds pixmaps of one size. TOrtButton paints, in order, the owner's OnEraseBkg,
 * either its state picture or the platform's button, a centred image from the list, its elided
 * caption and the owner's OnPaint. The current state is tracked by ApplyState from mouse and
 * enable events, or pinned by SetForcedState. The button keeps only a pointer to the image list it
 * shows.
 */
#include "controls/vxButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace qv {

int TImageList::Add(const QPixmap& pixmap) {
    // A pixmap of another size is stretched to the list's size, ignoring its aspect ratio.
    images_.push_back(pixmap.size() == QSize(width_, height_)
                          ? pixmap
                          : pixmap.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return Count() - 1;
}

void TImageList::Draw(QPainter& painter, int x, int y, int index, bool enabled, const QWidget* widget) const {
    // An out-of-range index draws nothing.
    if (index < 0 || index >= Count()) return;
    const QPixmap& image = Image(index);
    if (enabled) {
        painter.drawPixmap(x, y, image);
        return;
    }
    QStyleOption option;
    if (widget) option.initFrom(widget);
    const QStyle* style = widget ? widget->style() : nullptr;
    // Without a widget there is no style, so the disabled request draws the image unchanged.
    painter.drawPixmap(x, y, style ? style->generatedIconPixmap(QIcon::Disabled, image, &option) : image);
}

TOrtButton::TOrtButton(QWidget* parent) : QPushButton(parent) {
    // Tracking delivers moves without a pressed button, which is how the mouse-over state gets
    // set.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

void TOrtButton::SetImageList(const TImageList* list) {
    imageList_ = list;
    update();
}

void TOrtButton::SetImageIndex(int index) {
    // The same index asks for no repaint.
    if (index == imageIndex_) return;
    imageIndex_ = index;
    update();
}

void TOrtButton::SetImageIndexDisable(int index) {
    imageIndexDisable_ = index;
    update();
}

void TOrtButton::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TOrtButton::SetStandardLook(bool on) {
    standardLook_ = on;
    update();
}

void TOrtButton::ApplyState(TButtonState s) {
    const TButtonState old = state_;
    // While forced, every event leaves the forced state in place; otherwise a disabled button
    // stays bsDisabled whatever the mouse does.
    if (forced_)
        state_ = forcedState_;
    else
        state_ = isEnabled() ? s : bsDisabled;
    // A changed state needs a repaint only when the state pictures are in use.
    if (!standardLook_ && state_ != old) update();
}

void TOrtButton::SetForcedState(TButtonState state) {
    forced_ = true;
    forcedState_ = state;
    // ApplyState ignores the argument while forced_ is set and takes forcedState_ instead.
    ApplyState(state);
}

void TOrtButton::ClearForcedState() {
    forced_ = false;
    // state_ keeps the forced value until the next mouse or enable event recomputes it.
    update();
}

void TOrtButton::ClearImages() {
    ImgeUp = ImgeMouse = ImgeDown = ImgeDisable = QImage();
}

void TOrtButton::SizeImages() {
    for (QImage* image : {&ImgeUp, &ImgeMouse, &ImgeDown, &ImgeDisable})
        if (image->size() != size()) {
            // A resized picture is a new image in the Button colour and keeps nothing of its
            // earlier content; a picture of the right size is left untouched.
            QImage sized(size(), QImage::Format_BGR888);
            sized.fill(palette().color(QPalette::Button));
            *image = sized;
        }
}

const QImage& TOrtButton::StatePicture(TButtonState s) const {
    switch (s) {
    case bsMouse:
        return ImgeMouse;
    case bsDown:
        return ImgeDown;
    case bsDisabled:
        return ImgeDisable;
    // bsNormal and any other value map to the up picture.
    default:
        return ImgeUp;
    }
}

// The platform's button without its own text (the caption is drawn with the image).
void TOrtButton::PaintPlain(QPainter& painter) {
    QStyleOptionButton option;
    initStyleOption(&option);
    // Text and icon are cleared so the style draws only the button's face and frame in its current
    // state.
    option.text.clear();
    option.icon = QIcon();
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
}

void TOrtButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (OnEraseBkg) OnEraseBkg(this, painter);
    // Recomputed from isEnabled, so a disabled button paints as disabled even while forced into
    // another state.
    const TButtonState s = isEnabled() ? state_ : bsDisabled;
    const QImage& picture = StatePicture(s);
    // An empty state picture falls back to the platform's button for that state only.
    if (standardLook_ || picture.isNull())
        PaintPlain(painter);
    else
        painter.drawImage(rect(), picture);

    if (imageList_ && imageIndex_ >= 0 && imageIndex_ < imageList_->Count()) {
        // Centred: a 16x16 list on a 24x22 button draws at (4, 3).
        const int x = (width() - imageList_->Width()) / 2;
        const int y = (height() - imageList_->Height()) / 2;
        if (s == bsDisabled) {
            // The disabled image is used when its index is in range, else the normal one; the
            // style greys either.
            const bool own = imageIndexDisable_ >= 0 && imageIndexDisable_ < imageList_->Count();
            imageList_->Draw(painter, x, y, own ? imageIndexDisable_ : imageIndex_, false, this);
        } else {
            imageList_->Draw(painter, x, y, imageIndex_, true, this);
        }
    }
    if (!caption_.isEmpty()) {
        painter.setPen(
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        // A longer caption is cut with an ellipsis to the button's width.
        const QString text = fontMetrics().elidedText(caption_, Qt::ElideRight, width());
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    if (OnPaint) OnPaint(this, painter);
}

void TOrtButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) ApplyState(bsDown);
    QPushButton::mousePressEvent(event);
}

void TOrtButton::mouseReleaseEvent(QMouseEvent* event) {
    // After a release the pointer is still over the button, so the state returns to bsMouse.
    if (event->button() == Qt::LeftButton) ApplyState(bsMouse);
    QPushButton::mouseReleaseEvent(event);
}

void TOrtButton::mouseMoveEvent(QMouseEvent* event) {
    // Any move, with or without a button held, sets bsMouse.
    ApplyState(bsMouse);
    QPushButton::mouseMoveEvent(event);
}

void TOrtButton::leaveEvent(QEvent* event) {
    ApplyState(bsNormal);
    QPushButton::leaveEvent(event);
}

void TOrtButton::changeEvent(QEvent* event) {
    // ApplyState turns a disabled button to bsDisabled by itself; re-enabling gives bsNormal.
    if (event->type() == QEvent::EnabledChange) ApplyState(isEnabled() ? bsNormal : bsDisabled);
    QPushButton::changeEvent(event);
}

} // namespace qv
