// The widgets of the main window ZIDezeZeva under the names the player gives them (objectName),
// built once when the window is created. The shell wires them; the panes, the on-screen display,
// the tray and the layout modes of later work fill the places held here (the playlist box, the
// information tree, the tag group are there, empty, under their names).
//
//   mMainMenu                       the menu bar (MainMenus builds its items)
//   a_pnl_Main                      video area and tools pane
//     ListSplitter                  the splitter between them
//       VideoSurface                native child window the engine draws the video into; it is
//                                   made once and never recreated (the sink holds its id)
//       a_pnl_Tools                 tools pane (Tag 3)
//         pnl_List                  the pages: aPlayListBox with PlListHeader and ToolList,
//                                   chkExpand and treeInfo, boxAviTags with gropAviTag
//         pnl_Tool                  ToolsBar (tbt_List, tbt_Infos, tbt_DsInfos, tbt_EditTag) and
//                                   bt_ControlState2
//   a_pnl_Remote                    remote panel (Tag 1, RemotePanel fills it)
//   a_ststus                        status bar: VolumePanel, TimePanel, MessagePanel
//
// Every control carries the "Tag" property of the player (its command code) where it has one.
#pragma once

#include <QList>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMainWindow;
class QPushButton;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QWidget;

namespace qv {

class TOrtButton;
class TVxPanel;

// The native child that the video is drawn into: Qt never paints over it.
QWidget* CreateVideoSurface(QWidget* parent);

struct TFormWidgets {
    QWidget* a_pnl_Main = nullptr;
    QSplitter* ListSplitter = nullptr;
    QWidget* VideoSurface = nullptr;
    TVxPanel* a_pnl_Tools = nullptr;
    TVxPanel* pnl_List = nullptr;
    QTreeView* aPlayListBox = nullptr;
    QToolBar* ToolList = nullptr;
    QToolButton* tbt_ListSave = nullptr;
    QToolButton* tbt_ListSaveAs = nullptr;
    QToolButton* tbt_ListAddDir = nullptr;
    QToolButton* tbt_ListChck = nullptr;
    QCheckBox* chkExpand = nullptr;
    QTreeWidget* treeInfo = nullptr;
    QScrollArea* boxAviTags = nullptr;
    QGroupBox* gropAviTag = nullptr;
    QPushButton* btAviTagSave = nullptr;
    QWidget* pnl_Tool = nullptr;
    QToolBar* ToolsBar = nullptr;
    QToolButton* tbt_List = nullptr;
    QToolButton* tbt_Infos = nullptr;
    QToolButton* tbt_DsInfos = nullptr;
    QToolButton* tbt_EditTag = nullptr;
    TOrtButton* bt_ControlState2 = nullptr;
    TVxPanel* a_pnl_Remote = nullptr;
    QStatusBar* a_ststus = nullptr;
    QLabel* VolumePanel = nullptr;
    QLabel* TimePanel = nullptr;
    QLabel* MessagePanel = nullptr;

    // The four tool-mode buttons in Tag order (1..4) and the list tool bar's buttons.
    QList<QToolButton*> ToolModeButtons() const { return {tbt_List, tbt_Infos, tbt_DsInfos, tbt_EditTag}; }
    QList<QToolButton*> ListButtons() const {
        return {tbt_ListSave, tbt_ListSaveAs, tbt_ListAddDir, tbt_ListChck};
    }
};

// Builds the central area and the status bar of form (the remote panel is created empty).
TFormWidgets BuildFormWidgets(QMainWindow& form);

} // namespace qv
