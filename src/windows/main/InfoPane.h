// The information pages of the tools pane (tool modes 2 and 3): the tree treeInfo with the
// check box chkExpand above it. It shows what InfoController decides (IInfoView) and hands the
// status line, the title line and the tray balloon to the window through its hooks.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "windows/main/FormWidgets.h"
#include "windows/main/InfoController.h"

class QIcon;
class QTreeWidgetItem;

namespace qv {

class TInfoPane final : public QObject, public IInfoView {
public:
    explicit TInfoPane(const TFormWidgets& widgets);

    // IInfoView
    void ShowStatus(const std::string& text) override;
    void ShowTitle(const std::string& text) override;
    void ShowTree(const std::vector<TInfoNode>& nodes) override;
    void PutOnClipboard(const std::string& text) override;
    void LetEventsRun() override;
    bool HiddenInTray() const override;
    void ShowBalloon(const std::string& title, const std::string& text) override;

    // The window's parts the pane speaks to.
    std::function<void(const QString& text)> OnStatus;
    std::function<void(const QString& text)> OnTitle;
    std::function<bool()> InTray;
    std::function<void(const QString& title, const QString& text)> OnBalloon;

    // The icon of an image number of the tree.
    static QIcon ImageIcon(int image);

private:
    const TFormWidgets& w_;
};

} // namespace qv
