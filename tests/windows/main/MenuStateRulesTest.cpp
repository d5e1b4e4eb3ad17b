// The menus' enabled, checked, default and visible states from the window's state, and the keys
// a menu shortcut gives up while the user types in a tag field.
#include <gtest/gtest.h>

#include "windows/main/MenuStateRules.h"
#include "windows/main/ShortcutRules.h"

namespace qv {
namespace {

// Looks an item up by name and records a failure naming it when the states hold no such entry; the
// missing item then reads as a default TItemState, so the checks after it fail instead of reading
// through a null pointer.
TItemState Of(const TMenuStates& m, std::string_view name) {
    const TItemState* s = m.Find(name);
    EXPECT_NE(s, nullptr) << name;
    return s ? *s : TItemState{};
}

// Each row after the first turns one fact off, so a false Save shows which fact it needs. Save As
// stays enabled whenever the list has entries, even when it is unmodified, its file is missing or
// its name is not a path.
TEST(MenuStateRulesTest, SaveNeedsEntriesAModifiedListAndAFileOfItsOwn) {
    struct Case {
        int count;
        bool modified, exists;
        const char* name;
        bool save, saveAs;
    };
    // Columns are count, modified, file exists, name, then the expected Enabled of mSaveList and
    // mSaveListAs; a count of 0 disables both.
    const std::vector<Case> cases = {
        {3, true, true, "/home/me/list.crv", true, true},
        {0, true, true, "/home/me/list.crv", false, false},
        {3, false, true, "/home/me/list.crv", false, true},
        {3, true, false, "/home/me/list.crv", false, true},
        {3, true, true, "New playlist", false, true},
    };
    for (const Case& c : cases) {
        TMenuFacts f;
        f.ListCount = c.count;
        f.ListModified = c.modified;
        f.ListFileExists = c.exists;
        f.ListFileName = c.name;
        // Only the facts are under test here, so the player state is default-constructed.
        const TMenuStates m = FileMenuStates(TPlayerState{}, f);
        // The failure message streams all four inputs; the bools print as 0 or 1.
        EXPECT_EQ(Of(m, "mSaveList").Enabled, c.save) << c.count << c.modified << c.exists << c.name;
        EXPECT_EQ(Of(m, "mSaveListAs").Enabled, c.saveAs);
    }
}

// With audio and no video in the slot, the video-only items are disabled, while check marks still
// follow the facts: AspectMode 2 shows mCrop checked and mStretched unchecked, and the current
// language is the one checked.
TEST(MenuStateRulesTest, ViewAndContextMenusFollowTheFileAndTheWindow) {
    TPlayerState state;
    state.MediaKind = mkAudio;
    TMenuFacts f;
    f.AspectMode = 2;
    f.SlotVideo = false;
    f.FullScreen = false;
    f.StayOnTop = true;
    f.ListCount = 1;
    f.Languages = {"default", "Deutsch"};
    f.CurrentLanguage = "Deutsch";
    TMenuStates view = ViewMenuStates(state, f);
    EXPECT_FALSE(Of(view, "mFullScreen").Enabled);
    EXPECT_FALSE(Of(view, "mAspectRatio").Enabled);
    EXPECT_TRUE(Of(view, "mCrop").Checked);
    EXPECT_FALSE(Of(view, "mStretched").Checked);
    EXPECT_FALSE(Of(view, "mListerView").Enabled);
    EXPECT_TRUE(Of(view, "mTopMost").Checked);
    EXPECT_TRUE(Of(view, "mMode4").Default);
    EXPECT_TRUE(Of(view, "Deutsch").Checked);
    EXPECT_FALSE(Of(view, "default").Checked);

    // Switching to video with the slot opened enables the popup's video items; a PlayPauseTag of
    // cmPause disables Play and enables Pause.
    state.MediaKind = mkVideo;
    state.Buttons.PlayPauseTag = cmPause;
    f.SlotVideo = true;
    f.SlotOpened = true;
    // A hidden window shows Exit and its separator in the popup; once the window is shown again
    // Exit is hidden.
    f.WindowHidden = true;
    const TMenuStates popup = PopupMenuStates(state, f);
    EXPECT_TRUE(Of(popup, "mpFullScreen").Enabled);
    EXPECT_TRUE(Of(popup, "mpAspectRatio").Enabled);
    EXPECT_TRUE(Of(popup, "mpCrop").Checked);
    EXPECT_TRUE(Of(popup, "mpExit").Visible);
    EXPECT_TRUE(Of(popup, "mpExitSeparator").Visible);
    EXPECT_FALSE(Of(popup, "mpNext").Enabled); // one entry: nowhere to go
    EXPECT_FALSE(Of(popup, "mpPlay").Enabled);
    EXPECT_TRUE(Of(popup, "mpPause").Enabled);
    EXPECT_TRUE(Of(popup, "mpStop").Enabled);
    f.WindowHidden = false;
    EXPECT_FALSE(Of(PopupMenuStates(state, f), "mpExit").Visible);
}

// The shown tool page stays checked for both media kinds but can be switched off only with video;
// the default page is enabled and marked Default, while tag editing and screenshot stay disabled
// with CanTag false.
TEST(MenuStateRulesTest, ToolPagesCannotBeSwitchedOffWithoutAVideo) {
    TPlayerState state;
    state.ToolMode = tmFileInfo;
    state.DefaultToolMode = tmPlaylist;
    TMenuFacts f;
    f.CanTag = false;
    for (const TMediaKind kind : {mkAudio, mkVideo}) {
        state.MediaKind = kind;
        const TMenuStates m = ToolsMenuStates(state, f);
        EXPECT_TRUE(Of(m, "mInfos").Checked);
        EXPECT_EQ(Of(m, "mInfos").Enabled, kind == mkVideo);
        EXPECT_TRUE(Of(m, "mPlayList").Enabled);
        EXPECT_TRUE(Of(m, "mPlayList").Default);
        EXPECT_FALSE(Of(m, "mTagEdit").Enabled);
        EXPECT_FALSE(Of(m, "mScreenShot").Enabled);
    }
}

TEST(MenuStateRulesTest, ListOptionsAndStreamsAndLanguages) {
    TPlayerState state;
    state.ListOptions = loNewReplace | loLstLoad; // "replace" without "add" does nothing
    // The list menu reads only the list options here, so the facts are empty.
    TMenuStates list = ListMenuStates(state, TMenuFacts{});
    EXPECT_FALSE(Of(list, "mNewAddToList").Checked);
    EXPECT_FALSE(Of(list, "mInListReplace").Enabled);
    EXPECT_FALSE(Of(list, "mInListReplace").Checked);
    EXPECT_TRUE(Of(list, "mSaveLoadLast").Checked);

    // Six streams with the sixth muted: an unmuted stream is checked, a muted one is not, and no
    // item exists beyond the stream count.
    state.StreamCount = 6;
    state.Streams.assign(6, TStreamState{});
    state.Streams[5].Muted = true;
    const TMenuStates audio = AudioMenuStates(state);
    EXPECT_TRUE(Of(audio, "AudioStream1").Checked);
    EXPECT_FALSE(Of(audio, "AudioStream6").Checked);
    EXPECT_EQ(audio.Find("AudioStream7"), nullptr);

    // With no languages the language menu is disabled; with one it is enabled, but its single item
    // is not.
    TMenuFacts f;
    EXPECT_FALSE(Of(LanguageMenuStates(f), "mlanguage").Enabled);
    f.Languages = {"English"};
    f.CurrentLanguage = "English";
    EXPECT_TRUE(Of(LanguageMenuStates(f), "mlanguage").Enabled);
    EXPECT_FALSE(Of(LanguageMenuStates(f), "English").Enabled); // nothing to choose
}

TEST(ShortcutRulesTest, KeysGivenUpToATagField) {
    // A menu shortcut is refused only when both conditions hold; either one alone lets it through.
    EXPECT_FALSE(AcceptMenuShortCut(true, true));
    EXPECT_TRUE(AcceptMenuShortCut(true, false));
    EXPECT_TRUE(AcceptMenuShortCut(false, true));
    struct Case {
        int vk;
        bool dropped;
    };
    // Each key code is paired with whether it is given up to a tag field; neighbouring codes such
    // as 40 and 41, 46 and 47, or 123 and 124 land on opposite sides of a dropped range's edge.
    const std::vector<Case> cases = {
        {'O', false}, {'1', false}, {8, true},    {9, true},    {13, true},   {27, true},  {32, true},
        {37, true},   {40, true},   {41, false},  {46, true},   {47, false},  {91, true},  {107, true},
        {108, false}, {112, true},  {116, true},  {123, true},  {124, false}, {144, true}, {166, true},
        {170, false}, {173, true},  {176, true},  {180, false}, {181, true},  {186, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDroppedShortcutKey(c.vk), c.dropped) << c.vk;
}

} // namespace
} // namespace qv
