// PlaybackControl: how the main window plays. It drives the engine's two slots (a file that
// follows a playing one opens in the other slot while the old one fades out), applies the
// master volume and the per-stream volumes and mutes, moves the position by the seek keys and
// the slider, and answers the engine's events: the shown slot's state, the tick, the end of a
// file (the next playlist entry, or the end-of-list action), the opening steps and the video
// size. QtCore only; no widget is touched here.
//
// The engine's events become Qt signals here and nowhere else. The widget layer listens:
//  - shownStateChanged(code) after the state of the shown slot changed; TPlayerState::Buttons,
//    MediaKind and SeekPercent are already updated. The shell then shows the OSD word (301 on
//    scOpened/scRunning, 302 on scPaused, 303 on scStopped), sets the tray rhythm (300 ms
//    running, 1000 ms paused, frame 6 on scClosed), paints the video area black for a video
//    (its own colour otherwise), and stops the title scroll and clears the information line on
//    scStopped and scClosed;
//  - buttonsChanged(): repaint the transport and mute buttons from TPlayerState::Buttons;
//  - timeChanged(): the time displays; seekPercentChanged(p): the position slider;
//    seekPreview(p): the time at p percent while the slider or a seek key moves;
//  - volumeChanged(v): the volume displays and slider;
//  - progressMessage(text, clearLater): a step of opening a file for the status bar, cleared
//    3 s later when clearLater is set;
//  - videoSizeReported(slot, w, h): restore from the tray, lay out again, fit the window;
//  - openStarted(): a file is about to open: clear the information line, and the tag pane
//    forgets its file until tagFileChanged names one;
//  - fileOpened(name): a file became the shown file (caption, information pane), or the shown
//    file was opened again after its tags were rewritten;
//  - tagFileChanged(name): the file the tag pane works on (the shown file: after a failed open
//    it stays the one shown before);
//  - streamsChanged(): rebuild the filter menu and the audio stream menu from TPlayerState;
//  - seeked(): the shown file's position was moved (a seek to a percentage or to a time), for
//    the watchers that report a jump of the position (MPRIS);
//  - closeRequested(): the end-of-list action closes the window. It is always delivered from
//    the event loop, never from inside an engine event.
//
// Re-entrancy: while PlayFile runs (Opening()), the end of another file only closes its slot;
// it never starts a nested open. Once TPlayerState::Closing is set every event is ignored.
//
// Fades after an open. The engine's fades are synchronous (some 300 ms each), and a file handed
// over by another process is opened inside that process's request, whose sender waits for the
// reply. So PlayFile only opens: it answers whether the file opened, and the fade-in of the new
// file and the fade-out of the old one run right after, from the event loop, one step per queued
// call (FadesPending()). Each step belongs to the open that scheduled it (a generation count): a
// later transport command first settles what is still pending (the new file starts at once, the
// old one closes at once, or for a pause or a stop the new one is left standing) and the steps
// left over do nothing.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <string>

#include "config/SettingsContext.h"
#include "playlist/VXPlayList.h"
#include "windows/main/IEngine.h"
#include "windows/main/ILayout.h"
#include "windows/main/IPlayback.h"
#include "windows/main/IPlayerDialogs.h"
#include "windows/main/IPlaylistPane.h"
#include "windows/main/PlayerState.h"
#include "windows/main/SeekKeyTracker.h"
#include "windows/main/TagEditorLogic.h"

namespace qv {

class PlaybackControl final : public QObject, public IPlayback, public IEngineEvents, public ITagPlayback {
    Q_OBJECT
public:
    // The seek timer's period (the window's timer 20).
    static constexpr int kSeekTickMs = 200;

    // settings: the window's settings (the volume, the fades, the aspect mode, the texts).
    PlaybackControl(TPlayerState& state, TVXList& list, TSettingsContext& settings,
                    QObject* parent = nullptr);
    ~PlaybackControl() override;

    // The engine (null while the window is being built); its events are routed here.
    void SetEngine(IEngine* engine);
    IEngine* Engine() const { return engine_; }
    void SetLayout(ILayout* layout) { layout_ = layout; }
    void SetPlaylistPane(IPlaylistPane* pane) { pane_ = pane; }
    void SetDialogs(IPlayerDialogs* dialogs) { dialogs_ = dialogs; }

    // IPlayback
    bool HasEngine() const override { return engine_ != nullptr; }
    bool IsOpened() const override;
    bool IsPlaying() const override;
    std::int32_t Position() const override;
    bool PlayFile(const std::string& name) override;
    bool PlayListItem(int index) override;
    bool PlayFirstPlayable() override;
    void PlayOrResume() override;
    void Pause() override;
    void Stop() override;
    void PlayNeighbour(bool next) override;
    bool ChangeVolume(std::int64_t delta) override;
    void SeekKey(int delta) override;
    bool ToggleMute(int n) override;
    void SetAspectMode(int mode) override;
    void SeekToPercent(int percent) override;
    // Moves the shown file to ms (held within the file), with the seek fade as SeekToPercent.
    void SeekToTime(std::int64_t ms);

