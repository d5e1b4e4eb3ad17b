#include "windows/main/FormLayout.h"

#include <QCheckBox>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QWindow>

#include "controls/VxPanel.h"
#include "controls/vxButton.h"
#include "windows/main/RemotePanel.h"

namespace qv {

bool TFormLayout::ToolsVisible() const {
    return w_.a_pnl_Tools->isVisibleTo(&form_);
}

bool TFormLayout::RemoteVisible() const {
    return w_.a_pnl_Remote->isVisibleTo(&form_);
}

void TFormLayout::ShowTools(bool on) {
    // Without a video the pane is all the window shows: it stays, and so does the wish for it.
    if (!Video()) {
        state_.ViewFlags |= vfTools;
        UpdateLayout();
        return;
    }
    if (on)
        state_.ViewFlags |= vfTools;
    else
        state_.ViewFlags &= static_cast<std::uint8_t>(~vfTools);
    UpdateLayout();
}

void TFormLayout::ShowRemote(bool on) {
    if (!Video()) {
        state_.ViewFlags |= vfRemote;
        UpdateLayout();
        return;
    }
    if (on == RemoteVisible()) return;
    if (on) {
        state_.ViewFlags |= vfRemote;
        // The tools pane comes back as it was when the panel went.
        if (state_.ShowOnVideo) state_.ViewFlags |= vfTools;
    } else {
        state_.ViewFlags &= static_cast<std::uint8_t>(~vfRemote);
        state_.ShowOnVideo = ToolsVisible();
        state_.ViewFlags &= static_cast<std::uint8_t>(~vfTools);
    }
    UpdateLayout();
}

bool TFormLayout::IsFullScreen() const {
    return form_.isFullScreen();
}

void TFormLayout::SetFullScreen(bool on) {
    // A file without a picture is never shown in full screen, and the wish is not kept for the
    // next video.
    if (on && !Video()) {
        state_.ViewFlags &= static_cast<std::uint8_t>(~vfFullScreen);
        return;
    }
    if (on)
        state_.ViewFlags |= vfFullScreen;
    else
        state_.ViewFlags &= static_cast<std::uint8_t>(~vfFullScreen);
    UpdateLayout();
}

bool TFormLayout::IsStayOnTop() const {
    const QWindow* handle = form_.windowHandle();
    return handle && (handle->flags() & Qt::WindowStaysOnTopHint);
}

void TFormLayout::SetStayOnTop(bool on) {
    // On the window handle: changing the widget's flags would make a new native window, and the
    // video sink holds the old one's child.
    form_.winId();
    if (QWindow* handle = form_.windowHandle()) handle->setFlag(Qt::WindowStaysOnTopHint, on);
}

TVideoRect TFormLayout::VideoArea() const {
    return TVideoRect{0, 0, w_.VideoSurface->width(), w_.VideoSurface->height()};
}

void TFormLayout::SetToolMode(int mode) {
    state_.ToolMode = static_cast<std::uint8_t>(mode);
    const bool list = mode == tmPlaylist;
    const bool tree = mode == tmFileInfo || mode == tmSystemInfo;
    const bool tags = mode == tmTagEditor;
    w_.aPlayListBox->setVisible(list);
    w_.ToolList->setVisible(list);
    w_.chkExpand->setVisible(tree);
    w_.treeInfo->setVisible(tree);
    w_.boxAviTags->setVisible(tags);
    const QList<QToolButton*> buttons = w_.ToolModeButtons();
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked(mode == i + 1);
    if (OnToolModeShown) OnToolModeShown(mode);
}

void TFormLayout::UpdateLayout() {
    const bool video = Video();
    form_.setUpdatesEnabled(false);

    const bool wantFull = (state_.ViewFlags & vfFullScreen) != 0;
    if (wantFull && !video) state_.ViewFlags &= static_cast<std::uint8_t>(~vfFullScreen);
    if (wantFull && video && !form_.isFullScreen()) {
        form_.menuBar()->setVisible(false);
        w_.a_ststus->setVisible(false);
        form_.showFullScreen();
    } else if (!(state_.ViewFlags & vfFullScreen) && form_.isFullScreen()) {
        form_.showNormal();
        form_.menuBar()->setVisible(true);
        w_.a_ststus->setVisible(true);
    }

    const bool remote = !video || (state_.ViewFlags & vfRemote) != 0;
    w_.a_pnl_Remote->setVisible(remote);
    const bool tools = !video || (state_.ViewFlags & vfTools) != 0;
    w_.VideoSurface->setVisible(video);
    w_.a_pnl_Tools->setVisible(tools);
    remote_.ShowToolsButton(video, tools);
    w_.bt_ControlState2->setVisible(!remote);
    form_.setMinimumSize(remote ? 430 : 0, tools ? 300 : 0);

    form_.setUpdatesEnabled(true);
}

} // namespace qv
