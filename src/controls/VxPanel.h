// TVxPanel: a double-buffered panel with a one-pixel 3D frame, a caption and paint events; the
// time display and the on-screen-display previews are such panels. Everything is drawn into a
// 24-bit buffer first (BGR bytes, rows padded to 4 bytes as in a device-independent bitmap), so
// that the owners' byte blends over Picture, TextImage and BlendImage give the same bytes as
// they always did.
#pragma once

#include <QFrame>
#include <QImage>

#include <functional>

namespace qv {

class TVxPanel : public QFrame {
public:
    explicit TVxPanel(QWidget* parent = nullptr);

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    QColor Color() const { return color_; }
    void SetColor(const QColor& color);
    QColor ColorHighLight() const { return highlight_; }
    void SetColorHighLight(const QColor& color);
    QColor ColorShadow() const { return shadow_; }
    void SetColorShadow(const QColor& color);
    // The caption's colour; invalid (the default) is the palette's text colour.
    QColor FontColor() const { return fontColor_; }
    void SetFontColor(const QColor& color);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter (the default); always centred vertically.
    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment alignment);

    // While set, a repaint shows the last picture drawn and nothing new is drawn.
    bool LockUpdate = false;

    // The owner's pictures: kept at the panel's size while Picture holds an image.
    QImage Picture, TextImage, BlendImage;
    // Gives Picture (and the other two) the panel's size; the owner draws the background next.
    void SetPictureSize();

    // The off-screen picture of the last paint.
    const QImage& Buffer() const { return buffer_; }

    // Before the default drawing, on the buffer; proced := false skips the frame and caption.
    std::function<void(TVxPanel* sender, QPainter& canvas, bool& proced)> OnPaint;
    // After all drawing, before the buffer is shown.
    std::function<void(TVxPanel* sender, QPainter& canvas)> OnEndPaint;
    // The panel was resized while Picture holds an image (rect: 0, 0, width, height).
    std::function<void(TVxPanel* sender, QImage& picture, const QRect& rect)> OnBkgSizeCahnge;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SizeBuffer();
    void PaintBackground(QPainter& painter);
    void PaintFrameAndCaption(QPainter& painter);

    bool transparent_ = false;
    bool renderingParent_ = false;
    QColor color_, highlight_, shadow_, fontColor_;
    QString caption_;
    Qt::Alignment alignment_ = Qt::AlignHCenter;
    QImage buffer_;
};

// A panel that tells its owner when it has painted (nothing sets it now; it paints as the plain
// panel).
class TExtPanel : public QFrame {
public:
    using QFrame::QFrame;
    std::function<void(TExtPanel* sender)> OnAfterPaint;

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        if (OnAfterPaint) OnAfterPaint(this);
    }
};

} // namespace qv
