/*
 * Builds the settings dialog as a view over TSettsModel. The constructor creates the page tree and
 * a stacked widget, calls the twelve page builders in a fixed order, builds the tree and then
 * fills every control once through Sync. Each bound control registers a refresh closure with
 * OnSync. A user change calls the control's setter on the model, then Sync reruns every closure,
 * with syncing_ set so that signals raised by those refreshes are not taken as new user changes.
 * The font and colour pickers and the mask menu take the same path, write to the model and then
 * Sync. OK commits the model before the dialog ends, and the destructor stores the last page on OK
 * and Cancel alike.
 */
#include "windows/dialogs/QuorvistaSetts.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <iterator>

#include "controls/APIDialogs.h"
#include "controls/XPControls.h"
#include "windows/dialogs/SettingsDialogLock.h"
#include "windows/dialogs/SettsWidgets.h"
#include "windows/dialogs/logic/InfoMaskMenu.h"

namespace qv {
namespace {

// Fixed pixel width of the page tree; the page stack takes the rest of the row because it is added
// with stretch 1.
constexpr int kTreeWidth = 161;
// Text id of the Cancel button's caption, while OK's caption is a fixed string.
constexpr int kCancelText = 8001;

// The tree's images by image index (the pictures are the desktop style's own).
QIcon TreeImage(int image) {
    // Indexed by TSettsPageDef::Image, so the position of an entry is the mapping: inserting one
    // shifts the icon of every page with a higher image index.
    static const QStyle::StandardPixmap kImages[] = {
        QStyle::SP_DesktopIcon,            // 0 window
        QStyle::SP_FileDialogDetailedView, // 1 playlist
        QStyle::SP_FileDialogListView,     // 2 view
        QStyle::SP_MediaPlay,              // 3 remote
        QStyle::SP_DialogApplyButton,      // 4 keyboard
        QStyle::SP_DriveHDIcon,            // 5
        QStyle::SP_ComputerIcon,           // 6 system
        QStyle::SP_MediaVolume,            // 7 sound
        QStyle::SP_MessageBoxWarning,      // 8 system events
        QStyle::SP_MessageBoxInformation,  // 9 events
        QStyle::SP_FileDialogInfoView,     // 10 information
        QStyle::SP_TitleBarMaxButton,      // 11 OSD
        QStyle::SP_MessageBoxQuestion,     // 12 about
    };
    // Any index outside the table, negative ones included, yields a null icon, so that tree entry
    // shows no picture instead of reading past the array.
    if (image < 0 || image >= static_cast<int>(std::size(kImages))) return {};
    return QApplication::style()->standardIcon(kImages[image]);
}

} // namespace

// The lock member is created here, so the settings lock is sought as soon as the dialog exists,
// before any page is built. model_ is complete before the builders run, and their bound closures
// read it.
TMediaSetts::TMediaSetts(QWidget* owner, TSettingsContext& settings, TSettsEnvironment env)
    : QDialog(owner), settings_(settings), model_(settings, std::move(env)),
      lock_(std::make_unique<TSettingsDialogLock>()) {
    setObjectName(QStringLiteral("MediaSetts"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromLatin1(kDialogCaption));
    setMinimumSize(508, 297);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("aTreeView"));
    tree_->setAccessibleName(Text(8500) + QStringLiteral(" / ") + Text(8000));
    tree_->setFixedWidth(kTreeWidth);
    tree_->setHeaderHidden(true);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));

    // One builder per stacked page, in the order of SettsPages(). The loop below names each page
    // from SettsPages()[pages_->count()], and the tree selects pages by the same position, so the
    // n-th builder must produce the page that the n-th definition describes.
    QWidget* (TMediaSetts::*const builders[kSettsPageCount])() = {
        &TMediaSetts::BuildWindowPage,   &TMediaSetts::BuildOsdPage,       &TMediaSetts::BuildListPage,
        &TMediaSetts::BuildListViewPage, &TMediaSetts::BuildRemotePage,    &TMediaSetts::BuildKeyboardPage,
        &TMediaSetts::BuildSystemPage,   &TMediaSetts::BuildInfosPage,     &TMediaSetts::BuildSoundPage,
        &TMediaSetts::BuildEventsPage,   &TMediaSetts::BuildSysEventsPage, &TMediaSetts::BuildAboutPage,
    };
    BuildMaskMenu();
    for (auto build : builders) {
        QWidget* page = (this->*build)();
        // pages_->count() read before addWidget equals this page's own index, e.g. the third
        // builder's page is named from SettsPages()[2].
        page->setObjectName(
            QLatin1String(SettsPages()[static_cast<std::size_t>(pages_->count())].Name.data()));
        pages_->addWidget(page);
    }
    // Comes after the pages, because BuildTree switches pages_ to the model's active page, which
    // needs every page to be present.
    BuildTree();

    // Both buttons come from Button, so neither is a default button and Enter does not end the
    // dialog with OK.
    auto* ok = Button(this, "btOk", QStringLiteral("OK"), [this] { accept(); });
    auto* cancel = Button(this, "btCancel", Text(kCancelText), [this] { reject(); });
    auto* body = new QHBoxLayout;
    body->addWidget(tree_);
    body->addWidget(pages_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    // First fill of every control; from here on the closures registered by the builders show the
    // model's current values.
    Sync();
}

