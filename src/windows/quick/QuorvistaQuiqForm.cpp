/*
 * Embeds a one-file player in a host widget and drives it through a media engine. The constructor
 * builds the child widgets, wires their callbacks and this widget's event filter, and lays them
 * out. The first paint of the form, the display or the surface calls StartEngineOnce, which asks
 * StartQuickEngine for an engine from a zero-delay timer. QuickEngineReady then installs the
 * engine's callbacks and opens the file, and those callbacks (QuickStateChange, QuickTick,
 * QuickComplete) update the button, the bars and the display. Key presses reach event(): keys in
 * the quick key table run QuickCommand, and the rest go to the host through HandKeyBack. StopVideo
 * is the one teardown path, guarded by stopped_; after it, QuickCommand accepts only code 10.
 */
#include "windows/quick/QuorvistaQuiqForm.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPlatformSurfaceEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "config/SettingsKeys.h"
#include "config/TextStyles.h"
#include "controls/PanelPaint.h"
#include "controls/UiBridge.h"
#include "controls/VideoSurface.h"
#include "controls/VirtualKeys.h"
#include "controls/VxPanel.h"
#include "controls/VxTrackBar.h"
#include "controls/XPThemes.h"
#include "core/MediaKinds.h"
#include "engine/FrameCapture.h"
#include "engine/MediaEngineFast.h"
#include "platform/FileSys.h"
#include "windows/quick/QuickTimeScale.h"

namespace qv {
namespace {

// Height of the control strip at the bottom; LayoutComponents gives the display the rest. For a
// form 300 pixels high the display takes 0..229 and the strip starts at 229. For a form 50 pixels
// high the display gets height 0 and the strip height 50.
constexpr int kRemoteHeight = 71;
constexpr int kPosTrackHeight = 15;
constexpr int kVolTrackWidth = 100;

enum TButtonImage { biPlay = 0, biDisabled = 1, biPause = 2 };

// Draws a 16x16 glyph: grey for the disabled image, dark otherwise, with two bars for pause and a
// triangle for the other two images.
QPixmap ButtonImage(TButtonImage which) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(which == biDisabled ? QColor(150, 150, 150) : QColor(30, 30, 30));
    if (which == biPause) {
        p.drawRect(QRectF(3.5, 2.5, 3.5, 11));
        p.drawRect(QRectF(9.5, 2.5, 3.5, 11));
    } else {
        const QPointF triangle[] = {{4, 2}, {13.5, 8}, {4, 14}};
        p.drawPolygon(triangle, 3);
    }
    return pixmap;
}

// QV_TRACE: what the quick view plays, on standard error ("quick opened <file>", "quick position
// <ms>" at each tick, "quick stopped"), as the main window tells its own.
void Trace(const std::string& line) {
    // Read once per process on first use: tracing is on only when QV_TRACE is set, non-empty and
    // does not begin with '0'.
    static const bool on = [] {
        const char* t = std::getenv("QV_TRACE");
        return t && *t && *t != '0';
    }();
    if (on) std::fprintf(stderr, "quorvista: quick %s\n", line.c_str());
}

// Every named child gets NoFocus, so the focus stays on the form and each key passes through its
// event().
template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setFocusPolicy(Qt::NoFocus);
    return widget;
}

} // namespace

// Components are built before the styles and the button look are applied to them. The parent's
// filter makes the form follow the parent's size. LayoutComponents runs after setGeometry so that
// it uses the final size.
TAShowQuiqForm::TAShowQuiqForm(QWidget* parentWin, const std::string& fileName, TSettingsContext& settings)
    : QWidget(parentWin), settings_(settings), fileName_(fileName), parentWin_(parentWin) {
    setObjectName(QStringLiteral("TAShowQuiqForm"));
    setAutoFillBackground(true);
    // The focus stays with the window itself: every key passes its key handler first.
    setFocusPolicy(Qt::ClickFocus);
    BuildComponents();
    ApplyDisplayStyle();
    ApplyQuickButtonLook();
    focusMemory_ = new TFocusMemory(this);
    if (parentWin) {
        setGeometry(parentWin->rect());
        parentWin->installEventFilter(this);
    }
    LayoutComponents();

    // The video window exists from the start, so that the engine gets its id and the window's end
    // can be watched: the host's window may be destroyed while this widget still lives.
    VideoSurface->winId();
    // winId() forces VideoSurface to become a native window, so windowHandle() is non-null here
    // and its SurfaceAboutToBeDestroyed event can be filtered.
    surfaceWindow_ = VideoSurface->windowHandle();
    if (surfaceWindow_) surfaceWindow_->installEventFilter(this);

    // Setting the slider fires VolTrackChanged, which returns at once here because engine_ is
    // still null.
    settings_.Values.Volume = settings_.ReadInt(keys::VOLUME);
    VolTrack->setValue(std::clamp(settings_.Values.Volume, 0, 100));
}

