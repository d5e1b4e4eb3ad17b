/*
 * Builds every menu from kMenus in table order. Each action is recorded with its parent menu in
 * entries_, and each QMenu goes into menus_, whose first three entries are the pop-ups. Items are
 * later found by object name. Tag and kind are stored as QObject properties on the action, so
 * click handlers and shortcut lookups read them back from the item itself. Captions and shortcut
 * texts are recomputed from the settings over entries_. The language, audio and filter menus are
 * cleared and refilled at run time.
 */
#include "windows/main/MainMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <array>
#include <string_view>

#include "config/CommandKeys.h"
#include "windows/main/CommandCodes.h"
#include "windows/main/CommandTable.h"

namespace qv {
namespace {

using K = TMenuItemKind;

// Parent names the menu by object name. Tag is the command code, or the caption's text id for
// headers, and is 0 for unnamed separators.
struct TMenuDef {
    const char* Parent; // "" for the menu bar; popupMenu, popupAudio, popupTool for the pop-ups
    const char* Name;
    int Tag;
    K Kind;
};

// The menus in their order. Separators carry no name unless a rule shows or hides them.
constexpr TMenuDef kMenus[] = {
    {"", "mFile", 1100, K::Header},
    {"mFile", "mOpen", 11, K::Command},
    {"mFile", "mOpenDir", 12, K::Command},
    {"mFile", "", 0, K::Separator},
    {"mFile", "mSaveList", 13, K::Command},
    {"mFile", "mSaveListAs", 14, K::Command},
    {"mFile", "", 0, K::Separator},
    {"mFile", "mSettings", 90, K::Command},
    {"mFile", "", 0, K::Separator},
    {"mFile", "mExit", 10, K::Command},

    {"", "mView", 1200, K::Header},
    {"mView", "mMode", 1210, K::Header},
    {"mMode", "mRemShow", 200, K::RemoteToggle},
    {"mMode", "mFullScreen", 101, K::Command},
    {"mMode", "mTopMost", 202, K::Command},
    {"mView", "mListerView", 1205, K::Header},
    {"mListerView", "mMode1", 21, K::ListerMode},
    {"mListerView", "mMode2", 22, K::ListerMode},
    {"mListerView", "mMode3", 23, K::ListerMode},
    {"mListerView", "mMode4", 24, K::ListerMode},
    {"mListerView", "mMode5", 25, K::ListerMode},
    {"mListerView", "mMode6", 26, K::ListerMode},
    {"mListerView", "mMode7", 27, K::ListerMode},
    {"mListerView", "", 0, K::Separator},
    {"mListerView", "mCloseQV", 1206, K::Option},
    {"mView", "mAspectRatio", 1220, K::Header},
    {"mAspectRatio", "mStretched", 1221, K::Aspect},
    {"mAspectRatio", "mLetterBox", 1222, K::Aspect},
    {"mAspectRatio", "mCrop", 1223, K::Aspect},
    {"mView", "", 0, K::Separator},
    {"mView", "mDisplayLongFN", 1230, K::Option},
    {"mView", "mlanguage", 1240, K::Header},

    {"", "mList", 1300, K::Header},
    {"mList", "mNewAddToList", 1310, K::Option},
    {"mList", "mInListReplace", 1320, K::Option},
    {"mList", "mSaveLoadLast", 1330, K::Option},
    {"mList", "", 0, K::Separator},
    {"mList", "mPlayRedOnly", 1340, K::Option},

    {"", "mTools", 1400, K::Header},
    {"mTools", "mPlayList", 111, K::Command},
    {"mTools", "mInfos", 110, K::Command},
    {"mTools", "mDsInfos", 112, K::Command},
    {"mTools", "mTagEdit", 113, K::Command},
    {"mTools", "", 0, K::Separator},
    {"mTools", "mCopyInfo", 201, K::Command},
    {"mTools", "mScreenShot", 203, K::Command},
    {"mTools", "", 0, K::Separator},
    {"mTools", "mDsFilters", 1410, K::Header},

    {"popupMenu", "mpPlay", 301, K::Command},
    {"popupMenu", "mpPause", 302, K::Command},
    {"popupMenu", "mpStop", 303, K::Command},
    {"popupMenu", "", 0, K::Separator},
    {"popupMenu", "mpPrew", 352, K::Command},
    {"popupMenu", "mpNext", 351, K::Command},
    {"popupMenu", "", 0, K::Separator},
    {"popupMenu", "mpAspectRatio", 1220, K::Header},
    {"mpAspectRatio", "mpStretched", 1221, K::Aspect},
    {"mpAspectRatio", "mpLetterBox", 1222, K::Aspect},
    {"mpAspectRatio", "mpCrop", 1223, K::Aspect},
    {"popupMenu", "mpFullScreen", 101, K::Command},
    {"popupMenu", "mpTopMost", 202, K::Command},
    {"popupMenu", "mpExitSeparator", 0, K::Separator},
    {"popupMenu", "mpExit", 10, K::Command},

    {"popupTool", "tpmDefault", 1014, K::ToolDefault},
};

// Command items that show a check mark.
constexpr std::array<std::string_view, 9> kCheckable = {"mRemShow",  "mFullScreen",  "mTopMost",
                                                        "mPlayList", "mInfos",       "mDsInfos",
                                                        "mTagEdit",  "mpFullScreen", "mpTopMost"};

// Kinds that reflect a state (options, aspect, lister mode, language, stream) are always
// checkable. Commands are checkable only when named in kCheckable.
bool Checkable(std::string_view name, K kind) {
    return kind == K::Option || kind == K::Aspect || kind == K::ListerMode || kind == K::Language ||
           kind == K::Stream || std::find(kCheckable.begin(), kCheckable.end(), name) != kCheckable.end();
}

// Only items that run a command code can carry a key, and only when CarriesMenuShortcut accepts
// their tag. Options, languages, streams and filters never do.
bool CarriesShortcut(const QAction* a) {
    const K kind = TMainMenus::KindOf(a);
    return (kind == K::Command || kind == K::RemoteToggle || kind == K::ListerMode) &&
           CarriesMenuShortcut(TMainMenus::TagOf(a));
}

// Doubling "&" keeps Qt from taking the next letter as an accelerator; "Rock & Roll" shows as
// typed.
QString Escaped(const std::string& text) {
    return QString::fromStdString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The caption of an item without the shortcut text after the tab.
QString Caption(const QAction* a) {
    // Cutting at the tab lets ApplyShortcuts run repeatedly without appending the key text twice.
    const QString text = a->text();
    const int tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? text : text.left(tab);
}

} // namespace

// The pop-ups are created before Build so they occupy menus_[0..2]; TopMenuOf depends on that
// position. languages_ and filters_ can only be looked up once Build has made them.
TMainMenus::TMainMenus(QMainWindow& form, const TSettingsContext& settings)
    : form_(form), settings_(settings) {
    mMainMenu = new QMenuBar(&form);
    mMainMenu->setObjectName(QStringLiteral("mMainMenu"));
    form.setMenuBar(mMainMenu);
    for (const char* name : {"popupMenu", "popupAudio", "popupTool"}) {
        auto* m = new QMenu(&form);
        m->setObjectName(QString::fromLatin1(name));
        menus_.push_back(m);
    }
    popupMenu = menus_[0];
    popupAudio = menus_[1];
    popupTool = menus_[2];
    Build();
    languages_ = Menu(QStringLiteral("mlanguage"));
    filters_ = Menu(QStringLiteral("mDsFilters"));
    for (QMenu* m : menus_) {
        QObject::connect(m, &QMenu::triggered, m, [this, m](QAction* a) {
            // Triggers bubble up through the parent menus: take each only where it happened.
            if (a->parent() == m && KindOf(a) != K::Header && OnItem) OnItem(a);
        });
    }
    // The pop-ups report opening here; main-menu headers are connected in Add, and only those with
    // no parent.
    for (QMenu* top : {popupMenu, popupAudio, popupTool})
        QObject::connect(top, &QMenu::aboutToShow, top, [this, top] {
            if (OnMenuOpen) OnMenuOpen(top);
        });
}

// For a header the recorded action is the sub-menu's menuAction, so name, Tag and Kind live on it.
// Every kind other than Header needs a non-null parent.
QAction* TMainMenus::Add(QMenu* parent, const char* name, int tag, K kind) {
    QAction* a = nullptr;
    if (kind == K::Header) {
        auto* m = new QMenu(parent ? static_cast<QWidget*>(parent) : mMainMenu);
        m->setObjectName(QString::fromLatin1(name));
        menus_.push_back(m);
        a = m->menuAction();
        if (parent)
            parent->addMenu(m);
        else
            mMainMenu->addMenu(m);
        if (!parent)
            QObject::connect(m, &QMenu::aboutToShow, m, [this, m] {
                if (OnMenuOpen) OnMenuOpen(m);
            });
    } else if (kind == K::Separator) {
        a = parent->addSeparator();
    } else {
        a = new QAction(parent);
        a->setCheckable(Checkable(name, kind));
        parent->addAction(a);
    }
    a->setObjectName(QString::fromLatin1(name));
    a->setProperty("Tag", tag);
    a->setProperty("Kind", static_cast<int>(kind));
    // Parent is null only for main-menu headers; TopMenuOf and Reachable stop their upward walk
    // there.
    entries_.push_back({a, parent});
    return a;
}

void TMainMenus::Build() {
    for (const TMenuDef& d : kMenus) {
        // Menu returns the first menu with that name, so each parent row must come earlier in
        // kMenus and carry a unique name.
        QMenu* parent = *d.Parent ? Menu(QString::fromLatin1(d.Parent)) : nullptr;
        Add(parent, d.Name, d.Tag, d.Kind);
    }
    // Aspect items behave as one choice in each menu.
    for (const char* menu : {"mAspectRatio", "mpAspectRatio"}) {
        // QActionGroup is exclusive by default, so checking one aspect item unchecks the other two
        // in the same menu.
        auto* group = new QActionGroup(Menu(QString::fromLatin1(menu)));
        for (QAction* a : Menu(QString::fromLatin1(menu))->actions())
            group->addAction(a);
    }
}

QAction* TMainMenus::Item(const QString& name) const {
    // A linear search returning the first match; unnamed separators all share the empty name.
    for (const TEntry& e : entries_)
        if (e.Action->objectName() == name) return e.Action;
    return nullptr;
}

QMenu* TMainMenus::Menu(const QString& name) const {
    for (QMenu* m : menus_)
        if (m->objectName() == name) return m;
    return nullptr;
}

TMenuItemKind TMainMenus::KindOf(const QAction* item) {
    // An action without the property reads as 0, that is Header.
    return static_cast<K>(item->property("Kind").toInt());
}

int TMainMenus::TagOf(const QAction* item) {
    return item->property("Tag").toInt();
}

void TMainMenus::ApplyLanguage() {
    for (const TEntry& e : entries_) {
        const K kind = KindOf(e.Action);
        const int tag = TagOf(e.Action);
        // Captions of languages, streams and filters come from data rather than text ids, so they
        // are left alone here.
        if (tag == 0 || kind == K::Separator || kind == K::Language || kind == K::Stream || kind == K::Filter)
            continue;
        e.Action->setText(Escaped(settings_.LangText(tag)));
    }
    // setText above replaced the whole caption, so the shortcut texts must be added again.
    ApplyShortcuts();
}

void TMainMenus::ApplyShortcuts() {
    for (const TEntry& e : entries_) {
        if (!CarriesShortcut(e.Action)) continue;
        QString text = Caption(e.Action);
        // The low byte is the key and the top three bits are modifiers. For example, 0x4000 | 0x4F
        // gives Ctrl with key 0x4F; 0 means no key, and the caption stays bare.
        const std::uint16_t value = CommandShortCut(settings_.Keys, TagOf(e.Action));
        if (value != 0) {
            std::uint8_t shift = 0;
            if (value & 0x2000) shift |= ssShift;
            if (value & 0x4000) shift |= ssCtrl;
            if (value & 0x8000) shift |= ssAlt;
            text += QLatin1Char('\t') + QString::fromStdString(ShortCutText(value & 0xFF, shift));
        }
        e.Action->setText(text);
    }
}

// Walks up through the parent menus' actions. Example: mStretched → mAspectRatio's action →
// mView's action, which has no parent, so the mView menu is returned. Items of a pop-up return
// that pop-up, and actions not in entries_ give null.
QMenu* TMainMenus::TopMenuOf(const QAction* item) const {
    const QAction* a = item;
    for (;;) {
        auto it =
            std::find_if(entries_.begin(), entries_.end(), [a](const TEntry& e) { return e.Action == a; });
        if (it == entries_.end()) return nullptr;
        if (!it->Parent) return qobject_cast<QMenu*>(a->menu()); // a header of the menu bar
        if (std::find(menus_.begin(), menus_.begin() + 3, it->Parent) != menus_.begin() + 3)
            return it->Parent;
        a = it->Parent->menuAction();
    }
}

// Returns the first match in entries_ order, so an earlier row wins when two items in one top menu
// share a key.
QAction* TMainMenus::FindShortcutIn(const QMenu* top, std::uint16_t value) const {
    for (const TEntry& e : entries_)
        if (CarriesShortcut(e.Action) && CommandShortCut(settings_.Keys, TagOf(e.Action)) == value &&
            TopMenuOf(e.Action) == top)
            return e.Action;
    return nullptr;
}

// Main-menu headers are searched in bar order, then popupMenu. popupAudio and popupTool are never
// searched.
QAction* TMainMenus::FindShortcut(std::uint16_t value) const {
    if (value == 0) return nullptr;
    for (QAction* header : mMainMenu->actions())
        if (QAction* a = FindShortcutIn(header->menu(), value)) return a;
    return FindShortcutIn(popupMenu, value);
}

// Checks the item, then each parent menu's action, up to the main-menu header.
bool TMainMenus::Reachable(const QAction* item) const {
    const QAction* a = item;
    while (a) {
        if (!a->isEnabled() || !a->isVisible()) return false;
        auto it =
            std::find_if(entries_.begin(), entries_.end(), [a](const TEntry& e) { return e.Action == a; });
        a = it != entries_.end() && it->Parent ? it->Parent->menuAction() : nullptr;
    }
    return true;
}

void TMainMenus::Apply(const TMenuStates& states) {
    // Names not found among the items are skipped. Check marks are set only on checkable items,
    // and bold marks the default item.
    for (const auto& [name, s] : states.Items()) {
        QAction* a = Item(QString::fromStdString(name));
        if (!a) continue;
        a->setEnabled(s.Enabled);
        if (a->isCheckable()) a->setChecked(s.Checked);
        a->setVisible(s.Visible);
        QFont f = a->font();
        f.setBold(s.Default);
        a->setFont(f);
    }
}

// Entries are dropped as well, so that lookups never return removed actions.
void TMainMenus::Clear(QMenu* menu) {
    for (QAction* a : menu->actions()) {
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [a](const TEntry& e) { return e.Action == a; }),
            entries_.end());
        menu->removeAction(a);
        // The item may be the one whose click is running now.
        a->deleteLater();
    }
}

