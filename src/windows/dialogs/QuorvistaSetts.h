// TMediaSetts, the settings dialog of the main window (its "Settings" command): twelve pages
// chosen from a tree, previews of the display, title line, playlist and OSD looks, and on OK the
// settings file written with the groups that changed reported to the main window. The dialog is
// a view of TSettsModel (SettsModel.h), which holds every value and rule; each control hands the
// user's change to the model and the dialog then shows the model again.
//
// While the dialog exists it holds the settings lock (StartLock.h), so that the file manager's
// viewer declines new files meanwhile, in any process.
//
// Escape and closing the window cancel; Enter never confirms (it belongs to the key and mask
// fields). Whether confirmed or not, the page shown last is remembered for the next time.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

#include "windows/dialogs/logic/SettsModel.h"

class QCheckBox;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class TKeyField;
class TRadioGroup;
class TMaskEdit;
class TSampleListBox;
class TSettingsDialogLock;
class TVxPanel;

class TMediaSetts : public QDialog {
public:
    // settings: the window's, which the dialog shows and OK writes.
    TMediaSetts(QWidget* owner, TSettingsContext& settings, TSettsEnvironment env);
    ~TMediaSetts() override;

    TSettsModel& Model() { return model_; }
    std::uint16_t ChangedGroups() const { return model_.ChangedGroups(); }
    bool HoldsSettingsLock() const;

    QTreeWidget* Tree() const { return tree_; }
    QStackedWidget* Pages() const { return pages_; }
    QMenu* MaskMenu() const { return pmInfos_; }

    // btOk: the model writes the settings file, then the dialog ends with OK.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Builders of the pages (SettsPages.cpp).
    QWidget* BuildWindowPage();
    QWidget* BuildOsdPage();
    QWidget* BuildListPage();
    QWidget* BuildListViewPage();
    QWidget* BuildRemotePage();
    QWidget* BuildKeyboardPage();
    QWidget* BuildSystemPage();
    QWidget* BuildInfosPage();
    QWidget* BuildSoundPage();
    QWidget* BuildEventsPage();
    QWidget* BuildSysEventsPage();
    QWidget* BuildAboutPage();

    void BuildTree();
    void BuildMaskMenu();
    // Shows the model again in every control.
    void Sync();

    // Small builders: a control bound to the model. get and enabled are asked at every Sync;
    // set runs on the user's change, and the dialog is shown again after it.
    QCheckBox* Check(QWidget* parent, const char* name, int textId, std::function<bool()> get,
                     std::function<void(bool)> set, std::function<bool()> enabled = {});
    QPushButton* Button(QWidget* parent, const char* name, const QString& caption,
                        std::function<void()> click);
    TRadioGroup* Radio(QWidget* parent, const char* name, int tag, std::function<int()> get,
                       std::function<void(int)> set);
    void OnSync(std::function<void()> sync) { syncs_.push_back(std::move(sync)); }

    // The font and colour dialogs (through Dialogs(), so that tests answer them).
    void ChooseFont(TFontDesc start, const std::function<void(const TFontDesc&)>& chosen);
    void ChooseColor(TColor start, const std::function<void(TColor)>& chosen);
    void PopupMaskMenu(QPushButton* button, TMaskEdit* field);

    // The interface text of id.
    QString Text(int id) const;

    TSettingsContext& settings_;
    TSettsModel model_;
    std::unique_ptr<TSettingsDialogLock> lock_;
    std::vector<std::function<void()>> syncs_;
    bool syncing_ = false;

    QTreeWidget* tree_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QMenu* pmInfos_ = nullptr;
    TMaskEdit* maskTarget_ = nullptr;
    QTreeWidget* keyList_ = nullptr;
    TKeyField* keyField_ = nullptr;
    TSampleListBox* sampleList_ = nullptr;
    QWidget* titleFontButton_ = nullptr; // btFnt_Title1
    QWidget* timeFontButton_ = nullptr;  // btFnt_Time1
    std::array<TVxPanel*, 3> osdPreviews_{};
    TVxPanel* displayPreview_ = nullptr;
    TVxPanel* titlePreview_ = nullptr;
};

} // namespace qv