QString TMediaSetts::Text(int id) const {
    return QString::fromStdString(settings_.LangText(id));
}

// Runs after OK and after Cancel, so the page last shown is stored either way.
TMediaSetts::~TMediaSetts() {
    model_.SaveLastPage();
}

bool TMediaSetts::HoldsSettingsLock() const {
    return lock_->Held();
}

// Items are created in SettsPages() order, and a child finds its parent through items[def.Parent],
// so every parent must come before its children in that list. items[i] is page i's tree item, and
// each item carries i in Qt::UserRole.
void TMediaSetts::BuildTree() {
    std::vector<QTreeWidgetItem*> items;
    for (std::size_t i = 0; i < SettsPages().size(); ++i) {
        const TSettsPageDef& def = SettsPages()[i];
        // A definition with TextId 0 gets the fixed caption OSD instead of an interface text.
        const QString text = def.TextId ? Text(def.TextId) : QStringLiteral("OSD");
        auto* item = def.Parent < 0
                         ? new QTreeWidgetItem(tree_, {text})
                         : new QTreeWidgetItem(items[static_cast<std::size_t>(def.Parent)], {text});
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        item->setIcon(0, TreeImage(def.Image));
        items.push_back(item);
    }
    // The keyboard moves the selection as well as the mouse does.
    QObject::connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item) return;
        // The stack follows ActivePage() as read back from the model after setting it, so the
        // shown page always matches what the model will save.
        model_.SetActivePage(item->data(0, Qt::UserRole).toInt());
        pages_->setCurrentIndex(model_.ActivePage());
    });
    tree_->expandAll();
    // The connection already exists, so selecting the remembered page here can also run the
    // handler above; setCurrentIndex below sets the stack directly as well.
    tree_->setCurrentItem(items[static_cast<std::size_t>(model_.ActivePage())]);
    pages_->setCurrentIndex(model_.ActivePage());
}

// One action per MaskMenuItems entry. Each action appends its tag's insert text to whichever mask
// field opened the menu last.
void TMediaSetts::BuildMaskMenu() {
    pmInfos_ = new QMenu(this);
    pmInfos_->setObjectName(QStringLiteral("pmInfos"));
    for (const TMaskMenuItem& item : MaskMenuItems(settings_)) {
        QAction* action = pmInfos_->addAction(QString::fromStdString(item.Caption));
        action->setData(item.Tag);
        QObject::connect(action, &QAction::triggered, this, [this, tag = item.Tag] {
            // maskTarget_ is set only by PopupMaskMenu, so an action triggered before any popup
            // does nothing.
            if (!maskTarget_) return;
            maskTarget_->setText(maskTarget_->text() + QString::fromStdString(MaskMenuInsert(tag)));
            maskTarget_->end(false);
            maskTarget_->setFocus();
            // OnEdit is called explicitly so the appended text reaches the model and Sync runs,
            // just as for a typed change.
            if (maskTarget_->OnEdit) maskTarget_->OnEdit();
        });
    }
}

