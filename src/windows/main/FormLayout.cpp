/*
 * Applies the layout plan to the main window's widgets. ShowTools, ShowRemote and SetFullScreen
 * pass the current ViewFlags through a rule from WindowLayout.h, store the returned flags in the
 * shared player state, and call UpdateLayout only when the rule asks for it. UpdateLayout gathers
 * the window's present state into a TLayoutInput, writes PlanLayout's flags, ShowOnVideo and tools
 * width back to the state, and only then shows, hides and sizes the widgets. Full screen saves the
 * normal geometry on entry and restores it on leaving. Event filters on the video surface and the
 * tools pane drive the pointer-hide timer and record the pane's width, and window moves go through
 * FitOnScreens with frame margins measured from the visible window.
 */
#include "windows/main/FormLayout.h"

#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QWindow>

#include "controls/VxPanel.h"
#include "controls/vxButton.h"
#include "windows/main/RemotePanel.h"
#include "windows/main/WindowLayout.h"
#include "windows/main/WindowPlacement.h"

namespace qv {
namespace {

// Collects each screen's available geometry in QGuiApplication's order. Primary becomes the index
// of the primary screen and keeps TScreens' default when no screen matches.
TScreens ScreenAreas() {
    TScreens s;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        const QRect a = screens[i]->availableGeometry();
        s.Areas.push_back({a.x(), a.y(), a.width(), a.height()});
        if (screens[i] == QGuiApplication::primaryScreen()) s.Primary = static_cast<std::size_t>(i);
    }
    return s;
}

} // namespace

// The hide timer is single-shot and each pointer move restarts it, so it fires once, kCursorHideMs
// after the last move. Its timeout checks full screen and video again because either may have
// ended while it ran.
TFormLayout::TFormLayout(QMainWindow& form, const TFormWidgets& widgets, TRemotePanel& remote,
                         TPlayerState& state, TSettingsContext& settings)
    : form_(form), w_(widgets), remote_(remote), state_(state), settings_(settings) {
    cursorTimer_.setSingleShot(true);
    connect(&cursorTimer_, &QTimer::timeout, this, [this] {
        if (IsFullScreen() && Video()) SetCursorShown(false);
    });
    // Moves over the video come without a button held too: they show the pointer again.
    w_.VideoSurface->setMouseTracking(true);
    w_.VideoSurface->installEventFilter(this);
    w_.a_pnl_Tools->installEventFilter(this);
    // A drag of the splitter handle records the new tools width too, besides the pane's resize
    // events caught by the filter.
    connect(w_.ListSplitter, &QSplitter::splitterMoved, this, [this] { RememberToolsWidth(); });
}

bool TFormLayout::ToolsVisible() const {
    // isVisibleTo(&form_) is measured against the form, so it can be true while the form itself is
    // still hidden.
    return w_.a_pnl_Tools->isVisibleTo(&form_);
}

bool TFormLayout::RemoteVisible() const {
    return w_.a_pnl_Remote->isVisibleTo(&form_);
}

void TFormLayout::ShowTools(bool on) {
    // The rule decides both the new flags and whether a relayout is needed. The flags are stored
    // even when no relayout follows.
    const TFlagChange c = ShowToolsRule(state_.ViewFlags, Video(), on);
    state_.ViewFlags = c.Flags;
    if (c.Layout) UpdateLayout();
}

void TFormLayout::ShowRemote(bool on) {
    // This rule also takes whether the remote panel is visible right now.
    const TFlagChange c = ShowRemoteRule(state_.ViewFlags, Video(), RemoteVisible(), on);
    state_.ViewFlags = c.Flags;
    if (c.Layout) UpdateLayout();
}

bool TFormLayout::IsFullScreen() const {
    return form_.isFullScreen();
}

void TFormLayout::SetFullScreen(bool on) {
    const TFlagChange c = FullScreenRule(state_.ViewFlags, Video(), on);
    state_.ViewFlags = c.Flags;
    if (c.Layout) UpdateLayout();
}

bool TFormLayout::IsStayOnTop() const {
    const QWindow* handle = form_.windowHandle();
    return handle && (handle->flags() & Qt::WindowStaysOnTopHint);
}

