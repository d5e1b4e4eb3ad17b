/*
 * Computes, for each menu, a table mapping item names to states from TPlayerState and TMenuFacts,
 * without touching any widget. Each menu function starts from an empty TMenuStates and calls Set
 * once per rule. Set overwrites an existing entry, so a later rule for the same name wins. Find
 * returns null for a name no rule mentioned. Small helpers build the common states, and
 * AspectItems fills the aspect submenu that the View menu and the context menu share under
 * different names.
 */
#include "windows/main/MenuStateRules.h"

#include <array>

namespace qv {
namespace {

// Only Enabled varies; the other flags keep their struct defaults: unchecked, not default,
// visible.
TItemState Enabled(bool on) {
    TItemState s;
    s.Enabled = on;
    return s;
}

// Checked items stay enabled unless the caller passes false.
TItemState Checked(bool on, bool enabled = true) {
    TItemState s;
    s.Checked = on;
    s.Enabled = enabled;
    return s;
}

bool FullScreenAllowed(const TPlayerState& state) {
    return state.MediaKind == mkVideo;
}

// The header is enabled only for a video slot. The three items stay enabled and are checked by
// index against AspectMode: with the default 1 only the second name is checked, and a value
// outside 0..2 checks none.
void AspectItems(TMenuStates& m, const TMenuFacts& facts, std::string_view header,
                 const std::array<std::string_view, 3>& names) {
    m.Set(std::string(header), Enabled(facts.SlotVideo));
    for (int i = 0; i < 3; ++i)
        m.Set(std::string(names[static_cast<std::size_t>(i)]), Checked(facts.AspectMode == i));
}

} // namespace

// A linear search keeps insertion order, which Items() exposes, and stores each name at most once.
void TMenuStates::Set(std::string name, const TItemState& state) {
    for (auto& item : items_)
        if (item.first == name) {
            item.second = state;
            return;
        }
    items_.emplace_back(std::move(name), state);
}

// The pointer refers into items_, so a later Set that appends may invalidate it.
const TItemState* TMenuStates::Find(std::string_view name) const {
    for (const auto& item : items_)
        if (item.first == name) return &item.second;
    return nullptr;
}

TMenuStates FileMenuStates(const TPlayerState&, const TMenuFacts& facts) {
    TMenuStates m;
    const bool entries = facts.ListCount > 0;
    // Saving in place needs entries, unsaved changes, an existing list file, and a file name
    // without the "New playlist" text. For example, three modified entries saved in an existing
    // Songs.m3u enable the item; the same list named "New playlist 2.m3u" does not.
    m.Set("mSaveList", Enabled(entries && facts.ListModified && facts.ListFileExists &&
                               facts.ListFileName.find("New playlist") == std::string::npos));
    m.Set("mSaveListAs", Enabled(entries));
    return m;
}

TMenuStates ViewMenuStates(const TPlayerState& state, const TMenuFacts& facts) {
    TMenuStates m;
    m.Set("mRemShow", Checked(facts.RemoteShown));
    m.Set("mFullScreen", Checked(facts.FullScreen, FullScreenAllowed(state)));
    AspectItems(m, facts, "mAspectRatio", {"mStretched", "mLetterBox", "mCrop"});
    m.Set("mListerView", Enabled(facts.ListerPresent));
    // The player's own view is always checked, enabled and bold.
    TItemState own = Checked(true);
    own.Default = true;
    m.Set("mMode4", own); // the player's own view
    m.Set("mCloseQV", Checked(state.CloseOnViewChange));
    m.Set("mDisplayLongFN", Checked(state.LongCaption));
    m.Set("mTopMost", Checked(facts.StayOnTop));
    // Language items are keyed by caption and stay enabled here, unlike in LanguageMenuStates.
    for (const std::string& language : facts.Languages)
        m.Set(language, Checked(language == facts.CurrentLanguage));
    return m;
}

TMenuStates ListMenuStates(const TPlayerState& state, const TMenuFacts&) {
    TMenuStates m;
    const bool newAdd = state.HasListOption(loNewAdd);
    m.Set("mNewAddToList", Checked(newAdd));
    // Replace is checked only when both options are set and enabled only with NewAdd, so turning
    // NewAdd off shows it unchecked and disabled even if loNewReplace remains.
    m.Set("mInListReplace", Checked(newAdd && state.HasListOption(loNewReplace), newAdd));
    m.Set("mSaveLoadLast", Checked(state.HasListOption(loLstLoad)));
    m.Set("mPlayRedOnly", Checked(state.ReadOnlyList));
    return m;
}

TMenuStates ToolsMenuStates(const TPlayerState& state, const TMenuFacts& facts) {
    TMenuStates m;
    const bool video = state.MediaKind == mkVideo;
    const std::array<std::pair<std::string_view, int>, 4> modes = {
        {{"mPlayList", tmPlaylist}, {"mInfos", tmFileInfo}, {"mDsInfos", tmSystemInfo}, {"mTagEdit", tmTagEditor}}};
    for (const auto& [name, mode] : modes) {
        TItemState s;
        s.Checked = state.ToolMode == mode;
        s.Default = state.DefaultToolMode == mode;
        // Without a video the pane cannot be switched off, so its shown page cannot either.
        s.Enabled = mode == tmTagEditor ? facts.CanTag : !(s.Checked && !video);
        m.Set(std::string(name), s);
    }
    m.Set("mScreenShot", Enabled(facts.SlotVideo));
    return m;
}

TMenuStates PopupMenuStates(const TPlayerState& state, const TMenuFacts& facts) {
    TMenuStates m;
    AspectItems(m, facts, "mpAspectRatio", {"mpStretched", "mpLetterBox", "mpCrop"});
    m.Set("mpFullScreen", Checked(facts.FullScreen, FullScreenAllowed(state)));
    TItemState exit;
    // The exit item and its separator are shown only while the window is hidden in the tray.
    exit.Visible = facts.WindowHidden;
    m.Set("mpExit", exit);
    m.Set("mpExitSeparator", exit);
    m.Set("mpTopMost", Checked(facts.StayOnTop));
    // Previous and next need at least two entries.
    m.Set("mpPrew", Enabled(facts.ListCount > 1));
    m.Set("mpNext", Enabled(facts.ListCount > 1));
    // Play and pause are each enabled only when the play/pause button's tag equals their command.
    m.Set("mpPlay", Enabled(state.Buttons.PlayPauseTag == cmPlay));
    m.Set("mpPause", Enabled(state.Buttons.PlayPauseTag == cmPause));
    m.Set("mpStop", Enabled(facts.SlotOpened));
    return m;
}

TMenuStates AudioMenuStates(const TPlayerState& state) {
    TMenuStates m;
    // Streams are numbered from 1. A number beyond Streams counts as unmuted: with StreamCount 3
    // and two entries where the second is muted, items 1 and 3 are checked and item 2 is not. A
    // count of zero or less gives an empty table.
    for (int n = 1; n <= state.StreamCount; ++n) {
        const bool muted = n <= static_cast<int>(state.Streams.size()) && state.Streams[static_cast<std::size_t>(n - 1)].Muted;
        m.Set("AudioStream" + std::to_string(n), Checked(!muted));
    }
    return m;
}

TMenuStates LanguageMenuStates(const TMenuFacts& facts) {
    TMenuStates m;
    // With one language the menu is enabled but its single item is disabled; with none, the menu
    // is disabled and has no items.
    const bool several = facts.Languages.size() > 1;
    m.Set("mlanguage", Enabled(!facts.Languages.empty()));
    for (const std::string& language : facts.Languages) {
        TItemState s = Checked(language == facts.CurrentLanguage, several);
        m.Set(language, s);
    }
    return m;
}

} // namespace qv
