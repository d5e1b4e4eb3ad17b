/*
 * Applies the effect list from StatusEffects to the window: the status bar's labels, the remote
 * panel's time, and the caption and OSD through two optional hooks that are skipped while unset.
 * The volume panel is painted by this object through an event filter, from the volume_ that
 * ShowVolumePanel stores before it asks for a repaint. The message panel is cleared by a
 * single-shot timer that only StartMessageTimer arms; UpdateStatus never starts it.
 */
#include "windows/main/StatusDisplay.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>

#include <algorithm>

#include "controls/XPThemes.h"
#include "windows/main/OsdLayout.h"
#include "windows/main/RemotePanel.h"

namespace qv {

TStatusDisplay::TStatusDisplay(const TFormWidgets& widgets, TRemotePanel& remote)
    : w_(widgets), remote_(remote) {
    // Single shot, so a message is cleared once after kMessageMs and not again every 3 s.
    messageTimer_.setSingleShot(true);
    connect(&messageTimer_, &QTimer::timeout, this, [this] {
        w_.MessagePanel->clear();
        // The accessible name is emptied too, so assistive tools no longer report the cleared
        // message.
        w_.MessagePanel->setAccessibleName(QString());
    });
    // Panel 0 is drawn here: the bar with the text over it.
    w_.VolumePanel->installEventFilter(this);
}

// Effects are applied in list order; for usTime with TimeMode on, the time panel gets the elapsed
// text first, then the display and the OSD get the remaining one.
void TStatusDisplay::UpdateStatus(std::uint8_t parts, const TStatusData& data, const TStatusFacts& facts) {
    for (const TStatusEffect& e : StatusEffects(parts, data, facts)) {
        const QString text = QString::fromStdString(e.Text);
        switch (e.Target) {
        case TStatusTarget::TimePanel:
            w_.TimePanel->setText(text);
            break;
        case TStatusTarget::Display:
            remote_.ShowTime(text);
            break;
        case TStatusTarget::OsdTime:
            if (ShowOsdText) ShowOsdText(text, okTime);
            break;
        case TStatusTarget::Caption:
            if (UpdateCaption) UpdateCaption();
            break;
        case TStatusTarget::Message:
            w_.MessagePanel->setText(text);
            w_.MessagePanel->setAccessibleName(text);
            break;
        case TStatusTarget::VolumePanel:
            // facts.Volume sets the bar's length; the text is the ready-made "volume N%".
            ShowVolumePanel(facts.Volume, text);
            break;
        case TStatusTarget::OsdEvent:
            if (ShowOsdText) ShowOsdText(text, okEvent);
            break;
        }
    }
}

void TStatusDisplay::ShowVolumePanel(int volume, const QString& text) {
    // Stored before update(), because the paint that update() schedules reads volume_.
    volume_ = volume;
    w_.VolumePanel->setText(text);
    w_.VolumePanel->update();
}

void TStatusDisplay::StartMessageTimer(bool unlessRunning) {
    if (unlessRunning && messageTimer_.isActive()) return;
    messageTimer_.start(kMessageMs);
}

bool TStatusDisplay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == w_.VolumePanel && event->type() == QEvent::Paint) {
        PaintVolumePanel();
        // Returning true keeps QLabel from painting as well, so the text is not drawn twice.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TStatusDisplay::PaintVolumePanel() {
    QLabel& panel = *w_.VolumePanel;
    QPainter p(&panel);
    const QRect r = panel.rect();
    // The bar ends at x = volume: 100 % fills the 101-pixel panel, 0 % shows none.
    QRect bar = r;
    // For example, volume 80 on the 101-pixel panel gives an 80-pixel bar; a negative volume gives
    // none and a larger one stops at the panel's width.
    bar.setWidth(std::clamp(volume_, 0, r.width()));
    // Themed only when the background and any non-empty bar are both drawn by the theme; if the
    // background fails, the bar is not tried, and the fallback below paints both.
    const bool themed = DrawThemeElement(p, &panel, TThemeClass::Toolbar, 1, 6, r) &&
                        (bar.isEmpty() || DrawThemeElement(p, &panel, TThemeClass::Toolbar, 1, 2, bar));
    if (!themed) {
        p.fillRect(r, panel.palette().color(QPalette::Button));
        if (!bar.isEmpty()) p.fillRect(bar, QColor(192, 192, 192)); // clSilver
    }
    p.setPen(panel.palette().color(QPalette::WindowText));
    // "volume 100%" in the desktop's font may be wider than the panel: a smaller size first, the
    // ellipsis only when that is not enough.
    QFont font = panel.font();
    // Steps of 0.5 pt, down to 6.5 pt at the least: a 9 pt text that is too wide tries 8.5, then
    // 8, and so on. A font sized in pixels reports -1 here, so it is never shrunk.
    while (QFontMetrics(font).horizontalAdvance(panel.text()) > r.width() - 2 && font.pointSizeF() > 6.5)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    p.setFont(font);
    // Elided to the full width, after shrinking to width - 2, so only text that is still too wide
    // at the smallest size loses its end.
    const QString text = p.fontMetrics().elidedText(panel.text(), Qt::ElideRight, r.width());
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
}

} // namespace qv