// StopVideo does nothing if the form has already stopped. Both filter targets are QPointers, so a
// window or parent that is already gone is skipped.
TAShowQuiqForm::~TAShowQuiqForm() {
    StopVideo();
    if (surfaceWindow_) surfaceWindow_->removeEventFilter(this);
    if (parentWin_) parentWin_->removeEventFilter(this);
}

void TAShowQuiqForm::BuildComponents() {
    a_pnlDisplay = Named(new QWidget(this), "a_pnlDisplay");
    a_pnlDisplay->setAutoFillBackground(true);
    QPalette black = a_pnlDisplay->palette();
    black.setColor(QPalette::Window, Qt::black);
    a_pnlDisplay->setPalette(black);
    VideoSurface = Named(new TVideoSurface(a_pnlDisplay), "VideoSurface");
    // PlaceVideo shows it only while an open file is of the video kind.
    VideoSurface->hide(); // shown while a picture plays

    a_pnl_Remote = Named(new TVxPanel(this), "a_pnl_Remote");
    a_pnl_Remote->SetColor(palette().color(QPalette::Button));

    PosTrack = Named(new TVxTrackBar(a_pnl_Remote), "PosTrack");
    PosTrack->setOrientation(Qt::Horizontal);
    PosTrack->setEnabled(false);
    PosTrack->WhellRevers = true;
    PosTrack->WhellDelayInterval = 100;
    PosTrack->setStyleSheet(QStringLiteral("QSlider::handle:horizontal { width: 12px; }"));

    DisplayPanel = Named(new TVxPanel(a_pnl_Remote), "DisplayPanel");
    DisplayPanel->setGeometry(40, 6, 129, 25);
    DisplayPanel->SetCaption(QStringLiteral("0:00:00"));
    // A lowered bevel: the shadow above and to the left.
    DisplayPanel->SetColorHighLight(palette().color(QPalette::Dark));
    DisplayPanel->SetColorShadow(palette().color(QPalette::Light));

    VolTrack = Named(new TVxTrackBar(a_pnl_Remote), "VolTrack");
    VolTrack->setOrientation(Qt::Horizontal);
    VolTrack->setRange(0, 100);
    VolTrack->setGeometry(0, 20, kVolTrackWidth, 15);

    bt_PlayPause = Named(new TOrtButton(a_pnl_Remote), "bt_PlayPause");
    bt_PlayPause->setGeometry(8, 6, 30, 25);
    bt_PlayPause->setEnabled(false);
    bt_PlayPause->setProperty("Tag", playTag_);
    // The images are added in enum order, so biPlay, biDisabled and biPause double as indices into
    // btnImageList.
    for (TButtonImage image : {biPlay, biDisabled, biPause})
        btnImageList.Add(ButtonImage(image));

    // Only the children that exist at this point get the filter; their paint, resize, mouse and
    // wheel events reach eventFilter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // The button runs whatever command playTag_ holds. QuickStateChange switches it between 301
    // (play) and 302 (pause).
    QObject::connect(bt_PlayPause, &QPushButton::clicked, this, [this] { QuickCommand(playTag_, 0); });
    PosTrack->OnChange = [this](TVxTrackBar* bar) {
        // While the handle is dragged, the display follows it: the bar counts seconds, so 95 shows
        // as 95000 ms. The seek itself waits for PosTrackEnded.
        if (bar->Tracking()) ShowTime(static_cast<std::int64_t>(bar->value()) * 1000);
    };
    PosTrack->OnEndTrack = [this](TVxTrackBar*, bool&) { PosTrackEnded(); };
    // The wheel over the position bar moves the volume, as if turned over the volume bar.
    PosTrack->WhellEvent = [this](TVxTrackBar*, QWheelEvent& e, bool& inherited) {
        inherited = false;
        // Both deltas are negated before the copy is sent to VolTrack.
        QWheelEvent turned(e.position(), e.globalPosition(), -e.pixelDelta(), -e.angleDelta(), e.buttons(),
                           e.modifiers(), e.phase(), e.inverted());
        QCoreApplication::sendEvent(VolTrack, &turned);
    };
    VolTrack->OnChange = [this](TVxTrackBar*) { VolTrackChanged(); };
    DisplayPanel->OnPaint = [this](TVxPanel* panel, QPainter& canvas, bool& proced) {
        PaintDisplay(panel, canvas, proced);
    };
    // Runs after the strip's own paint, so the scale is drawn over it.
    a_pnl_Remote->OnEndPaint = [this](TVxPanel*, QPainter& canvas) { PaintTimeScale(canvas); };
}

