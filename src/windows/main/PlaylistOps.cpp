#include "windows/main/PlaylistOps.h"

#include <exception>

#include "config/SettingsKeys.h"
#include "core/MediaKinds.h"
#include "platform/FileSys.h"
#include "playlist/PlaylistFiles.h"

namespace qv {

// Counts the running operations; the first to start and the last to end tell the window.
class PlaylistOps::BusyScope {
public:
    explicit BusyScope(PlaylistOps& ops) : ops_(ops) {
        if (ops_.busy_++ == 0) {
            ops_.aborted_ = false;
            ops_.host_.BusyChanged(true);
        }
    }
    ~BusyScope() {
        if (--ops_.busy_ == 0) {
            ops_.outer_.reset();
            ops_.host_.BusyChanged(false);
        }
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    PlaylistOps& ops_;
};

// The list's change notification detached while entries are added one by one (each would
// refill the pane), attached again when the scope ends.
class PlaylistOps::QuietList {
public:
    explicit QuietList(TVXList& list) : list_(list), saved_(std::move(list.OnChange)) {
        list_.OnChange = nullptr;
    }
    ~QuietList() { list_.OnChange = std::move(saved_); }
    QuietList(const QuietList&) = delete;
    QuietList& operator=(const QuietList&) = delete;

private:
    TVXList& list_;
    TVXList::NotifyEvent saved_;
};

void PlaylistOps::HoldSnapshot(const TListSnapshot& snapshot) {
    if (!outer_) outer_ = std::make_unique<TListSnapshot>(snapshot);
}

bool PlaylistOps::Stopped(IListProgress* progress) {
    return aborted_ || state_.Closing || (progress && progress->HasUserCancelled());
}

void PlaylistOps::Abort() {
    if (!Busy() || aborted_) return;
    aborted_ = true;
    if (outer_) {
        QuietList quiet(list_);
        list_.Restore(*outer_);
    }
    host_.Refill();
}

bool PlaylistOps::AddFiles(const std::vector<std::string>& names) {
    if (Busy()) return false;
    return AddNames(names);
}

bool PlaylistOps::AddNames(const std::vector<std::string>& names) {
    if (names.empty()) return true;
    BusyScope busy(*this);
    bool completed = true;
    {
        QuietList quiet(list_);
        const TListSnapshot snapshot = list_.Snapshot();
        HoldSnapshot(snapshot);
        const int current = list_.CurrentIndex;
        std::unique_ptr<IListProgress> progress;
        try {
            if (names.size() > 10)
                progress = host_.StartProgress(TListProgressKind::AddFiles, settings_.LangText(1000));
            const auto total = static_cast<std::uint32_t>(names.size());
            for (std::uint32_t i = 0; i < total; ++i) {
                const std::string& name = names[i];
                const TMediaKind kind = ListerMediaKind(name);
                if (kind == mkOther || kind == mkPlaylist) continue;
                if (progress) {
                    progress->SetLine(2, name);
                    progress->SetValue(i + 1, total);
                }
                // The window's events ran in the progress calls: a Cancel, or the window's close.
                if (Stopped(progress.get())) {
                    if (!aborted_) list_.Restore(snapshot);
                    completed = false;
                    break;
                }
                list_.AddFile(name, false, false);
            }
            if (completed && current < 0 && list_.Count() > 0) list_.SetCurrent(0);
        } catch (const std::exception&) {
            // The list stays as far as it got; the pane shows it as it is.
        }
    }
    host_.Refill();
    return completed && !aborted_;
}

bool PlaylistOps::AddFolder() {
    if (Busy()) return false;
    bool recursive = settings_.ReadBool(keys::RECURSIVE);
    bool newList = state_.HasListOption(loClearOnGroup);
    const bool recursiveBefore = recursive;
    std::string folder = settings_.Values.LastDir;
    if (!host_.ChooseFolder(folder, recursive, newList)) return true;
    if (recursive != recursiveBefore) settings_.WriteBool(keys::RECURSIVE, recursive);
    if (Busy() || state_.Closing) return false; // the dialog let a command in

    BusyScope busy(*this);
    std::vector<std::string> found;
    bool cancelled = false;
    {
        std::unique_ptr<IListProgress> progress =
            host_.StartProgress(TListProgressKind::Search, settings_.LangText(1003));
        SearchMediaFiles(found, folder, recursive, cancelled, settings_.LangText(1004),
                         progress ? static_cast<IProgressDialog&>(*progress) : NullProgressDialog());
    }
    if (cancelled || aborted_ || state_.Closing) return true;
    if (!found.empty()) {
        {
            QuietList quiet(list_);
            const TListSnapshot snapshot = list_.Snapshot();
            HoldSnapshot(snapshot);
            // A new list for the folder only when the list may be cleared (its owner may refuse).
            if (list_.Count() == 0 || !newList || list_.ClearNew()) {
                const int current = list_.CurrentIndex;
                if (!AddNames(found)) {
                    // A cancel takes back the whole command, the cleared list included.
                    if (!aborted_) list_.Restore(snapshot);
                } else if (current < 0 && list_.Count() > 0) {
                    list_.SetCurrent(0);
                }
            }
        }
        host_.Refill();
    }
    if (!aborted_ && !state_.Closing) host_.ForceFocus();
    return true;
}

bool PlaylistOps::Drop(const std::vector<std::string>& names) {
    if (Busy()) return false;
    BusyScope busy(*this);
    std::vector<std::string> collected;
    for (const std::string& name : names) {
        if (aborted_ || state_.Closing) return false;
        if (DirExists(name)) {
            bool cancelled = false;
            std::unique_ptr<IListProgress> progress =
                host_.StartProgress(TListProgressKind::Search, settings_.LangText(1003));
            SearchMediaFiles(collected, name, true, cancelled, settings_.LangText(1004),
                             progress ? static_cast<IProgressDialog&>(*progress) : NullProgressDialog());
            // A cancelled search drops the whole drop: nothing is added.
            if (cancelled) return false;
        } else if (IsSearchedMediaFile(name)) {
            collected.push_back(name);
        } else if (IsPlaylistFile(name)) {
            try {
                if (list_.LoadFromFile(name) && playback_) playback_->PlayListItem(list_.CurrentIndex);
            } catch (const PlaylistError&) {
                // A playlist that cannot be read leaves the list as it was.
            }
        }
    }
    if (aborted_ || state_.Closing) return false;
    return AddNames(collected);
}

int PlaylistOps::RemoveMissing() {
    if (Busy()) return -1;
    if (list_.Count() == 0) return 0;
    host_.WaitCursor(true);
    std::vector<int> missing;
    for (int i = 0; i < list_.Count(); ++i)
        if (!FileExists(list_.PathAt(i))) missing.push_back(i);
    // By index: a path listed twice, or two names that differ in letter case, are distinct rows.
    const int removed = missing.empty() ? 0 : list_.DeleteIndexes(missing);
    host_.WaitCursor(false);
    return removed;
}

bool PlaylistOps::DeleteRows(const std::vector<int>& rows) {
    if (Busy()) return false;
    return list_.DeleteIndexes(rows) > 0;
}

bool PlaylistOps::MoveRow(int from, int to) {
    if (Busy() || from == to) return false;
    return list_.Move(from, to);
}

bool PlaylistOps::SortByColumn(int column) {
    if (state_.ReadOnlyList || Busy() || column < scTitle || column > scLength) return false;
    if (column == list_.SortColumn)
        list_.SortAscending = !list_.SortAscending;
    else
        list_.SortColumn = column;
    list_.Sort();
    return true;
}

} // namespace qv
