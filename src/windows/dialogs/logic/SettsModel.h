// The settings dialog without its widgets: the value of every control on its twelve pages, the
// working copies it edits (list styles, OSD styles, the hot-key table), the rules between the
// controls, the settings groups each change marks and the OK sequence that writes the settings
// file. The dialog (QuorvistaSetts) only shows these values and hands the user's changes in.
//
// Nothing is written before Commit (OK) except the last page (SaveLastPage, whether the dialog
// was confirmed or not); Cancel drops the model. Commit writes the keys that every OK writes
// (list styles and background, window start position and size, video size, quick-view
// auto-close) and the keys of each group marked in ChangedGroups, nothing else; the main window
// then re-reads the groups it has (ApplySettings).
//
// The settings are the window's context (SettingsContext.h): its file, its values and its
// hot-key table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/ColorText.h"
#include "config/CommandKeys.h"
#include "config/SettingsContext.h"
#include "config/TextStyles.h"
#include "windows/dialogs/logic/HotKeyEdit.h"
#include "windows/main/CommandCodes.h"

namespace qv {

// The pages, in page order; the tree shows one node per page in the same order, so that a
// node's index among all nodes is its page's index.
enum TSettsPage : int {
    pgWindow,
    pgOSD,
    pgList,
    pgListView,
    pgRemote,
    pgKeyboard,
    pgEngine,
    pgInfos,
    pgEngineAudio,
    pgEvents,
    pgSysEvents,
    pgAbout,
    kSettsPageCount
};

struct TSettsPageDef {
    std::string_view Name; // the page's objectName
    int TextId;            // its tree node's text; 0: the plain text "OSD"
    int Image;
    int Parent; // the page whose node holds this one, -1 for a root node
};
const std::array<TSettsPageDef, kSettsPageCount>& SettsPages();

// The group the mask fields mark; no group of the main window re-reads it (the masks are
// values of the settings context the dialog sets itself).
inline constexpr std::uint16_t sgMasks = 0x0020;

// What the main window and its host know that the dialog shows.
struct TSettsEnvironment {
    bool ContentAvailable = false;  // the content plug-in loads (ContentPluginAvailable)
    bool FileManagerWindow = false; // the file manager offers its selection (never on Linux)
    bool LauncherPresent = false;   // QVcontrol lies beside the plug-in
    bool Standalone = false;        // the player runs in the launcher, not in the file manager
    std::vector<std::string> AudioDevices;
    std::int32_t AudioDevice = 0;
    std::vector<std::string> MidiDevices;
    std::int32_t MidiDevice = 0;
    std::string HotKeysNote; // why system hot keys cannot be had here ("" when they can)
};

// One on-screen-display look: the style being edited and the font its preview shows.
struct TOsdLook {
    TOSDPaintStyle Style;
    TFontDesc Font;
    bool Edging() const { return (Style.Flags & osdSide) != 0; }
};

// A font and background of a panel preview (the time display, the title line).
struct TPanelLook {
    TFontDesc Font;
    TColor Color = clBtnFace;
};

class TSettsModel {
public:
    // Reads every value the dialog shows (FormCreate) from settings, which Commit writes.
    TSettsModel(TSettingsContext& settings, TSettsEnvironment env);

    const TSettsEnvironment& Environment() const { return env_; }
    std::uint16_t ChangedGroups() const { return hotKeys_.Changed() ? changed_ | sgHotKeys : changed_; }

    int ActivePage() const { return activePage_; }
    // The tree's selection; an index out of range leaves the page as it is.
    void SetActivePage(int page);

    // --- Window ---
    int Position() const { return position_; } // grPosition
    int Size() const { return size_; }         // grSize
    bool VideoSize() const { return videoSize_; }
    void SetPosition(int index);
    void SetSize(int index);
    void SetVideoSize(bool on);

    // --- OSD ---
    int OsdMode() const { return osdMode_; }
    bool OsdEnabled() const { return osdMode_ > 0; }
    const TOsdLook& Osd(int n) const { return osd_[static_cast<std::size_t>(n)]; }
    void SetOsdMode(int index);
    void SetOsdEdging(int n, bool on);
    void SetOsdFont(int n, const TFontDesc& font);
    void SetOsdSideColor(int n, TColor color);

    // --- Playlist ---
    bool PlayOnStart() const { return playOnStart_; }
    bool Multy() const { return multy_; }
    bool ClearOnMulty() const { return clearOnMulty_; }
    bool MarkedBad() const { return markedBad_; }
    bool MultyEnabled() const { return env_.FileManagerWindow; } // both group options
    void SetPlayOnStart(bool on);
    void SetMulty(bool on);
    void SetClearOnMulty(bool on);
    void SetMarkedBad(bool on);