void TAShowQuiqForm::ApplyDisplayStyle() {
    TFontDesc font;
    TTextPaintStyle style;
    // The font and the background of the position display come from the display style section of
    // the settings.
    settings_.ReadTextStyle(kDisplayStyleSection, font, style);
    DisplayPanel->setFont(ToQFont(font));
    DisplayPanel->SetFontColor(FontColor(font));
    displayBackground_ = ToQColor(style.BkColor, palette());
    DisplayPanel->SetColor(displayBackground_);
}

void TAShowQuiqForm::ApplyQuickButtonLook() {
    bt_PlayPause->ClearImages();
    bt_PlayPause->ClearForcedState();
    bt_PlayPause->SetImageList(&btnImageList);
    bt_PlayPause->SetImageIndex(biPlay);
    bt_PlayPause->SetImageIndexDisable(biDisabled);
    // Image buttons in the themed tool-bar look; the plain interface mode keeps the platform's
    // button with the same images (the quick view has no texts to show instead).
    const bool imageMode = settings_.Values.IntMode == 0;
    bt_PlayPause->SetStandardLook(!(imageMode && ThemesOn()));
    if (imageMode) PaintThemedButtonImages(*bt_PlayPause, 1);
}

void TAShowQuiqForm::LayoutComponents() {
    const int w = width(), h = height();
    // The strip sticks to the bottom; clamping at 0 keeps the display from a negative height when
    // the form is smaller than the strip.
    const int remoteTop = std::max(0, h - kRemoteHeight);
    a_pnlDisplay->setGeometry(0, 0, w, remoteTop);
    a_pnl_Remote->setGeometry(0, remoteTop, w, std::min(h, kRemoteHeight));
    PosTrack->setGeometry(0, a_pnl_Remote->height() - kPosTrackHeight, w, kPosTrackHeight);
    PlaceVolTrack();
}

void TAShowQuiqForm::PlaceVolTrack() {
    constexpr int kBevel = 1;
    // Right-aligned inside the strip's 1-pixel bevel: for a strip 400 pixels wide, x is 400 - 1 -
    // 100 = 299.
    VolTrack->move(a_pnl_Remote->width() - kBevel - kVolTrackWidth, 20);
}

bool TAShowQuiqForm::FileOpen() const {
    // True only when an engine exists and it reports the file opened; a failed open leaves the
    // engine in place with this false.
    return engine_ && engine_->IsOpened();
}

// --- Engine -------------------------------------------------------------------------------------

void TAShowQuiqForm::StartEngineOnce() {
    // engineStarted_ is set before the timer is queued, so paints that come before it fires queue
    // nothing more. A stopped form never starts an engine.
    if (engineStarted_ || stopped_) return;
    engineStarted_ = true;
    // Never inside the paint: opening the file takes its preroll time.
    QTimer::singleShot(0, this, [this] {
        // The form may have stopped between queuing and firing.
        if (stopped_) return;
        const TVideoWindow surface = static_cast<TVideoWindow>(VideoSurface->winId());
        StartQuickEngine(
            fileName_, surface, surface,
            [this](std::unique_ptr<TMediaEngineFast> engine) { QuickEngineReady(std::move(engine)); },
            settings_.Values.FadeFlags, settings_.Values.AspectMode, settings_.Paths.SettingsFile);
    });
}

