// TVxTrackBar: the position, volume and stream-volume sliders. Beyond the platform's slider it
// can turn the wheel's direction round, let its owner veto a wheel step or the start of a drag,
// report the end of a drag, and report a change only once the wheel has rested for
// WhellDelayInterval milliseconds (so that the player seeks once, not at every notch).
#pragma once

#include <QSlider>
#include <QTimer>

#include <functional>

namespace qv {

class TVxTrackBar : public QSlider {
public:
    explicit TVxTrackBar(QWidget* parent = nullptr);

    bool WhellRevers = false;
    bool WhelDelay = false;
    int WhellDelayInterval = 100;
    bool Tracking() const { return tracking_; }

    std::function<void(TVxTrackBar* sender, bool& continueTrack)> OnStartTrack;
    std::function<void(TVxTrackBar* sender, bool& continueTrack)> OnEndTrack;
    std::function<void(TVxTrackBar* sender)> OnEndWhellDelay;
    std::function<void(TVxTrackBar* sender, Qt::KeyboardModifiers shift, int x, int y)> OnMouseMove;
    // May clear inherited to drop the wheel step.
    std::function<void(TVxTrackBar* sender, QWheelEvent& event, bool& inherited)> WhellEvent;
    // The track bar's change notification: every change of the position, the end of a drag and
    // the wheel's rest.
    std::function<void(TVxTrackBar* sender)> OnChange;
    // When set, a press and a drag with the left button set the value under the pointer through
    // it (x in the bar's coordinates), for an owner that draws the bar itself: the platform's
    // groove and its page steps are not used then.
    std::function<int(int x)> ValueAtX;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Change();

    bool tracking_ = false;
    QTimer wheelTimer_;
};

} // namespace qv
