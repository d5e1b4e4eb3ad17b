// The on-screen display over the video: the time (kind 0) in the bottom-left corner and an event
// text (kind 1: "Play", "Pause", "Stop", the volume) at the top centre, erased 2 s later or when
// the next event text comes. Kind 2 is never drawn here.
//
// Each text is a native window of its own over the video, shaped (X Shape) to the glyphs and
// their outline, so the picture shows between the letters without a compositor and whatever
// sink draws the video; erasing a text hides its window. The styles are read from the settings
// file (OSD_0, OSD_1) at every draw, so a change in the settings dialog shows at once.
//
// A text is drawn only while the OSD may draw (SetAllowed: over a video, always or in full screen
// by OSD_MODE) and the video area is on screen.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

#include "config/SettingsContext.h"
#include "config/TextStyles.h"
#include "windows/main/OsdLayout.h"

class QWidget;

namespace qv {

class TOsdText;

class TOsdOverlay final : public QObject {
public:
    // area: the widget the texts are children of (a_pnl_Main); video: the video area inside it;
    // settings: where the styles are read.
    TOsdOverlay(QWidget& area, QWidget& video, const TSettingsContext& settings);

    void SetAllowed(bool on);
    bool Allowed() const { return allowed_; }
    // ShowOsdText(text, kind).
    void ShowText(const QString& text, int kind);
    // Both texts go.
    void Erase();

    // What is shown now, in the video area's coordinates (empty when nothing).
    QRect TimeRect() const;
    QRect EventRect() const;
    bool EventShown() const;
    QWidget* TimeWidget() const;
    QWidget* EventWidget() const;

private:
    void Draw(TOsdText& target, const QString& text, int kind);

    QWidget& area_;
    QWidget& video_;
    const TSettingsContext& settings_;
    TOsdText* time_ = nullptr;
    TOsdText* event_ = nullptr;
    QTimer eventTimer_;
    bool allowed_ = false;
    TFontDesc fonts_[2];
    TOSDPaintStyle styles_[2];
};

} // namespace qv