void TAShowQuiqForm::QuickEngineReady(std::unique_ptr<TMediaEngineFast> engine) {
    // The host hook runs first. The engine callbacks are then installed before QuickOpenFile, so
    // the state changes caused by opening already reach the form.
    engine_ = std::move(engine);
    if (OnEngineReady) OnEngineReady(*this);
    engine_->OnStateChange = [this](int, bool, int state) { QuickStateChange(state); };
    engine_->OnTick = [this](int) { QuickTick(); };
    engine_->OnGetVideoRect = [this](TVideoRect& rect) { QuickVideoRect(rect); };
    engine_->OnVideoRect = [this](const std::string&, TVideoRect& rect) { QuickVideoRect(rect); };
    engine_->OnComplete = [this](bool& closeIt, int) { QuickComplete(closeIt); };
    QuickOpenFile();
    if (!engine_) return; // stopped meanwhile by a handler
    kind_ = engine_->Kind();
    duration_ = engine_->Duration();
    // The bar counts whole seconds: a duration of 95500 ms gives a maximum of 95.
    PosTrack->setMaximum(static_cast<int>(duration_ / 1000));
    a_pnl_Remote->update();
    PlaceVideo();
}

void TAShowQuiqForm::QuickOpenFile() {
    TVideoWindow window = 0;
    // If the file is missing or OpenMedia fails, this only traces and returns. FileOpen stays
    // false, so play, pause, seek and the time scale do nothing.
    if (!FileExists(fileName_) || !engine_->OpenMedia(fileName_, window, false)) {
        Trace("failed " + fileName_);
        return;
    }
    // A handler run during OpenMedia may have stopped the form and taken the engine.
    if (!engine_) return;
    Trace("opened " + fileName_);
    engine_->SetVolume(settings_.Values.Volume);
    // With the start-fade flag the file fades in; otherwise PlayPause(false) plays it, the same
    // call that QuickPlay uses for play.
    if (settings_.Values.FadeFlags & M_STARTFADE)
        engine_->FadeInLevel();
    else
        engine_->PlayPause(false);
}

void TAShowQuiqForm::QuickPlay() {
    if (!FileOpen()) return;
    // With the seek-fade flag, play restores the stored volume and then fades in.
    if (settings_.Values.FadeFlags & M_SEEKFADE) {
        engine_->SetVolume(settings_.Values.Volume);
        engine_->FadeInLevel();
    } else {
        engine_->PlayPause(false);
    }
}

// The tag is kept in playTag_ and in the "Tag" property together, so the button's click and
// PlayTag() agree.
void TAShowQuiqForm::SetPlayButton(bool enabled, int image, int tag) {
    bt_PlayPause->setEnabled(enabled);
    bt_PlayPause->SetImageIndex(image);
    playTag_ = tag;
    bt_PlayPause->setProperty("Tag", tag);
}

void TAShowQuiqForm::QuickStateChange(int state) {
    // Stopped and paused offer play (301). Opened and running offer pause (302) and enable the
    // bar. Closed disables the button and the bar. Other states change nothing.
    switch (state) {
    case scStopped:
        PosTrack->setEnabled(false);
        SetPlayButton(true, biPlay, 301);
        break;
    case scOpened:
    case scRunning:
        SetPlayButton(true, biPause, 302);
        PosTrack->setEnabled(true);
        break;
    case scPaused:
        SetPlayButton(true, biPlay, 301);
        break;
    case scClosed:
        SetPlayButton(false, biDisabled, 301);
        PosTrack->setEnabled(false);
        // Nothing of the file stays: not its last picture, not its time scale.
        PlaceVideo();
        a_pnl_Remote->update();
        break;
    default:
        break;
    }
}

void TAShowQuiqForm::ShowTime(std::int64_t positionMs) {
    DisplayPanel->SetCaption(
        QString::fromStdString(FormatTimeText(positionMs, duration_, settings_.Values.TimeMode, true)));
}

void TAShowQuiqForm::QuickTick() {
    // Skipped while the user drags the bar, so ticks do not pull the handle away from the pointer.
    if (!engine_ || PosTrack->Tracking()) return;
    const std::int64_t pos = engine_->Position();
    PosTrack->setValue(static_cast<int>(pos / 1000));
    ShowTime(pos);
    Trace("position " + std::to_string(pos));
}

void TAShowQuiqForm::QuickVideoRect(TVideoRect& rect) const {
    // The engine is always given the whole display panel as its video area.
    rect = {0, 0, a_pnlDisplay->width(), a_pnlDisplay->height()};
}