void TFormLayout::SetStayOnTop(bool on) {
    // winId() makes the native window exist so windowHandle() is not null. The flag goes on the
    // QWindow, leaving the widget's flags and its native window untouched.
    form_.winId();
    if (QWindow* handle = form_.windowHandle()) handle->setFlag(Qt::WindowStaysOnTopHint, on);
}

TVideoRect TFormLayout::VideoArea() const {
    // Origin 0,0: the rectangle is in the video surface's own coordinates.
    return TVideoRect{0, 0, w_.VideoSurface->width(), w_.VideoSurface->height()};
}

void TFormLayout::SetToolMode(int mode) {
    state_.ToolMode = static_cast<std::uint8_t>(mode);
    // Each page's widgets are shown only for its mode; tmFileInfo and tmSystemInfo share the check
    // box and the tree.
    const bool list = mode == tmPlaylist;
    const bool tree = mode == tmFileInfo || mode == tmSystemInfo;
    const bool tags = mode == tmTagEditor;
    w_.aPlayListBox->setVisible(list);
    w_.ToolList->setVisible(list);
    w_.chkExpand->setVisible(tree);
    w_.treeInfo->setVisible(tree);
    w_.boxAviTags->setVisible(tags);
    const QList<QToolButton*> buttons = w_.ToolModeButtons();
    // Button i is checked exactly when mode equals i + 1, matching the buttons' Tags 1..4. For
    // example, mode 3 checks tbt_DsInfos and unchecks the other three.
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked(mode == i + 1);
    if (OnToolModeShown) OnToolModeShown(mode);
}

void TFormLayout::UpdateLayout() {
    const bool video = Video();
    TLayoutInput in;
    in.Flags = state_.ViewFlags;
    in.Video = video;
    in.FullScreenNow = IsFullScreen();
    in.RemoteVisibleNow = RemoteVisible();
    in.ToolsVisibleNow = ToolsVisible();
    in.ShowOnVideo = state_.ShowOnVideo;
    in.ToolsWidth = state_.ToolsWidth;
    in.MainWidth = w_.ListSplitter->width();
    in.OsdMode = settings_.Values.OsdMode;
    // The plan is computed from the state before any widget changes, and its results are written
    // back first, so the callbacks at the end see the new state.
    const TLayoutPlan plan = PlanLayout(in);
    state_.ViewFlags = plan.Flags;
    state_.ShowOnVideo = plan.ShowOnVideo;
    state_.ToolsWidth = plan.ToolsWidth;

    // Updates stay off while widgets are shown, hidden and resized, so the window repaints once
    // after all of them.
    form_.setUpdatesEnabled(false);
    if (plan.EnterFullScreen)
        EnterFullScreen();
    else if (plan.LeaveFullScreen)
        LeaveFullScreen();
    w_.a_pnl_Remote->setVisible(plan.RemoteVisible);
    w_.VideoSurface->setVisible(video);
    w_.a_pnl_Tools->setVisible(plan.ToolsVisible);
    if (video && plan.ToolsVisible) {
        // Beside the picture at its remembered width; the picture takes the rest.
        const int total = w_.ListSplitter->width();
        const int tools = plan.ToolsWidth;
        // Example: a 1000-wide splitter, tools 300 and handle 5 give sizes {695, 300}; a tools
        // width above total minus handle leaves the picture 0.
        w_.ListSplitter->setSizes({std::max(total - tools - w_.ListSplitter->handleWidth(), 0), tools});
    }
    remote_.ShowToolsButton(plan.PlayListEnabled, plan.PlayListDown);
    w_.bt_ControlState2->setVisible(plan.ControlState2Visible);
    form_.setMinimumSize(plan.MinWidth, plan.MinHeight);
    // Only the first three buttons are set here, from what is actually visible; the tag editor
    // button keeps the state SetToolMode gave it.
    const QList<QToolButton*> buttons = w_.ToolModeButtons();
    const bool tree = w_.treeInfo->isVisibleTo(&form_);
    buttons[0]->setChecked(w_.aPlayListBox->isVisibleTo(&form_));
    buttons[1]->setChecked(tree && state_.ToolMode == tmFileInfo);
    buttons[2]->setChecked(tree && state_.ToolMode == tmSystemInfo);
    form_.setUpdatesEnabled(true);

    // The callbacks run after updates are back on. OnFullScreenChanged fires only when the plan
    // entered or left full screen.
    if (OnOsdAllowed) OnOsdAllowed(plan.OsdVisible);
    if ((plan.EnterFullScreen || plan.LeaveFullScreen) && OnFullScreenChanged) OnFullScreenChanged();
}