    // --- Playlist view ---
    const TTextPaintStyle& ListStyle(int column) const {
        return listStyles_[static_cast<std::size_t>(column)];
    }
    TColor ListColor() const { return listColor_; }
    const TPanelLook& Display() const { return display_; }
    const TPanelLook& Title() const { return title_; }
    // The list's own font of a column (Tag 0 title, 1 path, 2 time), as the font dialog starts.
    TFontDesc ListFont(int column) const;
    void SetListFont(int column, const TFontDesc& font);
    void SetListColumnColor(int column, TColor color);
    void SetListColor(TColor color);
    void SetDisplayFont(const TFontDesc& font);
    void SetDisplayColor(TColor color);
    void SetTitleFont(const TFontDesc& font);
    void SetTitleColor(TColor color);

    // --- Remote ---
    bool TimeScale() const { return timeScale_; }
    void SetTimeScale(bool on);

    // --- Keyboard ---
    // The page's editor; any change it makes marks the hot-key group.
    THotKeyEdit& HotKeys() { return hotKeys_; }
    const THotKeyEdit& HotKeys() const { return hotKeys_; }

    // --- Information masks ---
    const std::string& TrayMask() const { return trayMask_; }
    const std::string& ClipMask() const { return clipMask_; }
    // "Without information name": the clipboard copy carries the values alone.
    bool ClipNoCaption() const { return clipNoCap_; }
    // A field's text as typed (cut to what the settings file gives back).
    void SetTrayMask(std::string_view text);
    void SetClipMask(std::string_view text);
    void SetClipNoCaption(bool on);

    // --- Sound ---
    std::int32_t AudioDevice() const { return audioDevice_; }
    std::int32_t MidiDevice() const { return midiDevice_; }
    void SetAudioDevice(int index);
    void SetMidiDevice(int index);
    bool SeekFade() const { return seekFade_; }
    bool FadeIn() const { return fadeIn_; }
    bool FadeOut() const { return fadeOut_; }
    void SetSeekFade(bool on);
    void SetFadeIn(bool on);
    void SetFadeOut(bool on);

    // --- Events ---
    bool InfoStart() const { return infoStart_; }
    bool InfoFast() const { return infoFast_; }
    bool InfoFastNet() const { return infoFastNet_; }
    bool InfoBase() const { return infoBase_; }
    bool InfoBaseEnabled() const { return infoBaseEnabled_; }
    void SetInfoStart(bool on);
    void SetInfoFast(bool on);    // clears InfoFastNet when set
    void SetInfoFastNet(bool on); // clears InfoFast when set
    void SetInfoBase(bool on);    // only while enabled
    bool RestoreOnExit() const { return restoreOnExit_; }
    bool RestoreOnExitEnabled() const { return env_.LauncherPresent; }
    bool QuiqClose() const { return quiqClose_; }
    bool Beep() const { return beep_; }
    bool MinTray() const { return minTray_; }
    void SetRestoreOnExit(bool on); // only while enabled
    void SetQuiqClose(bool on);
    void SetBeep(bool on);
    void SetMinTray(bool on);

    // --- About ---
    bool ShowFor() const { return !env_.Standalone; }

    // OK: writes the settings file as described at the top and updates the context's values
    // and the hot-key table. ChangedGroups is what the main window applies.
    void Commit();
    // The dialog goes: SETTS/LAST := the active page.
    void SaveLastPage() const;

private:
    void Mark(std::uint16_t group) { changed_ |= group; }
    void ApplyInfoBaseRule();

    TSettingsContext& settings_;
    TSettsEnvironment env_;
    std::uint16_t changed_ = 0;
    int activePage_ = 0;

    int position_ = 0, size_ = 1;
    bool videoSize_ = true;

    int osdMode_ = 2;
    std::array<TOsdLook, 3> osd_{};

    bool playOnStart_ = true, multy_ = true, clearOnMulty_ = true, markedBad_ = true;

    std::array<TTextPaintStyle, 3> listStyles_{};
    TColor listColor_ = clWindow;
    TPanelLook display_, title_;

    bool timeScale_ = true;
    THotKeyEdit hotKeys_;

    std::string trayMask_, clipMask_;
    bool clipNoCap_ = true;

    std::int32_t audioDevice_ = 0, midiDevice_ = 0;
    bool seekFade_ = true, fadeIn_ = true, fadeOut_ = true;

    bool infoStart_ = false, infoFast_ = true, infoFastNet_ = false;
    bool infoBase_ = false, infoBaseEnabled_ = false;
    bool restoreOnExit_ = false, quiqClose_ = true, beep_ = true, minTray_ = true;
};

// The mask value as it is written, so that reading it back gives the text itself: a text with
// blanks at either end, or one that a read would take out of its quotes, goes in quotes.
std::string MaskValueToWrite(std::string_view mask);

} // namespace qv
