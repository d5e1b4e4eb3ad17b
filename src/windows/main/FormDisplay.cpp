/*
 * Connects the playback control's signals to the status display, the OSD overlay, the tray
 * controller and the remote panel, all set up in the constructor. Handlers carry almost no values
 * from the signals: they read the current playback state, the settings and the shared player state
 * when they run, so the display follows whatever the control reports last. TStatusDisplay gets
 * every status update together with a fresh Facts snapshot and reaches the caption and OSD back
 * through callbacks set here. Close cuts the layout's link to the OSD and removes the tray icon.
 */
#include "windows/main/FormDisplay.h"

#include <QLabel>
#include <QMainWindow>

#include "controls/VxTrackBar.h"
#include "windows/main/FormLayout.h"
#include "windows/main/OsdOverlay.h"
#include "windows/main/PlaybackControl.h"
#include "windows/main/RemotePanel.h"
#include "windows/main/StatusDisplay.h"
#include "windows/main/TrayController.h"

namespace qv {
namespace {

// Looks up a language text by id and trims leading and trailing whitespace before it goes on the
// OSD; StateChanged passes command codes as the ids.
QString Text(const TSettingsContext& settings, int id) {
    return QString::fromStdString(settings.LangText(id)).trimmed();
}

} // namespace

TFormDisplay::TFormDisplay(QMainWindow& form, const TFormWidgets& widgets, TRemotePanel& remote,
                           TFormLayout& layout, PlaybackControl& playback, TPlayerState& state,
                           TSettingsContext& settings, QMenu& trayMenu)
    : QObject(&form), form_(form), w_(widgets), remote_(remote), layout_(layout), playback_(playback),
      state_(state), settings_(settings) {
    status_ = std::make_unique<TStatusDisplay>(widgets, remote);
    // Forwards through the public member when called, so UpdateCaption may be set after
    // construction or left empty.
    status_->UpdateCaption = [this] {
        if (UpdateCaption) UpdateCaption();
    };
    osd_ = new TOsdOverlay(*widgets.a_pnl_Main, *widgets.VideoSurface, settings_);
    status_->ShowOsdText = [this](const QString& text, int kind) { osd_->ShowText(text, kind); };
    // The layout decides when the OSD may show; Close clears this callback again.
    layout_.OnOsdAllowed = [this](bool allowed) { osd_->SetAllowed(allowed); };

    tray_ = new TTrayController(form, trayMenu);
    // The tray may hide the window only when an engine exists and the MinimizeToTray option is on.
    tray_->MayHide = [this] { return playback_.HasEngine() && state_.MinimizeToTray; };
    tray_->Opened = [this] { return playback_.IsOpened(); };
    tray_->Running = [this] { return playback_.IsPlaying(); };
    // A stopped file stands paused at its start: it blinks as a paused one.
    tray_->Paused = [this] { return playback_.IsOpened() && !playback_.IsPlaying(); };
    tray_->ForceFocus = [this] {
        form_.raise();
        form_.activateWindow();
    };

    const PlaybackControl* p = &playback_;
    connect(p, &PlaybackControl::shownStateChanged, this, [this](int code) { StateChanged(code); });
    // Every time tick refreshes the opened state and duration of the bars before the status parts
    // are redrawn.
    connect(p, &PlaybackControl::timeChanged, this, [this] {
        ShowOpened();
        UpdateStatus(usTime | 0x04);
    });
    connect(p, &PlaybackControl::seekPercentChanged, this,
            [this](int percent) { remote_.ShowSeekPercent(percent, state_.SeekPending); });
    connect(p, &PlaybackControl::seekPreview, this, [this](int percent) {
        // The preview percent travels in the data's second field, and the remote shows it as
        // pending whatever SeekPending holds.
        UpdateStatus(usSeekPreview, {{}, percent});
        remote_.ShowSeekPercent(percent, true);
    });
    connect(p, &PlaybackControl::volumeChanged, this, [this](int) {
        UpdateStatus(usVolume);
        // The signal's value is ignored; the bar shows the volume kept in the settings.
        remote_.ShowVolume(settings_.Values.Volume);
    });
    connect(p, &PlaybackControl::progressMessage, this,
            [this](const QString& text, bool clearLater) { ShowMessage(text, clearLater); });
    connect(p, &PlaybackControl::videoSizeReported, this, [this](int, int width, int height) {
        // The tray controller is called before the layout fits the window to the reported width
        // and height; the first int argument is unused.
        tray_->HideToTray(true);
        layout_.FitToVideo(width, height);
    });
    connect(p, &PlaybackControl::fileOpened, this, [this] { ShowOpened(); });
}

TFormDisplay::~TFormDisplay() = default;

// The engine is queried for position and duration only while a file is open, for the shown slot;
// otherwise both keep their defaults.
TStatusFacts TFormDisplay::Facts() const {
    TStatusFacts f;
    f.HasEngine = playback_.HasEngine();
    f.Opened = playback_.IsOpened();
    if (f.Opened) {
        const IEngine* engine = playback_.Engine();
        f.PositionMs = engine->Position(state_.Slot);
        f.DurationMs = engine->Duration(state_.Slot);
    }
    f.TimeMode = settings_.Values.TimeMode;
    f.Volume = settings_.Values.Volume;
    f.VolumeWord = settings_.LangText(2000);
    return f;
}

void TFormDisplay::UpdateStatus(std::uint8_t parts, const TStatusData& data) {
    status_->UpdateStatus(parts, data, Facts());
}

void TFormDisplay::ShowMessage(const QString& text, bool clearLater) {
    UpdateStatus(usMessage, {text.toStdString(), 0});
    // Without clearLater the message stays until another message replaces it.
    if (clearLater) status_->StartMessageTimer();
}

void TFormDisplay::ShowVolume() {
    const QString text =
        QString::fromStdString(VolumeText(settings_.LangText(2000), settings_.Values.Volume));
    // The same text goes to the status panel and to the volume bar's accessible description.
    status_->ShowVolumePanel(settings_.Values.Volume, text);
    remote_.ShowVolume(settings_.Values.Volume);
    remote_.VolTrack->setAccessibleDescription(text);
}

// The bars and the time scale know whether a file is open and how long it is.
void TFormDisplay::ShowOpened() {
    const bool opened = playback_.IsOpened();
    // With nothing open the remote gets duration 0.
    remote_.SetOpened(opened, opened ? playback_.Engine()->Duration(state_.Slot) : 0);
}

void TFormDisplay::StateChanged(int code) {
    ShowOpened();
    switch (code) {
    // Opened and Running share the playing rhythm and the "Play" word; Stopped leaves the tray
    // animation as it is, and Closed shows no OSD word.
    case scOpened:
    case scRunning:
        tray_->SetAnimation(TTrayAnimator::kPlayingMs);
        osd_->ShowText(Text(settings_, cmPlay), okEvent);
        break;
    case scPaused:
        tray_->SetAnimation(TTrayAnimator::kPausedMs);
        osd_->ShowText(Text(settings_, cmPause), okEvent);
        break;
    case scStopped:
        remote_.StopTitleScroll();
        osd_->ShowText(Text(settings_, cmStop), okEvent);
        break;
    case scClosed:
        remote_.StopTitleScroll();
        tray_->ShowFrame(TTrayAnimator::kClosedFrame);
        break;
    default:
        break;
    }
    // Runs after every code, including those outside the switch, so the seek display matches the
    // state after each change.
    remote_.ShowSeekPercent(state_.SeekPercent, state_.SeekPending);
}

void TFormDisplay::Close() {
    // Clearing the callback first keeps the layout from switching the OSD on again after it is
    // disabled here.
    layout_.OnOsdAllowed = nullptr;
    tray_->Remove();
    osd_->SetAllowed(false);
}

} // namespace qv