void TFormLayout::UpdateOsd() {
    if (OnOsdAllowed) OnOsdAllowed(OsdAllowed(settings_.Values.OsdMode, IsFullScreen(), Video()));
}

// ---- full screen ------------------------------------------------------------------------------

void TFormLayout::EnterFullScreen() {
    wasMaximized_ = form_.isMaximized();
    // For a maximised window normalGeometry() is its restored place; geometry() would be the
    // maximised one.
    normalGeometry_ = wasMaximized_ ? form_.normalGeometry() : form_.geometry();
    form_.menuBar()->setVisible(false);
    w_.a_ststus->setVisible(false);
    // On the screen the window is on (the window manager's full screen of this window).
    form_.showFullScreen();
    // The pointer starts shown and is hidden unless it moves. lastPointer_ is the reference, so a
    // move event at the same spot does not restart the timer.
    SetCursorShown(true);
    lastPointer_ = QCursor::pos();
    cursorTimer_.start(kCursorHideMs);
}

void TFormLayout::LeaveFullScreen() {
    // The timer is stopped first so it cannot hide the pointer in the normal window.
    cursorTimer_.stop();
    SetCursorShown(true);
    form_.menuBar()->setVisible(true);
    w_.a_ststus->setVisible(true);
    // A maximised window is only maximised again; the saved normal geometry is not applied on this
    // path.
    if (wasMaximized_) {
        form_.showMaximized();
        return;
    }
    form_.showNormal();
    // The place and size from before, whatever the window manager kept of them.
    if (normalGeometry_.isValid()) form_.setGeometry(normalGeometry_);
}

void TFormLayout::PointerOverVideo(const QPoint& globalPos, bool press) {
    if (!IsFullScreen() || !Video()) return;
    // A move that leaves the global position unchanged is ignored; a press always shows the
    // pointer and restarts the timer.
    if (!press && globalPos == lastPointer_) return;
    lastPointer_ = globalPos;
    SetCursorShown(true);
    // Hidden 2 s after the last move, not the first.
    cursorTimer_.start(kCursorHideMs);
}

void TFormLayout::SetCursorShown(bool shown) {
    // cursorHidden_ mirrors the cursor set on the surface, for CursorHidden().
    cursorHidden_ = !shown;
    if (shown)
        w_.VideoSurface->unsetCursor();
    else
        w_.VideoSurface->setCursor(Qt::BlankCursor);
}

// ---- tools pane -------------------------------------------------------------------------------

void TFormLayout::RememberToolsWidth() {
    // Recorded only while the pane stands beside a video with a real width, so the full-window
    // pane of other kinds or a zero width never overwrites the remembered width.
    if (Video() && ToolsVisible() && w_.a_pnl_Tools->width() > 0) state_.ToolsWidth = w_.a_pnl_Tools->width();
}

bool TFormLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == w_.VideoSurface) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) {
            const auto* me = static_cast<QMouseEvent*>(event);
            PointerOverVideo(me->globalPos(), event->type() == QEvent::MouseButtonPress);
        }
    } else if (watched == w_.a_pnl_Tools && event->type() == QEvent::Resize && form_.isVisible()) {
        RememberToolsWidth();
    }
    // No event is consumed: the surface and the pane still receive every event they are sent.
    return QObject::eventFilter(watched, event);
}

// ---- the window's place -----------------------------------------------------------------------