    // Starts the shown slot with the fade-in that fits its streams (a file without counted
    // streams is started without one).
    void StartFadeIn();
    // Pushes the master volume and the stream states to the slot; Volume := volume.
    void ApplyVolume(int slot, int volume);
    // A file the engine opened in the shown slot becomes the current file: its stream key,
    // filters and stream states. The start-up calls it after opening its first file itself.
    void RememberFile(const std::string& name);
    // Reloads the filter list and the stream states of the shown slot.
    void BuildStreamMenus();
    // An item of the audio stream menu: toggles stream n's mute when the shown slot is open.
    void ToggleStreamMute(int n);
    // An item of the filter menu: the element's properties.
    void ShowFilterProperties(const std::string& caption);

    // The volume slider moved to volume.
    void SetVolumeFromSlider(int volume);
    // The position slider is dragged to percent (only while the shown slot is open).
    void PreviewSeek(int percent);
    // Seeks to the slider's percentage when a move is pending.
    void CommitSeek();
    // A real release of a seek key, and the loss of the window's focus (which counts as one).
    void SeekKeyReleased();
    void FocusLost();

    // ITagPlayback: the shown file closed for a rewrite of its tags and opened again afterwards
    // in its slot, at its position, running only when it ran (fileOpened follows the reopen).
    std::optional<TResumePoint> ReleaseFile(const std::string& fileName) override;
    bool ResumeFile(const std::string& fileName, const TResumePoint& at) override;

    // The playlist's duration request for a MIDI file whose readers tell no length: the length
    // of the shown slot when it plays exactly that file (seconds is left alone otherwise).
    void AnswerDuration(const std::string& fileName, double& seconds) const;

    // The engine settings of the state (devices, aspect mode for new slots).
    void ApplyEngineSettings();
    // The window closes: the seek timer stops and the engine's events no longer arrive.
    void Shutdown();

    bool Opening() const { return opening_ > 0; }
    // The fades of the last open have not all run yet.
    bool FadesPending() const { return fade_.Pending; }
    const TSeekKeyTracker& SeekKeys() const { return seekKeys_; }

    // IEngineEvents
    void EngineStateChanged(int slot, bool active, int code) override;
    void EngineComplete(bool& closeSlot, int slot) override;
    void EngineTick(int slot) override;
    void EngineProgress(int slot, const std::string& fileName, bool ok, int code, int step,
                        double elapsedMs) override;
    void EngineVideoRect(TVideoRect& rect) override;
    void EngineVideoSize(int slot, const std::string& fileName, int width, int height) override;

signals:
    void shownStateChanged(int code);
    void buttonsChanged();
    void timeChanged();
    void seekPercentChanged(int percent);
    void seekPreview(int percent);
    void volumeChanged(int volume);
    void progressMessage(const QString& text, bool clearLater);
    void videoSizeReported(int slot, int width, int height);
    void openStarted();
    void fileOpened(const QString& name);
    void tagFileChanged(const QString& name);
    void streamsChanged();
    void seeked();
    void closeRequested();

private:
    bool OpenInOtherSlot(const std::string& name, int oldSlot, int newSlot);
    bool OpenInShownSlot(const std::string& name);
    void RunEndOfListAction();
    // The fades after an open: the new slot fades in, then oldSlot (-1: none) fades out and closes.
    void ScheduleFades(int newSlot, int oldSlot);
    void QueueFadeStep(bool fadeIn);
    void RunFadeStep(unsigned generation, bool fadeIn);
    // What an earlier open left pending is done at once; startNew: the new file starts playing
    // (without a fade), else it stays as it stands.
    void SettleFades(bool startNew);
    void SeekTimerTick();
    int SelectedLine() const;
    void SelectLine(int index);

    bool HasFade(std::uint8_t flag) const;

    TPlayerState& state_;
    TVXList& list_;
    TSettingsContext& settings_;
    IEngine* engine_ = nullptr;
    ILayout* layout_ = nullptr;
    IPlaylistPane* pane_ = nullptr;
    IPlayerDialogs* dialogs_ = nullptr;
    int opening_ = 0;
    struct TPendingFades {
        bool Pending = false;
        unsigned Generation = 0;
        int NewSlot = 0;
        int OldSlot = -1;
    } fade_;
    TSeekKeyTracker seekKeys_;
    QTimer seekTimer_;
};

} // namespace qv
