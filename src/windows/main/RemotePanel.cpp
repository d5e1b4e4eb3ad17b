/*
 * Builds and drives the main window's remote panel on top of a host TVxPanel. The constructor
 * creates the title and display panels, two input-only sliders and the button row, hooks the
 * host's paint callbacks, and filters events on the host, the title, the display and the mute
 * button. The shell pushes state in through the Show and Set methods, which store it in fields and
 * repaint only what changed; the user's actions leave through the On callbacks. The updating_
 * flag, raised around each shell-driven setValue, keeps those values from being reported back as
 * user moves. Arrange must run after any change of size, border or button sizes, because all child
 * geometry comes from RemoteLayout.
 */
#include "windows/main/RemotePanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

#include "controls/PanelPaint.h"
#include "controls/UiBridge.h"
#include "controls/VxPanel.h"
#include "controls/VxTrackBar.h"
#include "controls/XPThemes.h"
#include "engine/FrameCapture.h"
#include "windows/main/CommandCodes.h"
#include "windows/main/TimeScale.h"

namespace qv {
namespace {

// Images of the button list, by index.
enum TRemoteImage : int {
    riOpen,
    riStop,
    riPlay,
    riPause,
    riSound,
    riMuted,
    riShot,
    riTools,
    riRemote,
};

// Indexed by TRemoteImage, so the order must match the enum: the constructor adds these pixmaps to
// images_ in this order, and each button's image index points into that list.
constexpr QStyle::StandardPixmap kImages[] = {
    QStyle::SP_DialogOpenButton, QStyle::SP_MediaStop,          QStyle::SP_MediaPlay,
    QStyle::SP_MediaPause,       QStyle::SP_MediaVolume,        QStyle::SP_MediaVolumeMuted,
    QStyle::SP_DesktopIcon,      QStyle::SP_FileDialogListView, QStyle::SP_TitleBarShadeButton,
};

// A slider over a bar the panel paints: it takes the mouse and the keys and draws nothing.
class TBarInput final : public TVxTrackBar {
public:
    using TVxTrackBar::TVxTrackBar;

protected:
    // Draws nothing, so the bar on screen is the one PaintBars draws on the host panel; the
    // slider's geometry still decides where it takes the mouse and the keys.
    void paintEvent(QPaintEvent*) override {}
};

// Every input slider runs over 0..100 with a page step of 10; click focus keeps it out of the Tab
// order, while a click still gives it the keys.
TVxTrackBar* Track(QWidget* parent, const char* name) {
    auto* t = new TBarInput(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setRange(0, 100);
    t->setPageStep(10);
    t->setFocusPolicy(Qt::ClickFocus);
    return t;
}

// The geometry module's X, Y, W and H map straight onto Qt's x, y, width and height.
QRect ToQRect(const TRect& r) {
    return {r.X, r.Y, r.W, r.H};
}

// Falls back to the palette's window-text colour when the panel has no valid font colour of its
// own.
QColor TextColor(const TVxPanel& p) {
    return p.FontColor().isValid() ? p.FontColor() : p.palette().color(QPalette::WindowText);
}

} // namespace

TRemotePanel::TRemotePanel(TVxPanel* panel, const TSettingsContext& settings)
    : QObject(panel), panel_(panel), settings_(settings) {
    for (QStyle::StandardPixmap p : kImages)
        images_.Add(panel->style()->standardIcon(p).pixmap(16, 16));
    // The time scale's labels stand between the button row and the position bar: the panel's
    // font is the small one they were made for.
    QFont small = panel->font();
    // Set before the children exist. The title panel sets no font of its own, so it shares this
    // 10-pixel font, and SetTitleText measures the text with it.
    small.setPixelSize(10);
    panel->setFont(small);

    a_pnl_Title = new TVxPanel(panel);
    a_pnl_Title->setObjectName(QStringLiteral("a_pnl_Title"));
    a_pnl_Title->SetAlignment(Qt::AlignLeft);
    // The title paints itself through PaintTitle, which clears proced and draws the frame and the
    // text. The event filter keeps the scroller's width in step with the title's resizes.
    a_pnl_Title->OnPaint = [this](TVxPanel*, QPainter& canvas, bool& proced) { PaintTitle(canvas, proced); };
    a_pnl_Title->installEventFilter(this);
    DisplayPanel = new TVxPanel(panel);
    DisplayPanel->setObjectName(QStringLiteral("DisplayPanel"));
    DisplayPanel->SetColor(Qt::black);
    DisplayPanel->SetFontColor(Qt::white);
    QFont display(QStringLiteral("Arial Black"));
    display.setPixelSize(16);
    display.setBold(true);
    DisplayPanel->setFont(display);
    DisplayPanel->SetCaption(QStringLiteral("0:00:00"));
    // PaintDisplay takes over only in the themed look; otherwise the panel draws the black face
    // and white caption set above.
    DisplayPanel->OnPaint = [this](TVxPanel*, QPainter& canvas, bool& proced) { PaintDisplay(canvas, proced); };
    DisplayPanel->installEventFilter(this);
    // Both sliders exist before BuildButtons and the final Arrange, which places them over the
    // strips that PaintBars draws.
    PosTrack = Track(panel, "PosTrack");
    VolTrack = Track(panel, "VolTrack");
    BuildButtons();

    // The background and time scale come from OnPaint, and the bars from OnEndPaint, so the bars
    // are drawn after the background.
    panel->OnPaint = [this](TVxPanel*, QPainter& canvas, bool& proced) { PaintBackground(canvas, proced); };
    panel->OnEndPaint = [this](TVxPanel*, QPainter& canvas) { PaintBars(canvas); };
    panel->installEventFilter(this);

    // The bars' values under the pointer are the panel's, not the platform slider's.
    PosTrack->ValueAtX = [this](int x) { return PositionPercentAt(panel_->width(), x + PosTrack->x()); };
    VolTrack->ValueAtX = [this](int x) { return VolumeAt(panel_->width(), x + VolTrack->x()); };
    // During a drag each value is a preview and is recorded in lastSeekReported_, so a value the
    // drag already reported is not sent again as OnSeekTo. Outside a drag, only a value that
    // differs from the last reported or shell-set one becomes a seek. Values set by
    // ShowSeekPercent arrive with updating_ raised and are ignored.
    PosTrack->OnChange = [this](TVxTrackBar* t) {
        if (updating_) return;
        if (t->Tracking()) {
            lastSeekReported_ = t->value();
            if (OnSeekPreview) OnSeekPreview(t->value());
        } else if (t->value() != lastSeekReported_) {
            // A step of the keyboard or a screen reader (the end of a drag was committed already).
            lastSeekReported_ = t->value();
            if (OnSeekTo) OnSeekTo(t->value());
        }
    };
    // A drag can start only while a file is open.
    PosTrack->OnStartTrack = [this](TVxTrackBar*, bool& go) { go = opened_; };
    // The end of a drag commits the last preview. The strip is repainted so that the thumb drops
    // its pushed look, which PaintBars reads from Tracking().
    PosTrack->OnEndTrack = [this](TVxTrackBar*, bool&) {
        if (OnSeekCommit) OnSeekCommit();
        InvalidatePositionBar();
    };
    VolTrack->OnChange = [this](TVxTrackBar* t) {
        if (!updating_ && OnVolume) OnVolume(t->value());
    };
    // Repainting at both ends of a drag switches the volume thumb's pushed look, which PaintBars
    // reads from Tracking().
    VolTrack->OnStartTrack = [this](TVxTrackBar*, bool&) { InvalidateVolumeBar(); };
    VolTrack->OnEndTrack = [this](TVxTrackBar*, bool&) { InvalidateVolumeBar(); };

    // Each tick advances the scroller, and the title is repainted only when Tick returns true.
    infoTimer_.setInterval(TTitleScroller::kTickMs);
    connect(&infoTimer_, &QTimer::timeout, this, [this] {
        if (scroller_.Tick()) a_pnl_Title->update();
    });
    // The first layout uses border 0 and the default button sizes; SetThemedLook and
    // SetButtonSizes lay the panel out again later.
    Arrange();
}

// Exposes the index of the remote-panel glyph in Images(), since the enum is local to this file.
int TRemotePanel::RemoteImage() {
    return riRemote;
}

// Every button shares images_ and keeps its command code in the Tag property. OnButton receives
// the button itself, so the handler reads Tag at click time. This lets ShowButtons change the
// play/pause command without reconnecting.
TOrtButton* TRemotePanel::Button(const char* name, int tag, int image) {
    auto* b = new TOrtButton(panel_);
    b->setObjectName(QString::fromLatin1(name));
    b->setProperty("Tag", tag);
    b->SetImageList(&images_);
    b->SetImageIndex(image);
    b->setFocusPolicy(Qt::TabFocus);
    QObject::connect(b, &QPushButton::clicked, this, [this, b] {
        if (OnButton) OnButton(b);
    });
    return b;
}

void TRemotePanel::BuildButtons() {
    bt_Open = Button("bt_Open", cmOpen, riOpen);
    bt_Stop = Button("bt_Stop", cmStop, riStop);
    bt_PlayPause = Button("bt_PlayPause", cmPlay, riPlay);
    bt_Mute = Button("bt_Mute", cmMute, riSound);
    bt_Shot = Button("bt_Shot", cmScreenshot, riShot);
    bt_PlayList = Button("bt_PlayList", cmToolsPane, riTools);
    bt_ControlState = Button("bt_ControlState", cmViewMode, riRemote);
    // Only the tools button is checkable, and ShowToolsButton sets its checked state.
    bt_PlayList->setCheckable(true);
    // The filter on bt_Mute turns a right press on it into OnMuteRightPress.
    bt_Mute->installEventFilter(this);
    // Nothing is open yet.
    for (TOrtButton* b : {bt_Stop, bt_PlayPause, bt_Mute, bt_Shot})
        b->setEnabled(false);
}

// Every child's rectangle comes from RemoteLayout, which uses the host's size, border_ and
// buttonSizes_. The five row buttons take l.Buttons in order. The scroller is then told the
// title's new width.
void TRemotePanel::Arrange() {
    const TRemoteLayout l = RemoteLayout(panel_->width(), panel_->height(), border_, buttonSizes_);
    a_pnl_Title->setGeometry(ToQRect(l.Title));
    bt_PlayList->setGeometry(ToQRect(l.PlayList));
    bt_ControlState->setGeometry(ToQRect(l.ControlState));
    TOrtButton* const row[] = {bt_Open, bt_Stop, bt_PlayPause, bt_Mute, bt_Shot};
    for (int i = 0; i < 5; ++i)
        row[i]->setGeometry(ToQRect(l.Buttons[i]));
    DisplayPanel->setGeometry(ToQRect(l.Display));
    PosTrack->setGeometry(ToQRect(l.PositionInput));
    VolTrack->setGeometry(ToQRect(l.VolumeInput));
    scroller_.SetPanelWidth(a_pnl_Title->width());
}

// border_ feeds RemoteLayout, so the panel is laid out again. The host and the two panels whose
// painting depends on themed_ are then repainted.
void TRemotePanel::SetThemedLook(bool on, int border) {
    themed_ = on;
    border_ = border;
    Arrange();
    panel_->update();
    a_pnl_Title->update();
    DisplayPanel->update();
}

void TRemotePanel::SetButtonSizes(const TButtonSizes& sizes) {
    buttonSizes_ = sizes;
    Arrange();
}

// Keeps textOf so that ShowButtons can rename the play/pause button later. Each hint is looked up
// by the button's current Tag, trimmed, and used as both tooltip and accessible name. The sliders
// are named from cmPosition and cmVolume.
void TRemotePanel::SetHints(const std::function<QString(int tag)>& textOf) {
    textOf_ = textOf;
    for (TOrtButton* b : {bt_Open, bt_Stop, bt_PlayPause, bt_Mute, bt_Shot, bt_PlayList, bt_ControlState}) {
        const QString text = textOf(b->property("Tag").toInt()).trimmed();
        b->setToolTip(text);
        b->setAccessibleName(text);
    }
    PosTrack->setAccessibleName(textOf(cmPosition).trimmed());
    VolTrack->setAccessibleName(textOf(cmVolume).trimmed());
}

// ---- what the panel shows ---------------------------------------------------------------------

void TRemotePanel::ShowButtons(const TRemoteButtons& buttons) {
    // The Tag becomes the command that a click sends: cmPause shows the pause glyph, and any other
    // tag shows the play glyph.
    const bool pause = buttons.PlayPauseTag == cmPause;
    bt_PlayPause->setProperty("Tag", buttons.PlayPauseTag);
    bt_PlayPause->SetImageIndex(pause ? riPause : riPlay);
    if (textOf_) { // the hint names what a click does now
        const QString hint = textOf_(buttons.PlayPauseTag).trimmed();
        bt_PlayPause->setToolTip(hint);
        bt_PlayPause->setAccessibleName(hint);
    }
    bt_PlayPause->setEnabled(buttons.PlayPauseEnabled);
    bt_Stop->setEnabled(buttons.StopEnabled);
    bt_Shot->setEnabled(buttons.ShotEnabled);
    bt_Mute->setEnabled(buttons.MuteEnabled);
    // A muted state forces the button to look pressed; otherwise the forced state is cleared and
    // the button's normal states apply.
    bt_Mute->SetImageIndex(buttons.MuteDown ? riMuted : riSound);
    if (buttons.MuteDown)
        bt_Mute->SetForcedState(bsDown);
    else
        bt_Mute->ClearForcedState();
}

void TRemotePanel::ShowToolsButton(bool enabled, bool down) {
    bt_PlayList->setEnabled(enabled);
    bt_PlayList->setChecked(down);
}

void TRemotePanel::ShowTime(const QString& text) {
    DisplayPanel->SetCaption(text);
}

void TRemotePanel::ShowSeekPercent(int percent, bool pending) {
    // The strip is repainted only when the percent or the pending flag changed. The painted thumb
    // follows seekPercent_ even during a drag, while the slider's own value is left to the drag.
    if (percent != seekPercent_ || pending != seekPending_) {
        seekPercent_ = percent;
        seekPending_ = pending;
        InvalidatePositionBar();
    }
    // Recorded even during a drag, so a later keyboard step that lands on this same value is not
    // reported as a seek.
    lastSeekReported_ = percent;
    if (PosTrack->Tracking()) return; // the user's drag wins
    updating_ = true;
    PosTrack->setValue(percent);
    updating_ = false;
}

void TRemotePanel::ShowVolume(int volume) {
    // Follows the same pattern as ShowSeekPercent: repaint on change, leave the slider alone
    // during a drag, and call setValue under updating_ so that no OnVolume is sent back.
    if (volume != volume_) {
        volume_ = volume;
        InvalidateVolumeBar();
    }
    if (VolTrack->Tracking()) return;
    updating_ = true;
    VolTrack->setValue(volume);
    updating_ = false;
}

void TRemotePanel::SetOpened(bool opened, std::int64_t durationMs) {
    // Returns without repainting when nothing changed. Otherwise the whole host is repainted,
    // because both the time scale and the position thumb depend on these values.
    if (opened == opened_ && durationMs == durationMs_) return;
    opened_ = opened;
    durationMs_ = durationMs;
    panel_->update();
}

void TRemotePanel::InvalidatePositionBar() {
    // Repaints only the strip that the geometry gives for the position bar at the host's current
    // size.
    panel_->update(ToQRect(PositionBarStrip(panel_->width(), panel_->height())));
}

void TRemotePanel::InvalidateVolumeBar() {
    panel_->update(ToQRect(VolumeBarStrip(panel_->width(), panel_->height())));
}

void TRemotePanel::SetTitleText(const QString& text) {
    titleText_ = text;
    a_pnl_Title->SetCaption(text);
    a_pnl_Title->setAccessibleName(text);
    // The text is drawn once here; the scroll only moves the picture.
    const QFontMetrics fm(a_pnl_Title->font());
    // An empty text gives width 0 and a null picture, which PaintTitle skips.
    const int width = text.isEmpty() ? 0 : fm.horizontalAdvance(text);
    // The height is at least 1, so the QImage is valid even before the title has been laid out.
    const int height = std::max(a_pnl_Title->height(), 1);
    if (width > 0) {
        titleBitmap_ = QImage(width, height, QImage::Format_RGB32);
        // Filled with the title's colour so that the picture's background matches the panel behind
        // it.
        titleBitmap_.fill(a_pnl_Title->Color());
        QPainter p(&titleBitmap_);
        p.setFont(a_pnl_Title->font());
        p.setPen(TextColor(*a_pnl_Title));
        p.drawText(QRect(0, 0, width, height), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    } else {
        titleBitmap_ = QImage();
    }
    scroller_.SetText(width, a_pnl_Title->width());
    // The timer starts only when it is idle and StartsFor accepts the character count. A later
    // short text does not stop a running scroll; only StopTitleScroll does.
    if (!infoTimer_.isActive() && TTitleScroller::StartsFor(static_cast<std::size_t>(text.size())))
        infoTimer_.start();
    a_pnl_Title->update();
}

void TRemotePanel::StopTitleScroll() {
    // Once stopped, the next repaint draws the title at kRestX, the place PaintTitle uses for a
    // title that is not scrolling.
    infoTimer_.stop();
    a_pnl_Title->update();
}

// ---- painting ---------------------------------------------------------------------------------

void TRemotePanel::PaintBackground(QPainter& canvas, bool& proced) {
    // proced is cleared only when the themed toolbar face was actually drawn; the time scale is
    // painted over whichever background results.
    if (themed_ && DrawThemeElement(canvas, panel_, TThemeClass::Toolbar, 2, 6, panel_->rect())) proced = false;
    PaintTimeScale(canvas);
}

void TRemotePanel::PaintTimeScale(QPainter& canvas) {
    // Nothing is drawn without an open file, with the TimeScale setting off, or while the host is
    // hidden.
    if (!opened_ || !settings_.Values.TimeScale || !panel_->isVisible()) return;
    const QFontMetrics fm(panel_->font());
    const int w = panel_->width(), h = panel_->height();
    // The layout takes the scale's row and width for the host's size, the duration, the advance of
    // a 0:00 sample and the font height, so the labels are spaced by that sample's size.
    const TTimeScale scale =
        TimeScaleLayout(TimeScaleY(h), TimeScaleWidth(w), durationMs_, fm.horizontalAdvance(QStringLiteral("0:00")),
                        fm.height());
    canvas.save();
    canvas.setPen(panel_->palette().color(QPalette::WindowText));
    canvas.setFont(panel_->font());
    for (const std::int32_t x : scale.Ticks)
        canvas.drawLine(x, scale.TickTop, x, scale.TickBottom);
    for (const TTimeScaleLabel& l : scale.Labels)
        canvas.drawText(QRect(l.X, l.Y, w, fm.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                        QString::fromStdString(l.Text));
    canvas.restore();
}

void TRemotePanel::PaintBars(QPainter& canvas) {
    const int w = panel_->width(), h = panel_->height();
    const TRect posTrack = PositionTrack(w, h);
    const TRect volTrack = VolumeTrack(w, h);
    const int x = PositionThumbX(w, opened_, seekPercent_);
    const int vx = VolumeThumbX(w, volume_);
    // The position thumb looks pushed while a seek is pending or the slider is being dragged.
    const bool posPushed = seekPending_ || PosTrack->Tracking();
    const bool volPushed = VolTrack->Tracking();

    if (themed_) {
        const QSize thumb = ThemePartSize(panel_, TThemeClass::Button, 2);
        const int posState = posPushed ? 6 : (opened_ ? 1 : 2);
        // The themed bars are used only if the theme reports a non-empty button part and all four
        // elements draw. The && chain stops at the first failure, and the plain look is then
        // painted over whatever was drawn.
        const bool drawn =
            !thumb.isEmpty() &&
            DrawThemeElement(canvas, panel_, TThemeClass::Button, 4, 1, ToQRect(posTrack)) &&
            DrawThemeElement(canvas, panel_, TThemeClass::Button, 4, 1, ToQRect(volTrack)) &&
            DrawThemeElement(canvas, panel_, TThemeClass::Button, 2, posState,
                             ToQRect(ThemedPositionThumb(h, x, thumb.width(), thumb.height()))) &&
            DrawThemeElement(canvas, panel_, TThemeClass::Button, 2, volPushed ? 6 : 1,
                             ToQRect(ThemedVolumeThumb(h, vx, thumb.width(), thumb.height())));
        if (drawn) return;
    }
    // The plain look: a flat one-pixel frame for each track, push-button thumbs.
    const QPalette& pal = panel_->palette();
    for (const TRect& t : {posTrack, volTrack}) {
        canvas.fillRect(ToQRect(t), pal.color(QPalette::Button));
        canvas.setPen(pal.color(QPalette::WindowText));
        canvas.drawRect(ToQRect(t).adjusted(0, 0, -1, -1));
    }
    const QBrush face = pal.brush(QPalette::Button);
    const QRect posThumb = ToQRect(PositionThumb(w, h, x));
    // The thumb is drawn flat only when nothing is open and no seek is pending or dragged; a
    // pending seek looks pushed even without an open file.
    if (!opened_ && !posPushed) {
        // Inactive: a thumb without its 3D edges.
        qDrawPlainRect(&canvas, posThumb, pal.color(QPalette::Disabled, QPalette::WindowText), 1, &face);
    } else {
        qDrawWinButton(&canvas, posThumb, pal, posPushed, &face);
    }
    // The volume thumb is a button in the plain look, pushed while dragged.
    qDrawWinButton(&canvas, ToQRect(VolumeThumb(w, h, vx)), pal, volPushed, &face);
}

void TRemotePanel::PaintTitle(QPainter& canvas, bool& proced) {
    TVxPanel& p = *a_pnl_Title;
    proced = false; // the title draws its own frame and text
    p.SetPictureSize();
    // TextImage is cleared to the panel colour before the title picture is copied into it.
    p.TextImage.fill(p.Color());
    if (!titleBitmap_.isNull()) {
        QPainter text(&p.TextImage);
        // A title that does not scroll stands where a scrolling one rests.
        const std::vector<std::int32_t> at =
            infoTimer_.isActive() ? scroller_.DrawPositions() : std::vector<std::int32_t>{TTitleScroller::kRestX};
        for (const std::int32_t x : at)
            text.drawImage(x, 0, titleBitmap_);
    }
    if (themed_) {
        QPainter face(&p.Picture);
        // If the themed face draws into Picture, BlendPanelText combines it with TextImage into
        // BlendImage, which is drawn over the panel's rectangle. Otherwise the plain frame below
        // is used.
        if (DrawThemeElement(face, &p, TThemeClass::Button, 1, 3, p.Picture.rect())) {
            face.end();
            BlendPanelText(p);
            canvas.drawImage(p.rect(), p.BlendImage);
            return;
        }
    }
    // The plain look uses the highlight colour on the left and top edges and the shadow colour on
    // the right and bottom. The text picture fills the area inside this one-pixel frame.
    const QRect r = p.rect();
    canvas.setPen(p.ColorHighLight());
    canvas.drawLine(r.left(), r.bottom(), r.left(), r.top());
    canvas.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    canvas.setPen(p.ColorShadow());
    canvas.drawLine(r.right(), r.top(), r.right(), r.bottom() - 1);
    canvas.drawLine(r.right(), r.bottom(), r.left(), r.bottom());
    const QRect inner = r.adjusted(1, 1, -1, -1);
    canvas.drawImage(inner, p.TextImage, inner);
}

void TRemotePanel::PaintDisplay(QPainter& canvas, bool& proced) {
    // Without the theme, proced is left as it is and the panel's own painting stands.
    if (!themed_) return; // the panel draws its frame and caption itself
    proced = false;
    // Its own colour where the style has no face for it (the quick view's display looks the same).
    PaintPositionDisplay(*DisplayPanel, canvas, DisplayPanel->Color(), settings_.Values.NbDisplay);
}

// Right presses and double clicks that become callbacks are swallowed by returning true;
// everything else goes on to QObject's handling.
bool TRemotePanel::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == panel_) Arrange();
        // Title resizes keep the scroller's panel width current between full layouts.
        if (watched == a_pnl_Title) scroller_.SetPanelWidth(a_pnl_Title->width());
        break;
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton) {
            if (watched == bt_Mute && OnMuteRightPress) {
                // The popup point is 22 pixels below the button's top-left corner, in screen
                // coordinates.
                OnMuteRightPress(bt_Mute->mapToGlobal(QPoint(0, 22)));
                // The press is swallowed only when a handler exists; otherwise the button receives
                // it.
                return true;
            }
            if (watched == panel_ && OnContextMenu) {
                OnContextMenu(me->globalPos());
                return true;
            }
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == DisplayPanel) {
            if (OnDisplayDoubleClick) OnDisplayDoubleClick();
            // A double click on the display is consumed even when no handler is set.
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qv