// Remembers the field for the menu's actions, then opens the menu 22 pixels below the button's
// top-left corner in screen coordinates.
void TMediaSetts::PopupMaskMenu(QPushButton* button, TMaskEdit* field) {
    field->end(false);
    maskTarget_ = field;
    pmInfos_->popup(button->mapToGlobal(QPoint(0, 22)));
}

// Runs every registered closure in registration order. syncing_ stays true throughout, so handlers
// reached through the closures' setChecked, setItemIndex or setText calls return early instead of
// writing back to the model.
void TMediaSetts::Sync() {
    syncing_ = true;
    for (const auto& sync : syncs_)
        sync();
    syncing_ = false;
}

QCheckBox* TMediaSetts::Check(QWidget* parent, const char* name, int textId, std::function<bool()> get,
                              std::function<void(bool)> set, std::function<bool()> enabled) {
    auto* box = new QCheckBox(Text(textId), parent);
    box->setObjectName(QLatin1String(name));
    // clicked is not emitted by setChecked, so only user clicks reach set; the syncing_ test
    // guards this handler as well.
    QObject::connect(box, &QCheckBox::clicked, this, [this, set](bool on) {
        if (syncing_) return;
        set(on);
        Sync();
    });
    OnSync([box, get = std::move(get), enabled = std::move(enabled)] {
        box->setChecked(get());
        // An empty enabled function leaves the box enabled. Otherwise it is asked on every Sync,
        // so the box follows the model's rule after a change anywhere in the dialog.
        box->setEnabled(!enabled || enabled());
    });
    return box;
}

QPushButton* TMediaSetts::Button(QWidget* parent, const char* name, const QString& caption,
                                 std::function<void()> click) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Enter belongs to the key and mask fields: no button takes it.
    button->setAutoDefault(false);
    button->setDefault(false);
    QObject::connect(button, &QPushButton::clicked, this, [click = std::move(click)] { click(); });
    return button;
}

// tag is the title's text id, and the three ids after it are the item texts; e.g. tag 8100 takes
// the title from 8100 and the items from 8101, 8102 and 8103. The group always has exactly three
// items.
TRadioGroup* TMediaSetts::Radio(QWidget* parent, const char* name, int tag, std::function<int()> get,
                                std::function<void(int)> set) {
    auto* group = new TRadioGroup(parent);
    group->setObjectName(QLatin1String(name));
    group->setTitle(Text(tag));
    group->SetItems({Text(tag + 1), Text(tag + 2), Text(tag + 3)});
    group->OnClick = [this, set = std::move(set)](TRadioGroup* sender) {
        // A refresh that sets the index programmatically must not be written back as a user
        // choice.
        if (syncing_) return;
        set(sender->ItemIndex());
        Sync();
    };
    OnSync([group, get = std::move(get)] { group->SetItemIndex(get()); });
    return group;
}

// start is a copy that the picker edits in place. Only a confirmed choice reaches chosen, which
// writes to the model, and Sync then shows it; on cancel the model and controls stay unchanged.
void TMediaSetts::ChooseFont(TFontDesc start, const std::function<void(const TFontDesc&)>& chosen) {
    if (!Dialogs().ChooseFont(this, start)) return;
    chosen(start);
    Sync();
}

void TMediaSetts::ChooseColor(TColor start, const std::function<void(TColor)>& chosen) {
    if (!Dialogs().ChooseColor(this, start)) return;
    chosen(start);
    Sync();
}

// Commit runs before QDialog::accept, so the settings are written and ChangedGroups is final by
// the time the dialog reports Accepted.
void TMediaSetts::accept() {
    model_.Commit();
    QDialog::accept();
}

void TMediaSetts::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres the dialog on its screen's available area only when the program shows it, not when
    // the window system re-shows it spontaneously. The tree is expanded and focused on every show.
    if (!event->spontaneous()) {
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    tree_->expandAll();
    tree_->setFocus();
}

} // namespace qv