void TFormLayout::MoveWindow(const TWindowRect& r) {
    TFrameMargins frame;
    // Margins are measured only once the window is visible; before that they stay at
    // TFrameMargins' defaults.
    if (form_.isVisible()) {
        const QRect outer = form_.frameGeometry();
        const QRect inner = form_.geometry();
        // Example: outer (0,0)-(809,629) and inner (8,31)-(801,621) give left 8, top 31, right 8,
        // bottom 8.
        frame = {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                 outer.bottom() - inner.bottom()};
    }
    const TWindowRect fitted = FitOnScreens(r, ScreenAreas(), frame, form_.minimumWidth(), form_.minimumHeight());
    form_.setGeometry(fitted.X, fitted.Y, fitted.W, fitted.H);
}

void TFormLayout::PlaceWindow(TMediaKind kind, int x, int y, int width, int height) {
    state_.MediaKind = kind;
    // Without a host, or in any mode but quick view, the window is placed. Quick view leaves the
    // geometry alone, sets the remote flag and disables both panel-state buttons.
    const bool quickView = host_ && host_->Mode() == THostMode::QuickView;
    if (!quickView) {
        TPlacementInput in;
        in.SizeRule = settings_.ReadInt(keys::INT_SIZE);
        in.PosRule = settings_.ReadInt(keys::INT_POS);
        in.Lister = {x, y, width, height};
        in.Current = {form_.geometry().x(), form_.geometry().y(), form_.width(), form_.height()};
        // Each saved value falls back to the current geometry's, so a missing key keeps that
        // coordinate where it is.
        in.Saved = {
            settings_.ReadInt(keys::INT_SZ_X, in.Current.X), settings_.ReadInt(keys::INT_SZ_Y, in.Current.Y),
            settings_.ReadInt(keys::INT_SZ_W, in.Current.W), settings_.ReadInt(keys::INT_SZ_H, in.Current.H)};
        in.KeepSize = Video() && state_.UseVideoSize;
        const TScreens screens = ScreenAreas();
        const TWindowRect primary =
            screens.Areas.empty() ? TWindowRect{0, 0, 0, 0} : screens.Areas[screens.Primary];
        MoveWindow(PlaceWindowRect(in, primary));
    } else {
        state_.ViewFlags |= vfRemote;
        remote_.bt_ControlState->setEnabled(false);
        w_.bt_ControlState2->setEnabled(false);
    }
    // The caption is refreshed in both branches.
    if (OnCaption) OnCaption();
}

void TFormLayout::RestoreSavedRect() {
    const QRect g = form_.geometry();
    MoveWindow({settings_.ReadInt(keys::INT_SZ_X, g.x()), settings_.ReadInt(keys::INT_SZ_Y, g.y()),
                settings_.ReadInt(keys::INT_SZ_W, g.width()), settings_.ReadInt(keys::INT_SZ_H, g.height())});
}

void TFormLayout::FitToVideo(int videoW, int videoH) {
    // Nothing happens without UseVideoSize, in full screen, or for a zero or negative video size.
    if (!state_.UseVideoSize || IsFullScreen() || videoW <= 0 || videoH <= 0) return;
    TVideoFit fit;
    fit.VideoW = videoW;
    fit.VideoH = videoH;
    // Only what is visible to the form is added: the tools width plus the splitter handle, the
    // menu's and status bar's hinted heights, and the remote's actual height.
    if (ToolsVisible()) fit.ToolsW = w_.a_pnl_Tools->width() + w_.ListSplitter->handleWidth();
    if (form_.menuBar()->isVisibleTo(&form_)) fit.MenuH = form_.menuBar()->sizeHint().height();
    if (RemoteVisible()) fit.RemoteH = w_.a_pnl_Remote->height();
    if (w_.a_ststus->isVisibleTo(&form_)) fit.StatusH = w_.a_ststus->sizeHint().height();
    std::int32_t w = 0, h = 0;
    VideoFitSize(fit, w, h);
    // The position stays; only the size comes from the fit, and MoveWindow then keeps the window
    // on the screens.
    MoveWindow({form_.geometry().x(), form_.geometry().y(), w, h});
}

} // namespace qv
