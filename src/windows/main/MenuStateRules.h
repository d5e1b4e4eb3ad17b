// Which menu items are enabled, checked, default (bold) or visible, decided from the window's
// state when a menu opens. Pure: the widget side gathers the facts it alone knows (the list's
// file, the window's look, what the tag pane can do), asks here and applies the answer to the
// actions whose objectName is the item's name.
//
// Names used beyond the menu items' own: the aspect items of the context menu are mpStretched,
// mpLetterBox and mpCrop; the separator above mpExit is mpExitSeparator; the items of the audio
// stream menu are AudioStream1, AudioStream2, ...; the language items are named by their caption.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "windows/main/PlayerState.h"

namespace qv {

struct TItemState {
    bool Enabled = true;
    bool Checked = false;
    bool Default = false;
    bool Visible = true;
    bool operator==(const TItemState&) const = default;
};

// What the rules need beyond TPlayerState.
struct TMenuFacts {
    int ListCount = 0;
    bool ListModified = false;
    bool ListFileExists = false;
    std::string ListFileName;
    bool FullScreen = false;
    bool StayOnTop = false;
    bool RemoteShown = false;
    bool WindowHidden = false;  // hidden in the tray (the context menu pops up from the icon)
    bool ListerPresent = false; // a viewer window of the file manager waits to be given back
    bool CanTag = false;
    bool SlotOpened = false;
    bool SlotVideo = false; // the shown slot holds a video
    int AspectMode = 1;
    std::vector<std::string> Languages; // the language menu's items
    std::string CurrentLanguage;
};

class TMenuStates {
public:
    void Set(std::string name, const TItemState& state);
    // The state of an item, null when the menu has no rule for it.
    const TItemState* Find(std::string_view name) const;
    const std::vector<std::pair<std::string, TItemState>>& Items() const { return items_; }

private:
    std::vector<std::pair<std::string, TItemState>> items_;
};

TMenuStates FileMenuStates(const TPlayerState& state, const TMenuFacts& facts);
TMenuStates ViewMenuStates(const TPlayerState& state, const TMenuFacts& facts);
TMenuStates ListMenuStates(const TPlayerState& state, const TMenuFacts& facts);
TMenuStates ToolsMenuStates(const TPlayerState& state, const TMenuFacts& facts);
TMenuStates PopupMenuStates(const TPlayerState& state, const TMenuFacts& facts);
TMenuStates AudioMenuStates(const TPlayerState& state);
// The language menu itself ("mlanguage": enabled only with two or more items) and its items.
TMenuStates LanguageMenuStates(const TMenuFacts& facts);

} // namespace qv
