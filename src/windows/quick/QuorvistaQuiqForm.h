// TAShowQuiqForm: the player embedded in the file manager's quick-view panel. It shows the video,
// a play/pause button, the position display, a position bar and a volume bar, plays exactly one
// file with the quick-view engine, and gives every key it does not use back to the file manager.
// It has no menu, no playlist and no interface texts.
//
// Its life inside a host that owns the panel:
//  - the engine starts after the window has been painted once (from a zero-delay timer, never
//    inside the paint), and opens the file at once;
//  - the video is drawn by the media framework into a native child window (VideoSurface); Qt
//    never paints there;
//  - StopVideo() takes the pipeline down synchronously and runs the closing steps (volume saved,
//    the host told through OnStopped) once, whichever comes first: the host's close, the native
//    surface about to be destroyed (the host's window going away before the host closes the
//    quick view: a sink still drawing then would draw into a dead window), or the destructor
//    (the host deleting the panel with the quick view in it). It may be called again at any time.
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "config/SettingsContext.h"
#include "controls/vxButton.h"
#include "core/MediaExtensions.h"
#include "windows/quick/HostKeys.h"

namespace qv {

class TMediaEngineFast;
class TVxPanel;
class TVxTrackBar;
class TFocusMemory;
struct TVideoRect;

class TAShowQuiqForm : public QWidget {
public:
    // A child of parentWin filling it. The settings context outlives the window.
    TAShowQuiqForm(QWidget* parentWin, const std::string& fileName, TSettingsContext& settings);
    ~TAShowQuiqForm() override;

    // The quick view's commands (the codes of the command table it knows): 10 close, 110 nothing,
    // 301 play, 302 pause, 303 stop, 350 play or pause, 351/401 and 402 volume up and down, 400
    // volume by param, 403 and 404 one percent on and back, 410 aspect mode. False for a code it
    // does not know, a parameter out of range, or a command that needs the engine before it runs.
    bool QuickCommand(int code, int param);

    // Takes the engine down now (idempotent); see above.
    void StopVideo();
    bool Stopped() const { return stopped_; }

    TMediaEngineFast* Engine() const { return engine_.get(); }
    const std::string& FileName() const { return fileName_; }
    TMediaKind Kind() const { return kind_; }
    std::int64_t Duration() const { return duration_; }
    bool EngineStarted() const { return engineStarted_; }
    int PlayTag() const { return playTag_; }

    // The components, by the names the player gives them (also their objectNames).
    QWidget* a_pnlDisplay = nullptr;
    QWidget* VideoSurface = nullptr; // native child of a_pnlDisplay that the sink draws into
    TVxPanel* a_pnl_Remote = nullptr;
    TVxTrackBar* PosTrack = nullptr;
    TVxPanel* DisplayPanel = nullptr;
    TVxTrackBar* VolTrack = nullptr;
    TOrtButton* bt_PlayPause = nullptr;

    // Hooks of the host (the plug-in). Each is called on the UI thread with nothing of the quick
    // view's own work left to do after it returns.
    // The engine exists and the file is about to open: the host publishes the quick view.
    std::function<void(TAShowQuiqForm&)> OnEngineReady;
    // The engine is down for good (StopVideo): the host forgets it as a player.
    std::function<void(TAShowQuiqForm&)> OnStopped;
    // Command 10. Without a handler the quick view stops and deletes itself later.
    std::function<void(TAShowQuiqForm&)> OnCloseRequest;
    // A key the quick view does not use. Without a handler it goes to the file manager: its
    // quick-view keys to the panel's viewer widget, the others to where the focus was before.
    std::function<void(TAShowQuiqForm&, const THostKey&)> OnHostKey;
    // The end of the file with ENGINE/QUIG_AUTOCLOSE on: the host may end the quick view.
    std::function<void(TAShowQuiqForm&)> OnPlayEnd;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void BuildComponents();
    void ApplyQuickButtonLook();
    void ApplyDisplayStyle();
    void LayoutComponents();
    void PlaceVolTrack();
    void StartEngineOnce();
    void QuickEngineReady(std::unique_ptr<TMediaEngineFast> engine);
    void QuickOpenFile();
    void QuickPlay();
    void QuickStateChange(int state);
    void QuickTick();
    void QuickVideoRect(TVideoRect& rect) const;
    void QuickComplete(bool& closeIt);
    void PlaceVideo();
    void SetPlayButton(bool enabled, int image, int tag);
    bool QuickKeyCommand(const QKeyEvent& event);
    void HandKeyBack(const THostKey& key);
    void ShowTime(std::int64_t positionMs);
    void PosTrackEnded();
    void VolTrackChanged();
    void PaintDisplay(TVxPanel* panel, QPainter& canvas, bool& proced);
    void PaintTimeScale(QPainter& canvas);
    bool FileOpen() const;

    TSettingsContext& settings_;
    std::string fileName_;
    std::unique_ptr<TMediaEngineFast> engine_;
    TMediaKind kind_ = static_cast<TMediaKind>(0);
    std::int64_t duration_ = 0;
    bool engineStarted_ = false;
    bool stopped_ = false;
    int playTag_ = 301;
    QPointer<QWidget> parentWin_;
    TFocusMemory* focusMemory_ = nullptr;
    TImageList btnImageList{16, 16};
    QColor displayBackground_;
    QPointer<QWindow> surfaceWindow_;
};

// Creates the quick view in parentWin for fileName and shows it (the engine starts once it has
// been painted).
TAShowQuiqForm* CreateQuickView(QWidget* parentWin, const std::string& fileName,
                                TSettingsContext& settings = ProcessSettingsContext());

} // namespace qv
