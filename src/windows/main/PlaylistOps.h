// The operations of the playlist pane on the window's TVXList, without widgets: adding a set of
// files (with a progress window beyond ten and a Cancel that puts the list back), adding a folder
// (the folder dialog with its two options, then the media search), files dropped from a file
// manager, deleting rows, moving one, sorting by a column, and removing the entries whose files
// are missing.
//
// Rules that keep the list sound:
//  - every long operation keeps its own snapshot of the list (never the list's one shared
//    backup, which another operation may take meanwhile) and a cancel restores that snapshot,
//    an empty list included;
//  - while a long operation runs (Busy) the window's events run between files, so commands and
//    drops arrive: every operation here that changes the list is refused meanwhile, and the
//    window refuses its own (the dispatcher's list guard, the file commands);
//  - the list's change notification is detached while entries are added and the pane is
//    refilled once at the end, so adding n files costs time in proportion to n;
//  - rows are deleted by their index, never by a file name (A.mp3 and a.mp3 are two files, and a
//    file may be listed twice);
//  - a close of the window while an operation runs puts the list back at once (Abort), before
//    the window keeps it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/SettingsContext.h"
#include "playlist/FindMediaFiles.h"
#include "playlist/VXPlayList.h"
#include "windows/main/IPlayback.h"
#include "windows/main/PlayerState.h"

namespace qv {

// A progress window beside the work: text lines, an optional bar, a Cancel.
class IListProgress : public IProgressDialog {
public:
    virtual void SetValue(std::uint32_t completed, std::uint32_t total) = 0;
};

enum class TListProgressKind {
    AddFiles, // owned by the window, modal, not minimisable, a bar with an estimate of the time left
    Search,   // modal, without owner, without bar, not minimisable
};

// What the operations need of the window.
class IPlaylistOpsHost {
public:
    virtual ~IPlaylistOpsHost() = default;
    // A progress window, started, with line 1 set; it closes when the pointer goes. Null when
    // none can be shown (the work then runs without one and cannot be cancelled).
    virtual std::unique_ptr<IListProgress> StartProgress(TListProgressKind kind,
                                                         const std::string& line1) = 0;
    // The folder dialog with its two options; false when cancelled.
    virtual bool ChooseFolder(std::string& folder, bool& recursive, bool& newList) = 0;
    // RefillList: the list's entries changed while its notification was detached.
    virtual void Refill() = 0;
    // A long operation starts (true) or ends (false): the pane takes no input meanwhile.
    virtual void BusyChanged(bool busy) = 0;
    virtual void WaitCursor(bool on) = 0;
    virtual void ForceFocus() = 0;
};

class PlaylistOps {
public:
    PlaylistOps(TPlayerState& state, TVXList& list, IPlaylistOpsHost& host, TSettingsContext& settings)
        : state_(state), list_(list), host_(host), settings_(settings) {}

    void SetPlayback(IPlayback* playback) { playback_ = playback; }

    bool Busy() const { return busy_ > 0; }

    // AddFiles(Names): adds the media files among names (neither folders nor playlists). False
    // when it was cancelled (the list is then as it was), refused while busy, or aborted.
    bool AddFiles(const std::vector<std::string>& names);
    // Command 12. False only when refused; a cancelled dialog or search is a done command.
    bool AddFolder();
    // Files, folders and playlists dropped on the list, in their order: folders are searched
    // (a cancelled search drops nothing more), media files collected, playlists loaded and
    // played; the collected files are added at the end. False when refused or cancelled.
    bool Drop(const std::vector<std::string>& names);
    // Command 420: the number of entries removed; -1 when refused.
    int RemoveMissing();
    // The Delete key over these rows. False when refused or none was removed.
    bool DeleteRows(const std::vector<int>& rows);
    // A row dragged onto another. False when refused or not both are rows.
    bool MoveRow(int from, int to);
    // A click on the header's section: sorts by that column (the same column again: the other
    // way round). False, changing nothing, while "Read only" is checked or the list is busy.
    bool SortByColumn(int column);

    // The window closes while an operation runs: the list goes back to how it was before the
    // outermost running operation, now; the operation stops at its next step.
    void Abort();

private:
    class BusyScope;
    class QuietList;
    // AddFiles without the busy refusal: also from inside the other operations.
    bool AddNames(const std::vector<std::string>& names);
    bool Stopped(IListProgress* progress);
    // The outermost running operation's snapshot, for Abort.
    void HoldSnapshot(const TListSnapshot& snapshot);

    TPlayerState& state_;
    TVXList& list_;
    IPlaylistOpsHost& host_;
    TSettingsContext& settings_;
    IPlayback* playback_ = nullptr;
    int busy_ = 0;
    bool aborted_ = false;
    std::unique_ptr<TListSnapshot> outer_;
};

} // namespace qv
