// TOrtButton: a push button that can show a picture for each of its states (normal, mouse over,
// pressed, disabled), an image of an image list centred on it and its caption. With
// StandardLook (the default) it paints as the platform's button with the image and caption on
// it; the main window switches StandardLook off where a skin or the themed tool-bar look gives
// the state pictures.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QPushButton>

#include <functional>
#include <vector>

namespace qv {

// Images of one size, drawn by index; the disabled rendering is the style's grey one.
class TImageList {
public:
    TImageList(int width = 16, int height = 16) : width_(width), height_(height) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return static_cast<int>(images_.size()); }
    // Adds a picture (scaled to the list's size when it differs) and returns its index.
    int Add(const QPixmap& pixmap);
    const QPixmap& Image(int index) const { return images_[static_cast<std::size_t>(index)]; }
    void Draw(QPainter& painter, int x, int y, int index, bool enabled, const QWidget* widget) const;

private:
    int width_, height_;
    std::vector<QPixmap> images_;
};

enum TButtonState { bsNormal = 0, bsMouse = 1, bsDown = 2, bsDisabled = 3 };

class TOrtButton : public QPushButton {
public:
    explicit TOrtButton(QWidget* parent = nullptr);

    // The state pictures; empty ones leave the platform's button painting that state.
    QImage ImgeUp, ImgeMouse, ImgeDown, ImgeDisable;

    const TImageList* ImageList() const { return imageList_; }
    void SetImageList(const TImageList* list);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    int ImageIndexDisable() const { return imageIndexDisable_; }
    void SetImageIndexDisable(int index);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    bool StandardLook() const { return standardLook_; }
    void SetStandardLook(bool on);
    TButtonState State() const { return state_; }

    // A state imposed by the owner (the mute button's pressed look) until ClearForcedState.
    void SetForcedState(TButtonState state);
    void ClearForcedState();
    // Empties the four state pictures; SizeImages gives them the button's size (their content is
    // then the owner's to paint).
    void ClearImages();
    void SizeImages();

    // After every paint, and before it in place of the background erase, on the button's
    // painter.
    std::function<void(TOrtButton* sender, QPainter& painter)> OnPaint;
    std::function<void(TOrtButton* sender, QPainter& painter)> OnEraseBkg;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyState(TButtonState s);
    const QImage& StatePicture(TButtonState s) const;
    void PaintPlain(QPainter& painter);

    const TImageList* imageList_ = nullptr;
    int imageIndex_ = -1;
    int imageIndexDisable_ = -1;
    QString caption_;
    bool standardLook_ = true;
    TButtonState state_ = bsNormal;
    bool forced_ = false;
    TButtonState forcedState_ = bsNormal;
};

} // namespace qv