void TAShowQuiqForm::QuickComplete(bool& closeIt) {
    // closeIt is set to true on every completion; OnPlayEnd runs only when QUIG_AUTOCLOSE is on
    // and a handler is set.
    closeIt = true;
    // The player asked Total Commander to end the quick view; a host without such a command
    // leaves the hook unset and the window stays, empty.
    if (settings_.ReadBool(keys::QUIG_AUTOCLOSE) && OnPlayEnd) OnPlayEnd(*this);
}

void TAShowQuiqForm::PlaceVideo() {
    // The surface always matches the display's size, even while hidden, so it is correct the
    // moment it is shown.
    VideoSurface->setGeometry(a_pnlDisplay->rect());
    const bool picture = FileOpen() && kind_ == mkVideo;
    VideoSurface->setVisible(picture);
    if (!picture) return;
    TVideoRect rect;
    QuickVideoRect(rect);
    engine_->SetVideoRect(rect);
}

void TAShowQuiqForm::StopVideo() {
    // stopped_ is set first, so a call made again from inside the steps below returns at once.
    if (stopped_) return;
    stopped_ = true;
    // The volume is saved even when no engine ever started.
    settings_.WriteInt(keys::VOLUME, settings_.Values.Volume);
    // Moving the engine out first makes FileOpen false and Engine() null for anything that runs
    // during the close and in OnStopped. The engine is destroyed at the end of this block, before
    // OnStopped is called.
    if (std::unique_ptr<TMediaEngineFast> engine = std::move(engine_)) {
        // No event of the closing engine reaches the window any more.
        engine->OnStateChange = nullptr;
        engine->OnTick = nullptr;
        engine->OnGetVideoRect = nullptr;
        engine->OnVideoRect = nullptr;
        engine->OnComplete = nullptr;
        engine->OnFileChange = nullptr;
        engine->OnProgress = nullptr;
        // Muted first, so that nothing of the file is heard while the pipeline goes down.
        if (engine->IsPlaying()) engine->SetVolume(0);
        engine->CloseMedia(); // the pipeline stops here, synchronously
    }
    Trace("stopped");
    if (OnStopped) OnStopped(*this);
}

// --- Commands and keys ---------------------------------------------------------------------------

bool TAShowQuiqForm::QuickCommand(int code, int param) {
    TProcessSettings& v = settings_.Values;
    // After a stop, only close (10) is still accepted; every other code returns false.
    if (stopped_ && code != 10) return false;
    switch (code) {
    case 10:
        // With a host handler the host decides what close means; without one the form stops, hides
        // and is deleted from the event loop.
        if (OnCloseRequest) {
            OnCloseRequest(*this);
        } else {
            StopVideo();
            hide();
            deleteLater();
        }
        return true;
    case 110:
        return true;
    case 301:
        QuickPlay();
        return true;
    case 302:
        if (FileOpen()) {
            if (v.FadeFlags & M_SEEKFADE)
                engine_->FadeOut(fmPause);
            else
                engine_->PlayPause(true);
        }
        return true;
    case 303:
        if (FileOpen()) {
            if (v.FadeFlags & M_STOPFADE)
                engine_->FadeOut(fmStop);
            else
                engine_->Stop();
        }
        return true;
    case 350:
        // Toggles by the engine's state: while it plays this is pause (302), otherwise play (301).
        return engine_ && engine_->IsPlaying() ? QuickCommand(302, 0) : QuickCommand(301, 0);
    case 351:
    case 401:
        return QuickCommand(400, 1);
    case 402:
        return QuickCommand(400, -1);
    case 400: {
        // Volume commands need an engine, even though only the stored value changes when no file
        // is open.
        if (!engine_) return false;
        // In 64 bits: a parameter from another process may be any int32.
        const std::int64_t volume = static_cast<std::int64_t>(v.Volume) + param;
        // For example, Volume 100 with param 2147483647 sums to 2147483747 in 64 bits and clamps
        // to 100, with no int overflow.
        v.Volume = static_cast<std::int32_t>(std::clamp<std::int64_t>(volume, 0, 100));
        if (FileOpen()) engine_->SetVolume(v.Volume);
        return true;
    }
    case 403:
    case 404:
        if (FileOpen()) {
            // One percent on or back, clamped: at 100 percent, 403 stays at 100.
            const int p = std::clamp(engine_->PositionPercent() + (code == 403 ? 1 : -1), 0, 100);
            engine_->SeekPercent(p);
            // After the seek, a file that is still playing fades in again when the seek-fade flag
            // is set.
            if ((v.FadeFlags & M_SEEKFADE) && engine_ && engine_->IsPlaying()) engine_->FadeInLevel();
        }
        return true;
    case 410:
        // Only the three modes: the value is kept and saved as ARATIO later.
        if (param < amStretched || param > amCrop) return false;
        v.AspectMode = static_cast<std::uint8_t>(param);
        if (engine_) engine_->SetAspectMode(param);
        return true;
    default:
        return false;
    }
}