void TMainMenus::FillLanguages(const std::vector<std::string>& names) {
    // An unchanged list keeps the existing actions and their check states.
    if (names == Languages()) return;
    Clear(languages_);
    for (const std::string& name : names) {
        // The language name doubles as the object name, which is what Languages reads back.
        QAction* a = Add(languages_, name.c_str(), 0, K::Language);
        a->setText(Escaped(name));
    }
    languages_->menuAction()->setEnabled(!names.empty());
}

std::vector<std::string> TMainMenus::Languages() const {
    std::vector<std::string> out;
    for (const QAction* a : languages_->actions())
        out.push_back(a->objectName().toStdString());
    return out;
}

// With a count of 0 the menu still gets the separator and the "Advanced" item. Streams are
// numbered from 1 in the "Stream" property.
void TMainMenus::FillStreams(int count) {
    Clear(popupAudio);
    for (int n = 1; n <= count; ++n) {
        const std::string name = "AudioStream" + std::to_string(n);
        QAction* a = Add(popupAudio, name.c_str(), 0, K::Stream);
        a->setProperty("Stream", n);
        a->setText(Escaped(settings_.LangText(1005) + " " + std::to_string(n)));
    }
    Add(popupAudio, "", 0, K::Separator);
    // Carries the cmStreams code as a Command, so it reaches OnItem like any menu command.
    QAction* advanced = Add(popupAudio, "AudioAdvanced", cmStreams, K::Command);
    advanced->setText(Escaped(settings_.LangText(cmStreams)));
}

void TMainMenus::FillFilters(const std::vector<TFilterEntry>& filters) {
    Clear(filters_);
    // Filter items are unnamed, so Item cannot find them. An element without properties gives a
    // disabled item.
    for (const TFilterEntry& f : filters) {
        QAction* a = Add(filters_, "", 0, K::Filter);
        a->setText(Escaped(f.name));
        a->setEnabled(f.hasProperties);
    }
    filters_->menuAction()->setEnabled(!filters.empty());
}

} // namespace qv
