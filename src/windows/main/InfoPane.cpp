/*
 * Implements IInfoView on the widgets: treeInfo is rebuilt from TInfoNode trees, and the status
 * line, the title line, the tray test and the balloon are handed to the std::function hooks that
 * the window sets. A hook left unset makes its call do nothing, and it makes HiddenInTray answer
 * false. chkExpand expands or collapses the whole tree, and a rebuilt tree is expanded again while
 * the box is checked.
 */
#include "windows/main/InfoPane.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QStyle>
#include <QTreeWidget>

namespace qv {
namespace {

// Works recursively: top-level nodes go straight into the tree, and the others go under their
// parent. Each item keeps its image number in Qt::UserRole.
void AddNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<TInfoNode>& nodes) {
    for (const TInfoNode& node : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, QString::fromStdString(node.Text));
        item->setIcon(0, TInfoPane::ImageIcon(node.Image));
        item->setData(0, Qt::UserRole, node.Image);
        AddNodes(item, tree, node.Children);
    }
}

} // namespace

// Image numbers not listed in the cases, such as iiFile, get the file icon.
QIcon TInfoPane::ImageIcon(int image) {
    // The player's own pictures stand for these; the desktop's style draws them here.
    QStyle::StandardPixmap pixmap = QStyle::SP_FileIcon;
    switch (image) {
    case iiAudioDecoders:
    case iiAudio:
    case iiAudioDecoder:
    case iiMidi:
        pixmap = QStyle::SP_MediaVolume;
        break;
    case iiVideo:
    case iiVideoDecoder:
        pixmap = QStyle::SP_DesktopIcon;
        break;
    case iiNoInfo:
        pixmap = QStyle::SP_MessageBoxInformation;
        break;
    case iiLocation:
        pixmap = QStyle::SP_DirIcon;
        break;
    case iiSize:
        pixmap = QStyle::SP_DriveHDIcon;
        break;
    case iiStreams:
        pixmap = QStyle::SP_FileDialogDetailedView;
        break;
    case iiLength:
        pixmap = QStyle::SP_MediaPlay;
        break;
    case iiTag:
        pixmap = QStyle::SP_FileDialogInfoView;
        break;
    case iiVersion:
        pixmap = QStyle::SP_ComputerIcon;
        break;
    default:
        break;
    }
    return QApplication::style()->standardIcon(pixmap);
}

TInfoPane::TInfoPane(const TFormWidgets& widgets) : w_(widgets) {
    // The toggle acts on the tree shown now; ShowTree applies the box's state again to each new
    // tree.
    connect(w_.chkExpand, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            w_.treeInfo->expandAll();
        else
            w_.treeInfo->collapseAll();
    });
}

void TInfoPane::ShowStatus(const std::string& text) {
    if (OnStatus) OnStatus(QString::fromStdString(text));
}

void TInfoPane::ShowTitle(const std::string& text) {
    if (OnTitle) OnTitle(QString::fromStdString(text));
}

void TInfoPane::ShowTree(const std::vector<TInfoNode>& nodes) {
    QTreeWidget* tree = w_.treeInfo;
    // Updates are turned off while the tree is cleared and refilled, so it repaints only once.
    tree->setUpdatesEnabled(false);
    tree->clear();
    AddNodes(nullptr, tree, nodes);
    if (w_.chkExpand->isChecked()) tree->expandAll();
    tree->setUpdatesEnabled(true);
}

void TInfoPane::PutOnClipboard(const std::string& text) {
    QApplication::clipboard()->setText(QString::fromStdString(text));
}

void TInfoPane::LetEventsRun() {
    // Processes the whole application's pending events, including commands that may close the
    // window or open another file.
    QCoreApplication::processEvents();
}

bool TInfoPane::HiddenInTray() const {
    return InTray && InTray();
}

void TInfoPane::ShowBalloon(const std::string& title, const std::string& text) {
    if (OnBalloon) OnBalloon(QString::fromStdString(title), QString::fromStdString(text));
}

} // namespace qv
