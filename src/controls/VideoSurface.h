// The window the media framework draws a video into. Qt never paints it (the video sink does)
// and it keeps its native window for the widget's whole life, so the sink's window handle stays
// valid through every change of layout, full screen or stay-on-top.
#pragma once

#include <QWidget>

namespace qv {

class TVideoSurface final : public QWidget {
public:
    explicit TVideoSurface(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_DontCreateNativeAncestors);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace qv
