/*
 * Holds every editable value of the settings dialog. The values are read once from the settings
 * context when the model is built and written back by Commit on OK. Setters change the model's
 * copy, and most of them Mark a change group. Commit writes a group's keys only when ChangedGroups
 * includes it, while window position, size, video size, the playlist styles and colour, and quick
 * close are written on every OK. The information boxes and the data-base switch depend on each
 * other, so ApplyInfoBaseRule recomputes the switch after each change to them. Hot keys are edited
 * in a THotKeyEdit copy and copied back into the context only on commit.
 */
#include "windows/dialogs/logic/SettsModel.h"

#include <algorithm>

#include "config/SettingsKeys.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "windows/main/PlayerState.h"

namespace qv {
namespace {

// One entry per page; each entry's last field is -1 or another page's enumerator, e.g. pgOSD names
// pgWindow.
constexpr std::array<TSettsPageDef, kSettsPageCount> kPages = {{
    {"pgWindow", 8000, 0, -1},
    {"pgOSD", 0, 11, pgWindow},
    {"pgList", 1300, 1, -1},
    {"pgListView", 8002, 2, pgList},
    {"pgRemote", 8201, 3, -1},
    {"pgKeyboard", 8202, 4, pgRemote},
    {"pgEngine", 8500, 6, -1},
    {"pgInfos", 8550, 10, pgEngine},
    {"pgEngineAudio", 8600, 7, pgEngine},
    {"pgEvents", 8700, 9, pgEngine},
    {"pgSysEvents", 8702, 8, pgEngine},
    {"pgAbout", 8012, 12, -1},
}};

// A radio group's index from a stored value: a value the group has no item for checks the
// nearest item, so that OK never writes "no item" back.
int RadioIndex(std::int32_t stored, int count) {
    // E.g. with 3 items, a stored 5 checks item 2 and a stored -1 checks item 0.
    return std::clamp<std::int32_t>(stored, 0, count - 1);
}

std::string MaskField(std::string_view text) {
    // Masks are cut to ini::kMaxValueLength before the model holds them.
    return std::string(Utf8Cut(text, ini::kMaxValueLength));
}

bool InRange(int index, int count) {
    return index >= 0 && index < count;
}

} // namespace

const std::array<TSettsPageDef, kSettsPageCount>& SettsPages() {
    return kPages;
}

// An empty mask is written as empty. A mask with leading or trailing blanks, or one that Unquote
// would shorten, is wrapped in double quotes; e.g. " a" is written with quotes around it.
std::string MaskValueToWrite(std::string_view mask) {
    if (mask.empty()) return {};
    if (Trim(mask).size() != mask.size() || ini::Unquote(mask).size() != mask.size())
        return "\"" + std::string(mask) + "\"";
    return std::string(mask);
}

TSettsModel::TSettsModel(TSettingsContext& settings, TSettsEnvironment env)
    : settings_(settings), env_(std::move(env)), hotKeys_(settings.Keys) {
    // The fonts and colours the window's panels have before any style applies.
    const TPlayerState design;
    // Most values come from stored keys; the playlist styles, the masks, the caption switch, time
    // scale and restore-on-exit come from the already processed Values.
    const TProcessSettings& process = settings_.Values;

    listStyles_ = process.ListStyles;
    listColor_ = settings_.ReadColor(keys::BKG_LIST, design.ListBackground);

    position_ = RadioIndex(settings_.ReadInt(keys::INT_POS), 3);
    size_ = RadioIndex(settings_.ReadInt(keys::INT_SIZE), 3);
    const std::int32_t last = settings_.ReadInt(keys::SETTS_LAST);
    // A stored page outside the page table opens the first page.
    activePage_ = InRange(last, kSettsPageCount) ? last : 0;
    videoSize_ = settings_.ReadBool(keys::VIDEOSIZE);

    seekFade_ = settings_.ReadBool(keys::M_SEEKFADE);
    fadeIn_ = settings_.ReadBool(keys::M_STARTFADE);
    fadeOut_ = settings_.ReadBool(keys::M_STOPFADE);

    infoStart_ = settings_.ReadBool(keys::I_ONSTART);
    infoFast_ = settings_.ReadBool(keys::I_FAST_IN_DIALOG);
    infoFastNet_ = settings_.ReadBool(keys::I_FASTNET);
    // Runs after the three information switches are read, since the rule depends on them.
    ApplyInfoBaseRule();

    playOnStart_ = settings_.ReadBool(keys::PLAYONSTART);
    clearOnMulty_ = settings_.ReadBool(keys::CLEARONGROUP);
    multy_ = settings_.ReadBool(keys::MULTY);
    markedBad_ = settings_.ReadBool(keys::MARKBAD);

    trayMask_ = MaskField(process.TrayInfoMask);
    clipMask_ = MaskField(process.ClipInfoMask);
    // The model keeps the inverse of ClipInfoCap; Commit inverts it back.
    clipNoCap_ = !process.ClipInfoCap;
    timeScale_ = process.TimeScale;

    TTextPaintStyle style;
    display_.Font = design.DisplayFont;
    // One style variable serves both reads; only its BkColor is kept, as each panel's colour.
    settings_.ReadTextStyle(kDisplayStyleSection, display_.Font, style);
    display_.Color = style.BkColor;
    title_.Font = design.TitleFont;
    settings_.ReadTextStyle(kInfoStringStyleSection, title_.Font, style);
    title_.Color = style.BkColor;

    restoreOnExit_ = process.NoExit;
    quiqClose_ = settings_.ReadBool(keys::QUIG_AUTOCLOSE);
    beep_ = settings_.ReadBool(keys::BEEP);
    minTray_ = settings_.ReadBool(keys::MUNIMIZE);

    osdMode_ = RadioIndex(settings_.ReadByte(keys::OSD_MODE), 3);
    for (std::size_t n = 0; n < osd_.size(); ++n) {
        // Each OSD style starts from the design OSD font before its section is read.
        osd_[n].Font = design.OsdFont;
        settings_.ReadOSDStyle(kOsdStyleSections[n], osd_[n].Font, osd_[n].Style);
    }

    // The devices start as the window's current ones from the environment, not from stored keys.
    audioDevice_ = env_.AudioDevice;
    midiDevice_ = env_.MidiDevice;
}

void TSettsModel::SetActivePage(int page) {
    // Out-of-range pages are ignored, so activePage_ always stays a valid page index for
    // SaveLastPage.
    if (InRange(page, kSettsPageCount)) activePage_ = page;
}

// --- Window (no group: the keys are written on every OK) ---

void TSettsModel::SetPosition(int index) {
    if (InRange(index, 3)) position_ = index;
}

void TSettsModel::SetSize(int index) {
    if (InRange(index, 3)) size_ = index;
}

void TSettsModel::SetVideoSize(bool on) {
    videoSize_ = on;
}

// --- OSD ---

void TSettsModel::SetOsdMode(int index) {
    if (!InRange(index, 3)) return;
    osdMode_ = index;
    Mark(sgOsd);
}

void TSettsModel::SetOsdEdging(int n, bool on) {
    if (!InRange(n, 3)) return;
    std::uint8_t& flags = osd_[static_cast<std::size_t>(n)].Style.Flags;
    // Sets or clears only the osdSide bit, leaving the other flags as they are.
    flags = on ? (flags | osdSide) : (flags & static_cast<std::uint8_t>(~osdSide));
    Mark(sgOsd);
}

void TSettsModel::SetOsdFont(int n, const TFontDesc& font) {
    if (!InRange(n, 3)) return;
    osd_[static_cast<std::size_t>(n)].Font = font;
    Mark(sgOsd);
}

void TSettsModel::SetOsdSideColor(int n, TColor color) {
    if (!InRange(n, 3)) return;
    osd_[static_cast<std::size_t>(n)].Style.SideColor = color;
    Mark(sgOsd);
}

// --- Playlist ---

void TSettsModel::SetPlayOnStart(bool on) {
    playOnStart_ = on;
    Mark(sgListOptions);
}

void TSettsModel::SetMulty(bool on) {
    // While MultyEnabled is false, both multy switches keep their stored values, and Commit does
    // not write them.
    if (!MultyEnabled()) return;
    multy_ = on;
    Mark(sgListOptions);
}

void TSettsModel::SetClearOnMulty(bool on) {
    if (!MultyEnabled()) return;
    clearOnMulty_ = on;
    Mark(sgListOptions);
}

void TSettsModel::SetMarkedBad(bool on) {
    markedBad_ = on;
    Mark(sgListOptions);
}

// --- Playlist view: the list's own fonts and colours mark nothing (they are written on every
// OK); the list background, the display and the title mark the fonts group. ---

TFontDesc TSettsModel::ListFont(int column) const {
    TFontDesc font;
    // An out-of-range column gives a default font description.
    if (InRange(column, 3)) ApplyTextStyle(listStyles_[static_cast<std::size_t>(column)], font);
    return font;
}

void TSettsModel::SetListFont(int column, const TFontDesc& font) {
    if (!InRange(column, 3)) return;
    CaptureTextStyle(font, listStyles_[static_cast<std::size_t>(column)]);
}

void TSettsModel::SetListColumnColor(int column, TColor color) {
    if (!InRange(column, 3)) return;
    listStyles_[static_cast<std::size_t>(column)].BkColor = color;
}

void TSettsModel::SetListColor(TColor color) {
    listColor_ = color;
    Mark(sgFonts);
}

void TSettsModel::SetDisplayFont(const TFontDesc& font) {
    display_.Font = font;
    Mark(sgFonts);
}

void TSettsModel::SetDisplayColor(TColor color) {
    display_.Color = color;
    Mark(sgFonts);
}

void TSettsModel::SetTitleFont(const TFontDesc& font) {
    title_.Font = font;
    Mark(sgFonts);
}

void TSettsModel::SetTitleColor(TColor color) {
    title_.Color = color;
    Mark(sgFonts);
}

// --- Remote ---

void TSettsModel::SetTimeScale(bool on) {
    timeScale_ = on;
    Mark(sgRepaint);
}

// --- Information masks ---

void TSettsModel::SetTrayMask(std::string_view text) {
    trayMask_ = MaskField(text);
    Mark(sgMasks);
}

void TSettsModel::SetClipMask(std::string_view text) {
    clipMask_ = MaskField(text);
    Mark(sgMasks);
}

void TSettsModel::SetClipNoCaption(bool on) {
    clipNoCap_ = on;
    Mark(sgMasks);
}

// --- Sound ---

void TSettsModel::SetAudioDevice(int index) {
    // An index outside the engine's device list is ignored; with no engine the list is empty, so
    // every index is.
    if (!InRange(index, static_cast<int>(env_.AudioDevices.size()))) return;
    audioDevice_ = index;
    Mark(sgDevices);
}

void TSettsModel::SetMidiDevice(int index) {
    if (!InRange(index, static_cast<int>(env_.MidiDevices.size()))) return;
    midiDevice_ = index;
    Mark(sgDevices);
}

void TSettsModel::SetSeekFade(bool on) {
    seekFade_ = on;
    Mark(sgFades);
}

void TSettsModel::SetFadeIn(bool on) {
    fadeIn_ = on;
    Mark(sgFades);
}

void TSettsModel::SetFadeOut(bool on) {
    fadeOut_ = on;
    Mark(sgFades);
}

// --- Events ---

// "Update Fennrow data base" needs the content plug-in and the full information at the start of
// every file; each change of the three information boxes sets it again from the stored switch.
void TSettsModel::ApplyInfoBaseRule() {
    // E.g. with the plug-in present, info at start on and both fast boxes off, the switch is
    // enabled and shows the stored UseBase; turning either fast box on disables it and clears
    // infoBase_.
    infoBaseEnabled_ = env_.ContentAvailable && infoStart_ && !infoFast_ && !infoFastNet_;
    infoBase_ = infoBaseEnabled_ && settings_.Values.UseBase;
}

void TSettsModel::SetInfoStart(bool on) {
    infoStart_ = on;
    Mark(sgInfo);
    ApplyInfoBaseRule();
}

void TSettsModel::SetInfoFast(bool on) {
    infoFast_ = on;
    // The two fast boxes exclude each other: turning one on turns the other off.
    if (on) infoFastNet_ = false;
    Mark(sgInfo);
    ApplyInfoBaseRule();
}

void TSettsModel::SetInfoFastNet(bool on) {
    infoFastNet_ = on;
    if (on) infoFast_ = false;
    Mark(sgInfo);
    ApplyInfoBaseRule();
}

void TSettsModel::SetInfoBase(bool on) {
    // Changes only while enabled and marks no group; Commit writes it only when it differs from
    // the stored UseBase.
    if (infoBaseEnabled_) infoBase_ = on;
}

void TSettsModel::SetRestoreOnExit(bool on) {
    if (!RestoreOnExitEnabled()) return;
    restoreOnExit_ = on;
    Mark(sgEvents);
}

void TSettsModel::SetQuiqClose(bool on) {
    // Marks no group, since quick close is written on every OK.
    quiqClose_ = on;
}

void TSettsModel::SetBeep(bool on) {
    beep_ = on;
    Mark(sgEvents);
}

void TSettsModel::SetMinTray(bool on) {
    minTray_ = on;
    Mark(sgEvents);
}

// --- OK ---

void TSettsModel::Commit() {
    TProcessSettings& process = settings_.Values;
    // The groups are read once, before any write.
    const std::uint16_t groups = ChangedGroups();

    // The playlist styles and list colour are written on every OK.
    process.ListStyles = listStyles_;
    settings_.WriteColor(keys::BKG_LIST, listColor_);
    settings_.WriteListStyles();

    if (groups & sgOsd) {
        for (std::size_t n = 0; n < osd_.size(); ++n) {
            // The font is folded into the OSD style before its section is written.
            CaptureOSDStyle(osd_[n].Font, osd_[n].Style);
            settings_.WriteOSDStyle(kOsdStyleSections[n], osd_[n].Style);
        }
        settings_.WriteInt(keys::OSD_MODE, osdMode_);
    }

    if (groups & sgFonts) {
        // One style variable is reused: the title's capture overwrites the display's after the
        // first write.
        TTextPaintStyle style;
        CaptureTextStyle(display_.Font, style);
        style.BkColor = display_.Color;
        settings_.WriteTextStyle(kDisplayStyleSection, style);
        CaptureTextStyle(title_.Font, style);
        style.BkColor = title_.Color;
        settings_.WriteTextStyle(kInfoStringStyleSection, style);
    }

    settings_.WriteInt(keys::INT_POS, position_);
    settings_.WriteInt(keys::INT_SIZE, size_);
    settings_.WriteBool(keys::VIDEOSIZE, videoSize_);

    if (groups & sgHotKeys) {
        // The keys come from the copy; the hot-key identifiers stay those the window holds, so
        // that it can release what it registered.
        const TCommandKeyTable& edited = hotKeys_.Table();
        for (std::size_t i = 0; i < kCommandKeyCount; ++i) {
            settings_.Keys[i].Key = edited[i].Key;
            settings_.Keys[i].Shift = edited[i].Shift;
            settings_.Keys[i].SystemKey = edited[i].SystemKey;
        }
        settings_.SaveCommandKeys();
    }

    if (groups & sgFades) {
        settings_.WriteBool(keys::M_SEEKFADE, seekFade_);
        settings_.WriteBool(keys::M_STARTFADE, fadeIn_);
        settings_.WriteBool(keys::M_STOPFADE, fadeOut_);
    }

    if (groups & sgDevices) {
        settings_.WriteInt(keys::DEV_AUDIO, audioDevice_);
        settings_.WriteInt(keys::DEV_MIDI, midiDevice_);
    }

    if (groups & sgInfo) {
        settings_.WriteBool(keys::I_ONSTART, infoStart_);
        settings_.WriteBool(keys::I_FAST, infoFast_);
        settings_.WriteBool(keys::I_FASTNET, infoFastNet_);
    }

    if (groups & sgEvents) {
        settings_.WriteBool(keys::MUNIMIZE, minTray_);
        settings_.WriteBool(keys::BEEP, beep_);
        // Without the launcher the box shows no stored choice: writing it would erase one.
        if (RestoreOnExitEnabled()) settings_.WriteBool(keys::NOEXIT, restoreOnExit_);
    }

    if (groups & sgListOptions) {
        settings_.WriteBool(keys::PLAYONSTART, playOnStart_);
        if (MultyEnabled()) {
            settings_.WriteBool(keys::CLEARONGROUP, clearOnMulty_);
            settings_.WriteBool(keys::MULTY, multy_);
        }
        settings_.WriteBool(keys::MARKBAD, markedBad_);
    }

    if (groups & sgMasks) {
        process.TrayInfoMask = trayMask_;
        process.ClipInfoMask = clipMask_;
        process.ClipInfoCap = !clipNoCap_;
        settings_.WriteStr(keys::TRAYINFOMASK, MaskValueToWrite(trayMask_));
        settings_.WriteStr(keys::CLIPINFOMASK, MaskValueToWrite(clipMask_));
        settings_.WriteBool(keys::CLIPINFOCAP, process.ClipInfoCap);
    }

    // The data-base switch and the time scale are written only when they differ from the processed
    // values, which are updated along with them.
    if (infoBase_ != process.UseBase) {
        process.UseBase = infoBase_;
        settings_.WriteBool(keys::USEBASE, infoBase_);
    }
    if (timeScale_ != process.TimeScale) {
        process.TimeScale = timeScale_;
        settings_.WriteBool(keys::TIMESCALE, timeScale_);
    }

    settings_.WriteBool(keys::QUIG_AUTOCLOSE, quiqClose_);
}

void TSettsModel::SaveLastPage() const {
    // Writes only the active page, apart from Commit.
    settings_.WriteInt(keys::SETTS_LAST, activePage_);
}

} // namespace qv