bool TAShowQuiqForm::QuickKeyCommand(const QKeyEvent& event) {
    const TVirtualKey vk = VirtualKeyOf(event);
    // Keys with no virtual key are never matched, so they go back to the host.
    if (vk.Key == 0) return false;
    // A command may end the form through a host hook; the guard makes any later matched call
    // return false instead of touching a deleted form.
    const QPointer<TAShowQuiqForm> self(this);
    return MatchQuickKeyCommand(settings_.Keys, vk.Key, vk.Shift, [self](int code, int param) {
        return self && self->QuickCommand(code, param);
    });
}

void TAShowQuiqForm::HandKeyBack(const THostKey& key) {
    if (OnHostKey) {
        OnHostKey(*this, key);
        return;
    }
    // Viewer keys go to the parent; other keys go to the widget that had the focus before this
    // form. If that widget is gone, the parent is used, and a null target makes HandKeyToHost do
    // nothing.
    QWidget* target = IsViewerKey(key) ? parentWin_.data() : focusMemory_->Before();
    if (!target) target = parentWin_.data();
    Trace("key " + std::to_string(key.key) + " to " + (target ? target->metaObject()->className() : "nothing"));
    HandKeyToHost(target, key);
}

// --- Events ----------------------------------------------------------------------------------------

bool TAShowQuiqForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::PlatformSurface:
        // The video must stop before its native window dies, because a sink still drawing into it
        // would draw into a dead window.
        if (watched == surfaceWindow_ && static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                                             QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
            StopVideo();
        break;
    case QEvent::Resize:
        // The form follows the parent's size; a display resize re-places the video, and a strip
        // resize keeps the volume bar at its right edge.
        if (watched == parentWin_) {
            setGeometry(parentWin_->rect());
        } else if (watched == a_pnlDisplay) {
            PlaceVideo();
        } else if (watched == a_pnl_Remote) {
            PlaceVolTrack();
        }
        break;
    case QEvent::Paint:
        // The first paint of the display or the surface also starts the engine, in case the form's
        // own paint does not come first.
        if (watched == VideoSurface || watched == a_pnlDisplay) StartEngineOnce();
        break;
    case QEvent::MouseButtonPress:
        // The children take no focus, so a click on any of them focuses the form itself; clicks on
        // the parent or the video window are left alone.
        if (watched != parentWin_ && watched != surfaceWindow_) {
            setFocus(Qt::MouseFocusReason);
            Trace("focus");
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == DisplayPanel) {
            // A double click on the display switches between the two time modes and shows the new
            // text at once; the click is consumed.
            settings_.Values.TimeMode = !settings_.Values.TimeMode;
            if (engine_) ShowTime(engine_->Position());
            return true;
        }
        break;
    case QEvent::Wheel:
        // Wheel turns over the strip or the display change the volume and are consumed.
        if (watched == a_pnl_Remote || watched == a_pnlDisplay) {
            wheelEvent(static_cast<QWheelEvent*>(event));
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool TAShowQuiqForm::event(QEvent* event) {
    // Accepting ShortcutOverride keeps the window's shortcuts from taking the key first, so every
    // key arrives here as a KeyPress.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const QKeyEvent& key = *static_cast<QKeyEvent*>(event);
        // The key is copied before the command runs. If the form is deleted during the command,
        // the self guard keeps the key from being handed back.
        const THostKey hostKey = HostKeyOf(key);
        const QPointer<TAShowQuiqForm> self(this);
        if (!QuickKeyCommand(key) && self) HandKeyBack(hostKey);
        return true;
    }
    // Releases are swallowed; HandKeyToHost sends its own release after the press.
    if (event->type() == QEvent::KeyRelease) return true;
    return QWidget::event(event);
}

void TAShowQuiqForm::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    StartEngineOnce();
}

void TAShowQuiqForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutComponents();
}

void TAShowQuiqForm::wheelEvent(QWheelEvent* event) {
    // Shift plus wheel is ignored without being accepted.
    if (event->modifiers() & Qt::ShiftModifier) return;
    // Each event is one step whatever its size: a delta of 240 still changes the volume by just 1.
    const int delta = event->angleDelta().y();
    if (delta > 0) QuickCommand(400, 1);
    if (delta < 0) QuickCommand(400, -1);
    event->accept();
}

void TAShowQuiqForm::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    Trace("focus");
    QWidget::mousePressEvent(event);
}

void TAShowQuiqForm::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click on the form sets its window colour to black.
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    QWidget::mouseDoubleClickEvent(event);
}

void TAShowQuiqForm::PosTrackEnded() {
    if (!FileOpen()) return;
    // The bar's seconds become milliseconds: a value of 95 seeks to 95000 ms.
    engine_->SeekTo(static_cast<std::int64_t>(PosTrack->value()) * 1000);
    if ((settings_.Values.FadeFlags & M_SEEKFADE) && engine_ && engine_->IsPlaying()) engine_->FadeIn();
}

void TAShowQuiqForm::VolTrackChanged() {
    // Volume changes made before an engine exists are ignored, including the constructor's initial
    // setValue.
    if (!engine_) return;
    settings_.Values.Volume = VolTrack->value();
    if (FileOpen()) engine_->SetVolume(settings_.Values.Volume);
}

// --- Painting --------------------------------------------------------------------------------------

// The position display: the caption on the display's own background, blended at 17/32 over it
// for the soft look of the player's displays (or plain with DEBUG/NBDISPLAY).
void TAShowQuiqForm::PaintDisplay(TVxPanel* panel, QPainter& canvas, bool& proced) {
    // The lines below redraw the bevel after the display: the top and left in ColorHighLight, the
    // bottom and right in ColorShadow. The constructor swapped those colours so that the panel
    // looks lowered.
    PaintPositionDisplay(*panel, canvas, displayBackground_, settings_.Values.NbDisplay);
    // The bevel stays the panel's own.
    const int w = panel->width(), h = panel->height();
    canvas.setPen(panel->ColorHighLight());
    canvas.drawLine(0, h - 1, 0, 0);
    canvas.drawLine(0, 0, w - 2, 0);
    canvas.setPen(panel->ColorShadow());
    canvas.drawLine(w - 1, 0, w - 1, h - 2);
    canvas.drawLine(w - 1, h - 1, 0, h - 1);
    proced = false;
}

void TAShowQuiqForm::PaintTimeScale(QPainter& canvas) {
    // The scale is drawn only when enabled, with a file open and the strip visible.
    if (!settings_.Values.TimeScale || !FileOpen() || !a_pnl_Remote->isVisible()) return;
    const QFontMetrics metrics(canvas.font());
    // The scale sits 5 pixels above the bar and is 5 pixels narrower; the labels are laid out by
    // the size of "0:00" in the current font.
    const TTimeScale scale = TimeScaleLayout(PosTrack->y() - 5, PosTrack->width() - 5, duration_,
                                             metrics.horizontalAdvance(QStringLiteral("0:00")), metrics.height());
    canvas.setPen(palette().color(QPalette::WindowText));
    for (int x : scale.ticks)
        canvas.drawLine(x, scale.tickTop, x, scale.tickBottom);
    for (const TTimeScaleLabel& label : scale.labels)
        canvas.drawText(QRect(label.x, label.y, metrics.horizontalAdvance(QString::fromStdString(label.text)) + 1,
                              metrics.height()),
                        Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(label.text));
}

TAShowQuiqForm* CreateQuickView(QWidget* parentWin, const std::string& fileName, TSettingsContext& settings) {
    // The form is a child of parentWin, so the parent owns it unless OnCloseRequest or command 10
    // deletes it earlier.
    auto* form = new TAShowQuiqForm(parentWin, fileName, settings);
    form->show();
    return form;
}

} // namespace qv
