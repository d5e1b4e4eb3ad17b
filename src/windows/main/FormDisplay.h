// What the main window shows of its playback, beside its panels: the status bar and UpdateStatus,
// the time display and the bars of the remote panel, the scrolling title, the OSD over the video
// and the tray icon. It follows the playback control's signals:
//  - the time (every tick), the seek preview of the bar and the seek keys, the volume, the
//    opening steps (messages, cleared 3 s later at the last step or on a failure);
//  - the shown slot's states: the OSD word ("Play", "Pause", "Stop"), the tray's rhythm (frame 6
//    once closed), the end of the title's scroll when the file stops or closes;
//  - a video's size: the window comes back from the tray and takes the video's size (VIDEOSIZE).
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include "config/SettingsContext.h"
#include "windows/main/FormWidgets.h"
#include "windows/main/PlayerState.h"
#include "windows/main/StatusTexts.h"

class QMainWindow;
class QMenu;

namespace qv {

class PlaybackControl;
class TFormLayout;
class TOsdOverlay;
class TRemotePanel;
class TStatusDisplay;
class TTrayController;

class TFormDisplay final : public QObject {
public:
    TFormDisplay(QMainWindow& form, const TFormWidgets& widgets, TRemotePanel& remote, TFormLayout& layout,
                 PlaybackControl& playback, TPlayerState& state, TSettingsContext& settings, QMenu& trayMenu);
    ~TFormDisplay() override;

    // UpdateStatus(Parts, Data) with what the window knows now.
    void UpdateStatus(std::uint8_t parts, const TStatusData& data = {});
    // A message on the status bar; clearLater: gone 3 s later.
    void ShowMessage(const QString& text, bool clearLater);
    // The volume on the status bar and the bar (no OSD: also before there is an engine).
    void ShowVolume();
    // The window closes: no tray icon and no OSD are left.
    void Close();

    TStatusDisplay& Status() { return *status_; }
    TOsdOverlay& Osd() { return *osd_; }
    TTrayController& Tray() { return *tray_; }

    // The caption part of UpdateStatus.
    std::function<void()> UpdateCaption;

private:
    TStatusFacts Facts() const;
    void StateChanged(int code);
    void ShowOpened();

    QMainWindow& form_;
    const TFormWidgets& w_;
    TRemotePanel& remote_;
    TFormLayout& layout_;
    PlaybackControl& playback_;
    TPlayerState& state_;
    TSettingsContext& settings_;
    std::unique_ptr<TStatusDisplay> status_;
    TOsdOverlay* osd_ = nullptr;
    TTrayController* tray_ = nullptr;
};

} // namespace qv
