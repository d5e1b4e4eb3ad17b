// The menus of the main window, built from one table: the main menu mMainMenu (File, View, List,
// Tools), the context menu popupMenu (also the tray icon's), the audio stream menu popupAudio and
// the tool-mode button menu popupTool. Every item is a QAction named as the player names it, with
// its "Tag" property (the command code, or the caption's text id for the headers).
//
// Shortcuts are the player's own, not Qt's: an item with a Tag in 1..299 carries the key the
// command table gives its code, shown beside its caption, and the window's key handling finds
// the item by that key (FindShortcut) in the form the table stores keys (virtual-key codes), so
// that a key means the same in the menus, the key table and the keyboard settings page. Qt's
// shortcut machinery is not used: two menus holding the same key (the context menu's twins of
// the main menu's items) never make a key ambiguous, and a hidden menu bar (full screen) keeps
// its keys.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/SettingsContext.h"
#include "engine/EngineTypes.h"
#include "windows/main/MenuStateRules.h"

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

namespace qv {

// What a click on an item does (the property "Kind" of its action).
enum class TMenuItemKind : int {
    Header = 0,   // a sub-menu
    Command,      // ExecCommand(Tag, 0)
    RemoteToggle, // 200 with 1 when the remote panel is hidden, else 0
    ListerMode,   // 20 with Tag - 20
    Aspect,       // 410 with Tag - 1221
    Option,       // a check mark of the window's own (list options, long caption, close on view)
    Language,     // the caption becomes the interface language
    Stream,       // toggles the mute of the stream in the property "Stream"
    Filter,       // the properties of the pipeline element named by the caption
    ToolDefault,  // the tool-mode button the menu popped up for becomes the default mode
    Separator,
};

class TMainMenus {
public:
    // settings: the window's (the texts and the command table's shortcuts).
    TMainMenus(QMainWindow& form, const TSettingsContext& settings);

    QMenuBar* mMainMenu = nullptr;
    QMenu* popupMenu = nullptr;
    QMenu* popupAudio = nullptr;
    QMenu* popupTool = nullptr;

    QAction* Item(const QString& name) const;
    QMenu* Menu(const QString& name) const;
    static TMenuItemKind KindOf(const QAction* item);
    static int TagOf(const QAction* item);

    // Captions of every item with a text id (escaped: "&" is no accelerator), and the shortcut
    // texts beside them.
    void ApplyLanguage();
    void ApplyShortcuts();
    // The item of the main menu, else of the context menu, that carries this shortcut value
    // (ShortCutValue); null when none.
    QAction* FindShortcut(std::uint16_t value) const;
    // The item and the menus above it are enabled and visible.
    bool Reachable(const QAction* item) const;
    // The top-level menu an item lies in (a main-menu header or popupMenu).
    QMenu* TopMenuOf(const QAction* item) const;

    void Apply(const TMenuStates& states);

    // The language menu mlanguage: one item per language.
    void FillLanguages(const std::vector<std::string>& names);
    std::vector<std::string> Languages() const;
    // The audio stream menu: one item per stream (AudioStream1..), a separator, "Advanced".
    void FillStreams(int count);
    // The filters menu mDsFilters: one item per element of the shown slot's pipeline.
    void FillFilters(const std::vector<TFilterEntry>& filters);

    // A click on an item (menus, keys and screen readers alike).
    std::function<void(QAction* item)> OnItem;
    // A top-level menu is about to open: the window sets its items' states.
    std::function<void(QMenu* menu)> OnMenuOpen;

private:
    struct TEntry {
        QAction* Action;
        QMenu* Parent;
    };
    QAction* Add(QMenu* parent, const char* name, int tag, TMenuItemKind kind);
    void Build();
    QAction* FindShortcutIn(const QMenu* top, std::uint16_t value) const;
    void Clear(QMenu* menu);

    QMainWindow& form_;
    const TSettingsContext& settings_;
    std::vector<TEntry> entries_;
    std::vector<QMenu*> menus_;
    QMenu* languages_ = nullptr;
    QMenu* filters_ = nullptr;
};

} // namespace qv
