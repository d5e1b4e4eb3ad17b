// The status bar a_ststus and UpdateStatus: the volume panel (a bar as long as the volume, 101
// pixels for 100 %, with its text), the elapsed time, and the message panel, whose messages stay
// until the next one unless the message timer clears them 3 s later.
//
// UpdateStatus applies the effects of StatusTexts.h in their order: the status bar's panels and
// the position display here, the caption and the OSD through the hooks.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>

#include "windows/main/FormWidgets.h"
#include "windows/main/StatusTexts.h"

namespace qv {

class TRemotePanel;

class TStatusDisplay final : public QObject {
public:
    static constexpr int kMessageMs = 3000;

    TStatusDisplay(const TFormWidgets& widgets, TRemotePanel& remote);

    void UpdateStatus(std::uint8_t parts, const TStatusData& data, const TStatusFacts& facts);
    // The message timer: the message panel is cleared kMessageMs later. unlessRunning: a timer
    // that runs already is left as it is.
    void StartMessageTimer(bool unlessRunning = false);
    bool MessageTimerRunning() const { return messageTimer_.isActive(); }
    // The volume panel alone (the window's creation shows the volume before there is an engine).
    void ShowVolumePanel(int volume, const QString& text);

    std::function<void()> UpdateCaption;
    std::function<void(const QString& text, int kind)> ShowOsdText;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PaintVolumePanel();

    const TFormWidgets& w_;
    TRemotePanel& remote_;
    QTimer messageTimer_;
    int volume_ = 0;
};

} // namespace qv
