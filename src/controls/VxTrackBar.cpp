/*
 * Wraps QSlider and routes its notifications through std::function members. Every valueChanged
 * calls OnChange. A wheel step is optionally reversed, offered to WhellEvent, and restarts a
 * single-shot timer whose end calls OnEndWhellDelay and OnChange once more. Left-button presses
 * and releases bracket a drag with OnStartTrack and OnEndTrack, and ValueAtX, when set, replaces
 * the slider's own positioning of the value.
 */
#include "controls/VxTrackBar.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace qv {

TVxTrackBar::TVxTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setMouseTracking(true); // mouse moves are reported without a button too
    wheelTimer_.setSingleShot(true);
    QObject::connect(&wheelTimer_, &QTimer::timeout, [this] {
        if (OnEndWhellDelay) OnEndWhellDelay(this);
        Change();
    });
    QObject::connect(this, &QSlider::valueChanged, [this] { Change(); });
}

void TVxTrackBar::Change() {
    if (OnChange) OnChange(this);
}

void TVxTrackBar::wheelEvent(QWheelEvent* event) {
    // Both deltas are negated, so the step is reversed whichever delta the base slider reads.
    QWheelEvent turned(event->position(), event->globalPosition(),
                       WhellRevers ? -event->pixelDelta() : event->pixelDelta(),
                       WhellRevers ? -event->angleDelta() : event->angleDelta(), event->buttons(),
                       event->modifiers(), event->phase(), event->inverted(), event->source());
    bool inherited = true;
    if (WhellEvent) WhellEvent(this, turned, inherited);
    if (!inherited) {
        event->accept();
        return;
    }
    // start restarts a running timer: with notches 50 ms apart and an interval of 100, the timeout
    // comes once, 100 ms after the last notch.
    if (WhelDelay) wheelTimer_.start(WhellDelayInterval);
    QSlider::wheelEvent(&turned);
    event->setAccepted(turned.isAccepted());
}

void TVxTrackBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QSlider::mousePressEvent(event);
        return;
    }
    // Set before OnStartTrack, so Tracking() already reads true inside the handler, also when it
    // vetoes.
    tracking_ = true;
    bool continueTrack = true;
    if (OnStartTrack) OnStartTrack(this, continueTrack);
    if (continueTrack && ValueAtX) {
        setSliderDown(true);
        setValue(ValueAtX(event->x()));
        event->accept();
    } else if (continueTrack) {
        QSlider::mousePressEvent(event);
    } else {
        // A veto accepts the press, so the slider neither moves nor starts a drag.
        event->accept();
    }
}

void TVxTrackBar::mouseReleaseEvent(QMouseEvent* event) {
    if (ValueAtX && event->button() == Qt::LeftButton)
        setSliderDown(false);
    else
        QSlider::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    bool continueTrack = true;
    if (OnEndTrack) OnEndTrack(this, continueTrack);
    tracking_ = false;
    // Each left release ends with OnChange, even when the value did not change.
    Change();
}

void TVxTrackBar::mouseMoveEvent(QMouseEvent* event) {
    if (ValueAtX) {
        // The value follows the pointer only during a drag this class started: slider down and
        // left button held.
        if (tracking_ && isSliderDown() && (event->buttons() & Qt::LeftButton)) setValue(ValueAtX(event->x()));
    } else {
        QSlider::mouseMoveEvent(event);
    }
    // With mouse tracking on, this also reports hover moves made without a button.
    if (OnMouseMove) OnMouseMove(this, event->modifiers(), event->x(), event->y());
}

} // namespace qv
