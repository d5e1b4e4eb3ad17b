/*
 * Keeps the command table as one constant array in ascending code order and answers lookups
 * against it. A compile-time check enforces that order, which lets FindCommand use a binary search
 * instead of a scan. CommandTable hands out the whole array as a read-only span, and
 * CarriesMenuShortcut only tests a tag against a fixed range without looking at the table.
 */
#include "windows/main/CommandTable.h"

#include <algorithm>
#include <array>

#include "windows/main/CommandCodes.h"

namespace qv {
namespace {

using C = TConcern;
// A and Z span the whole int32 range, so a row with these bounds accepts any parameter, while rows
// such as the mode, mute, aspect and position commands give narrower bounds.
constexpr std::int32_t A = kAnyParam;
constexpr std::int32_t Z = kAnyParamMax;

// Parameters a command ignores are accepted whatever they are; the others have their range.
constexpr std::array<TCommandDef, 38> kCommands{{
    {cmRecordRestart, 0, C::Session, false, A, Z, 0, false, ""},
    {cmRecordAndClose, 0, C::Session, false, A, Z, 0, false, ""},
    {cmExit, 10, C::Window, true, A, Z, 0, false, "mExit mpExit"},
    {cmOpen, 11, C::Files, false, A, Z, cgDialog | cgListBusy, false, "mOpen bt_Open"},
    {cmOpenFolder, 12, C::Playlist, false, A, Z, cgDialog | cgListBusy, false, "mOpenDir tbt_ListAddDir"},
    {cmSaveList, 13, C::Files, false, A, Z, cgDialog | cgListBusy, false, "mSaveList tbt_ListSave"},
    {cmSaveListAs, 14, C::Files, false, A, Z, cgDialog | cgListBusy, false, "mSaveListAs tbt_ListSaveAs"},
    {cmListerMode, 0, C::Window, false, 1, 7, 0, false, "mMode1 mMode2 mMode3 mMode4 mMode5 mMode6 mMode7"},
    {cmSettings, 90, C::Dialogs, false, A, Z, cgDialog, false, "mSettings"},
    {cmToolsPane, 100, C::Layout, false, A, Z, 0, false, "bt_PlayList"},
    {cmFullScreen, 101, C::Layout, false, A, Z, 0, false, "mFullScreen mpFullScreen"},
    {cmToolModeButton, 0, C::Layout, false, 0, 4, 0, false, "tbt_List tbt_Infos tbt_DsInfos tbt_EditTag"},
    {cmShowInfo, 110, C::Layout, true, A, Z, 0, false, "mInfos"},
    {cmShowPlaylist, 111, C::Layout, false, A, Z, 0, false, "mPlayList"},
    {cmShowSysInfo, 112, C::Layout, false, A, Z, 0, false, "mDsInfos"},
    {cmTagEditor, 113, C::Layout, false, A, Z, 0, false, "mTagEdit"},
    {cmViewMode, 200, C::Layout, false, A, Z, 0, false, "bt_ControlState bt_ControlState2 mRemShow"},
    {cmCopyInfo, 201, C::Info, false, A, Z, 0, false, "mCopyInfo"},
    {cmStayOnTop, 202, C::Layout, false, A, Z, 0, false, "mTopMost mpTopMost"},
    {cmScreenshot, 203, C::Dialogs, false, A, Z, cgDialog, false, "mScreenShot bt_Shot"},
    {cmPlay, 301, C::Playback, true, A, Z, 0, false, "mpPlay bt_PlayPause"},
    {cmPause, 302, C::Playback, true, A, Z, 0, false, "mpPause bt_PlayPause"},
    {cmStop, 303, C::Playback, true, A, Z, 0, false, "mpStop bt_Stop"},
    {cmPlayPause, 350, C::Playback, true, A, Z, 0, false, ""},
    {cmNext, 351, C::Playback, true, A, Z, 0, false, "mpNext"},
    {cmPrev, 352, C::Playback, false, A, Z, 0, false, "mpPrew"},
    {cmVolume, 400, C::Playback, true, A, Z, 0, false, ""},
    {cmVolumeUp, 401, C::Playback, true, A, Z, 0, false, ""},
    {cmVolumeDown, 402, C::Playback, true, A, Z, 0, false, ""},
    {cmSeekForward, 403, C::Playback, true, A, Z, 0, false, ""},
    {cmSeekBack, 404, C::Playback, true, A, Z, 0, false, ""},
    {cmMute, 405, C::Playback, false, 0, 4, 0, false, "bt_Mute"},
    {cmAspect, 0, C::Playback, true, 0, 2, 0, false, "mStretched mLetterBox mCrop mpStretched mpLetterBox mpCrop"},
    {cmRemoveMissing, 420, C::Playlist, false, A, Z, cgListBusy, false, "tbt_ListChck"},
    {cmPlayFile, 500, C::Files, false, A, Z, 0, true, ""},
    {cmPosition, 501, C::Playback, false, 0, 100, 0, false, ""},
    {cmLoadPlaylist, 0, C::Files, false, A, Z, cgDialog | cgListBusy, true, ""},
    {cmStreams, 503, C::Dialogs, false, A, Z, cgDialog, false, "popupAudio"},
}};

// A row inserted out of code order stops the build here instead of making FindCommand miss codes;
// equal codes still pass this check, and the lookup would then return the first of them.
static_assert(std::is_sorted(kCommands.begin(), kCommands.end(),
                             [](const TCommandDef& a, const TCommandDef& b) { return a.Code < b.Code; }));

} // namespace

std::span<const TCommandDef> CommandTable() {
    // The span refers to the namespace-scope array, which has static storage, so callers may keep
    // it for the program's lifetime.
    return kCommands;
}

const TCommandDef* FindCommand(std::int32_t code) {
    // lower_bound returns the first row whose Code is not less than code: for a code between two
    // rows it lands on the next larger row, for a code above every row on end().
    const auto it = std::lower_bound(kCommands.begin(), kCommands.end(), code,
                                     [](const TCommandDef& d, std::int32_t c) { return d.Code < c; });
    // Both tests are needed: end() must not be dereferenced, and a row with a larger Code means
    // the code is not in the table.
    return it != kCommands.end() && it->Code == code ? &*it : nullptr;
}

bool CarriesMenuShortcut(std::int32_t tag) {
    // Both ends are inclusive: tag 1 and tag 299 pass, while 0 and 300 do not.
    return tag >= 1 && tag <= 299;
}

} // namespace qv
