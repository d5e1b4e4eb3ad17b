/*
 * Builds the main window's widget tree once and returns pointers to its widgets in a TFormWidgets.
 * Each widget is parented into the form's tree, so the form owns them. The central widget stacks
 * the splitter (video surface left, tools pane right) above the fixed-height remote panel, and the
 * status bar holds three labels. BuildPages puts every page's widgets into pnl_List at once and
 * leaves their visibility to the layout code. BuildToolBar adds the tool-mode buttons and the
 * second panel-state button below the pages, so both need a_pnl_Tools and pnl_List to exist first.
 */
#include "windows/main/FormWidgets.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPaintEngine>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/VideoSurface.h"
#include "controls/VxPanel.h"
#include "controls/vxButton.h"

namespace qv {
namespace {

// Tag 0 stands for none and leaves the "Tag" property unset.
template <typename W> W* Named(W* widget, const char* name, int tag = 0) {
    widget->setObjectName(QString::fromLatin1(name));
    if (tag != 0) widget->setProperty("Tag", tag);
    return widget;
}

QToolButton* ToolButton(QToolBar* bar, const char* name, int tag, QStyle::StandardPixmap icon,
                        bool checkable) {
    auto* b = Named(new QToolButton(bar), name, tag);
    // Icons are the bar's style standard pixmaps; only the mode buttons are made checkable.
    b->setIcon(bar->style()->standardIcon(icon));
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
}

void BuildPages(TFormWidgets& w) {
    // Stretch 1 on the list, the tree and the scroll area lets whichever page is visible take the
    // pane's height.
    auto* pages = new QVBoxLayout(w.pnl_List);
    pages->setContentsMargins(0, 0, 0, 0);
    pages->setSpacing(0);

    // Playlist page: the list box under its header, the list tool bar below.
    w.aPlayListBox = Named(new QTreeView(w.pnl_List), "aPlayListBox");
    w.aPlayListBox->setRootIsDecorated(false);
    w.aPlayListBox->setUniformRowHeights(true);
    w.aPlayListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    w.aPlayListBox->header()->setObjectName(QStringLiteral("PlListHeader"));
    pages->addWidget(w.aPlayListBox, 1);
    w.ToolList = Named(new QToolBar(w.pnl_List), "ToolList");
    w.ToolList->setIconSize(QSize(16, 16));
    w.tbt_ListSave = ToolButton(w.ToolList, "tbt_ListSave", 13, QStyle::SP_DialogSaveButton, false);
    w.tbt_ListSaveAs = ToolButton(w.ToolList, "tbt_ListSaveAs", 14, QStyle::SP_DriveFDIcon, false);
    w.tbt_ListAddDir = ToolButton(w.ToolList, "tbt_ListAddDir", 12, QStyle::SP_DirOpenIcon, false);
    w.tbt_ListChck = ToolButton(w.ToolList, "tbt_ListChck", 420, QStyle::SP_DialogResetButton, false);
    pages->addWidget(w.ToolList);

    // Information pages: the check box above the tree.
    w.chkExpand = Named(new QCheckBox(w.pnl_List), "chkExpand");
    pages->addWidget(w.chkExpand);
    w.treeInfo = Named(new QTreeWidget(w.pnl_List), "treeInfo");
    w.treeInfo->setHeaderHidden(true);
    pages->addWidget(w.treeInfo, 1);

    // Tag editor page: the tag group in its scroll box, the save button in the group.
    w.boxAviTags = Named(new QScrollArea(w.pnl_List), "boxAviTags");
    w.boxAviTags->setFrameShape(QFrame::NoFrame);
    w.boxAviTags->setWidgetResizable(true);
    w.gropAviTag = Named(new QGroupBox, "gropAviTag");
    auto* tags = new QVBoxLayout(w.gropAviTag);
    w.btAviTagSave = Named(new QPushButton(w.gropAviTag), "btAviTagSave");
    w.btAviTagSave->setEnabled(false);
    // The stretch above pushes the save button to the bottom of the group.
    tags->addStretch(1);
    tags->addWidget(w.btAviTagSave, 0, Qt::AlignRight);
    // setWidget reparents the group, created without a parent, into the scroll area, which then
    // owns it.
    w.boxAviTags->setWidget(w.gropAviTag);
    pages->addWidget(w.boxAviTags, 1);
}

void BuildToolBar(TFormWidgets& w) {
    w.pnl_Tool = Named(new QWidget(w.a_pnl_Tools), "pnl_Tool");
    // The fixed height of 26 holds the 22-pixel bt_ControlState2 with room to spare.
    w.pnl_Tool->setFixedHeight(26);
    auto* row = new QHBoxLayout(w.pnl_Tool);
    row->setContentsMargins(0, 0, 2, 0);
    row->setSpacing(0);
    w.ToolsBar = Named(new QToolBar(w.pnl_Tool), "ToolsBar");
    w.ToolsBar->setIconSize(QSize(16, 16));
    w.tbt_List = ToolButton(w.ToolsBar, "tbt_List", 1, QStyle::SP_FileDialogListView, true);
    w.tbt_Infos = ToolButton(w.ToolsBar, "tbt_Infos", 2, QStyle::SP_FileDialogInfoView, true);
    w.tbt_DsInfos = ToolButton(w.ToolsBar, "tbt_DsInfos", 3, QStyle::SP_ComputerIcon, true);
    w.tbt_EditTag = ToolButton(w.ToolsBar, "tbt_EditTag", 4, QStyle::SP_FileDialogDetailedView, true);
    for (QToolButton* b : w.ToolModeButtons())
        b->setContextMenuPolicy(Qt::CustomContextMenu);
    row->addWidget(w.ToolsBar, 1);
    w.bt_ControlState2 = Named(new TOrtButton(w.pnl_Tool), "bt_ControlState2", 200);
    w.bt_ControlState2->setFixedSize(22, 22);
    w.bt_ControlState2->setVisible(false); // shown while the remote panel is hidden
    row->addWidget(w.bt_ControlState2);
}

} // namespace

QWidget* CreateVideoSurface(QWidget* parent) {
    // The surface gets its object name here, in one place.
    return Named(new TVideoSurface(parent), "VideoSurface");
}

TFormWidgets BuildFormWidgets(QMainWindow& form) {
    TFormWidgets w;
    auto* client = Named(new QWidget(&form), "a_pnl_Client");
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    w.a_pnl_Main = Named(new QWidget(client), "a_pnl_Main");
    auto* mainBox = new QHBoxLayout(w.a_pnl_Main);
    mainBox->setContentsMargins(0, 0, 0, 0);
    w.ListSplitter = Named(new QSplitter(Qt::Horizontal, w.a_pnl_Main), "ListSplitter");
    // UpdateLayout and FitToVideo add this handle width of 5 to their sums.
    w.ListSplitter->setHandleWidth(5);
    // Neither pane can be dragged down to nothing.
    w.ListSplitter->setChildrenCollapsible(false);
    w.VideoSurface = CreateVideoSurface(w.ListSplitter);
    w.VideoSurface->setVisible(false); // until a video is shown
    w.a_pnl_Tools = Named(new TVxPanel(w.ListSplitter), "a_pnl_Tools", 3);
    // The tools pane never gets narrower than 110 pixels, whatever width is remembered.
    w.a_pnl_Tools->setMinimumWidth(110);
    w.ListSplitter->addWidget(w.VideoSurface);
    w.ListSplitter->addWidget(w.a_pnl_Tools);
    // Index 0 is the video and index 1 the tools pane, the order UpdateLayout's setSizes uses. On
    // a window resize the video takes the change and the tools keep their width.
    w.ListSplitter->setStretchFactor(0, 1);
    w.ListSplitter->setStretchFactor(1, 0);
    mainBox->addWidget(w.ListSplitter);

    auto* tools = new QVBoxLayout(w.a_pnl_Tools);
    tools->setContentsMargins(2, 2, 2, 2);
    tools->setSpacing(0);
    w.pnl_List = Named(new TVxPanel(w.a_pnl_Tools), "pnl_List");
    tools->addWidget(w.pnl_List, 1);
    BuildPages(w);
    BuildToolBar(w);
    tools->addWidget(w.pnl_Tool);

    w.a_pnl_Remote = Named(new TVxPanel(client), "a_pnl_Remote", 1);
    // The remote panel's height is fixed at 84; FitToVideo reads it as the remote's share of the
    // window height.
    w.a_pnl_Remote->setFixedHeight(84);
    column->addWidget(w.a_pnl_Main, 1);
    column->addWidget(w.a_pnl_Remote);
    form.setCentralWidget(client);

    w.a_ststus = Named(new QStatusBar(&form), "a_ststus");
    // The size grip lets the window be resized from the status bar's corner.
    w.a_ststus->setSizeGripEnabled(true);
    w.VolumePanel = Named(new QLabel(w.a_ststus), "VolumePanel");
    w.VolumePanel->setFixedWidth(101);
    w.VolumePanel->setAlignment(Qt::AlignCenter);
    w.TimePanel = Named(new QLabel(QStringLiteral("0:00:00"), w.a_ststus), "TimePanel");
    w.TimePanel->setMinimumWidth(50);
    w.TimePanel->setAlignment(Qt::AlignCenter);
    w.MessagePanel = Named(new QLabel(w.a_ststus), "MessagePanel");
    w.a_ststus->addWidget(w.VolumePanel);
    w.a_ststus->addWidget(w.TimePanel);
    w.a_ststus->addWidget(w.MessagePanel, 1);
    form.setStatusBar(w.a_ststus);
    return w;
}

} // namespace qv
