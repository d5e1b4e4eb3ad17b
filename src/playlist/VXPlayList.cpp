/*
 * Implements the playlist as a vector of "path|title|length" strings. Entries come from media
 * files through MakeFileEntry, which reads the file's information, or from a playlist file through
 * LoadFromFile and ReadPlaylistFile. SaveAs writes them back out with WritePlaylistFile.
 * PathIndex_ stays valid only through appends and in-place rewrites, so every other change of
 * Items_ must call ItemsReplaced. Most changes end in Changed, which raises OnChange unless
 * UpdateLock is set.
 */
#include "playlist/VXPlayList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/MediaKinds.h"
#include "mediainfo/VX_MediaInfo.h"
#include "platform/FileSys.h"
#include "platform/TextCodec.h"

namespace qv {

namespace {

// The display name of a playlist file: its name without folder, up to its first ".".
std::string ListName(std::string_view fileName) {
    // With no dot, find gives npos and the whole name is kept; "a.b.m3u" gives "a".
    std::string_view name = NamePart(fileName);
    return std::string(name.substr(0, name.find('.')));
}

std::string_view SortText(std::string_view entry, int column) {
    switch (column) {
    case scPath:
        return EntryPath(entry);
    case scLength:
        return EntryLength(entry);
    default:
        return EntryField(entry, 2);
    }
}

// The string list's quicksort: Hoare partitions around a middle pivot that is followed as it
// moves. The comparison is not a consistent order (a prefix compares equal to any longer text),
// which this scheme tolerates: every scan stops at the pivot or at an element it has already
// judged, so it never leaves the range. The smaller side is sorted first so that the depth stays
// logarithmic.
void QuickSort(std::vector<std::string>& items, std::ptrdiff_t lo, std::ptrdiff_t hi, int column,
               bool ascending) {
    // Elements are compared by index so that p can follow the pivot element as swaps move it.
    auto cmp = [&](std::ptrdiff_t a, std::ptrdiff_t b) {
        return CompareEntries(items[static_cast<std::size_t>(a)], items[static_cast<std::size_t>(b)], column,
                              ascending);
    };
    while (lo < hi) {
        std::ptrdiff_t i = lo, j = hi, p = lo + (hi - lo) / 2;
        do {
            // Both scans stop at the pivot at the latest, since it compares equal to itself.
            while (cmp(i, p) < 0)
                ++i;
            while (cmp(j, p) > 0)
                --j;
            if (i <= j) {
                if (i != j) std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
                // When the pivot element is swapped, p moves with it; otherwise later scans would
                // compare against whatever element landed in its old slot.
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                --j;
            }
        } while (i <= j);
        // Recursing into the smaller side and looping on the larger one keeps the stack depth
        // logarithmic.
        if (j - lo < hi - i) {
            if (lo < j) QuickSort(items, lo, j, column, ascending);
            lo = i;
        } else {
            if (i < hi) QuickSort(items, i, hi, column, ascending);
            hi = j;
        }
    }
}

} // namespace

// "ab" against "ac" gives -1 ascending and +1 descending. "ab" against "abc" gives 0 either way,
// because the loop ends or stops at the shorter text's end.
int CompareEntries(std::string_view a, std::string_view b, int column, bool ascending) {
    const std::string_view ta = SortText(a, column), tb = SortText(b, column);
    if (ta == tb) return 0;
    for (std::size_t i = 0; i < ta.size(); ++i) {
        if (i >= tb.size()) return 0;
        const auto ca = static_cast<unsigned char>(ta[i]), cb = static_cast<unsigned char>(tb[i]);
        if (ca != cb) {
            const int aFirst = ascending ? -1 : 1; // the result when a's character is the smaller
            return ca < cb ? aFirst : -aFirst;
        }
    }
    return 0;
}

bool IsPlayableFile(std::string_view fileName) {
    // A null row means the extension is not a known media extension.
    const TMediaExtRow* row = MediaExtOf(fileName);
    return row && row->playable;
}

long long RoundSeconds(double seconds) {
    // The 1e15 bound keeps the cast within long long. nearbyint under the default rounding mode
    // sends 2.5 to 2 and 3.5 to 4.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15) return 0;
    return static_cast<long long>(std::nearbyint(seconds));
}

TVXList::TVXList() = default;

void TVXList::ItemsReplaced() {
    PathIndexValid_ = false;
    PathIndex_.clear();
}

// A record that holds only the name makes GetDisplayParts derive artist and title from the file
// name alone.
std::string TVXList::NamesOnlyEntry(const std::string& fileName) {
    TMediaInfoRec rec;
    rec.FileName = fileName;
    std::string artist, title;
    GetDisplayParts(rec, artist, title);
    return MakeEntry(fileName, artist + " - " + title, "none");
}

std::optional<std::string> TVXList::MakeFileEntry(const std::string& fileName, bool askDuration) {
    // A line break cannot be stored inside an entry line of any playlist format.
    if (!IsPlayableFile(fileName) || fileName.find_first_of("\r\n") != std::string::npos) return std::nullopt;
    TMediaInfoRec rec;
    const bool ok = CollectInfo ? CollectInfo(rec, fileName) : CollectMediaInfo(rec, fileName, true);
    if (!ok) return std::nullopt;
    // OnNeedDuration may overwrite seconds through its reference. It is asked only for a lone MIDI
    // stream with zero duration, and never during LoadFromFile, which passes askDuration false.
    double seconds = rec.Streams[0].Duration;
    if (askDuration && OnNeedDuration && rec.StreamCount == 1 && rec.Streams[0].Kind == skMidi &&
        rec.Streams[0].Duration == 0)
        OnNeedDuration(*this, fileName, seconds);
    // The record's name slot holds 255 bytes; the fall-back artist and title come from the whole
    // name.
    rec.FileName = fileName;
    std::string artist, title;
    GetDisplayParts(rec, artist, title);
    return MakeEntry(fileName, artist + " - " + title, std::to_string(RoundSeconds(seconds)));
}

int TVXList::AddFile(const std::string& fileName, bool replaceExisting, bool select) {
    // A playlist replaces the whole list, returning 0 when it yields entries. This call sits
    // outside the try, so a PlaylistError from the read reaches the caller.
    if (IsPlaylistFile(fileName)) return LoadFromFile(fileName) ? 0 : -1;
    try {
        std::optional<std::string> entry = MakeFileEntry(fileName, true);
        if (!entry) return -1;
        // An in-place rewrite keeps the path's index, so the table stays valid. It neither sets
        // Modified nor raises Changed.
        if (replaceExisting) {
            if (int at = IndexOfPathForAdding(fileName); at >= 0) {
                Items_[static_cast<std::size_t>(at)] = std::move(*entry);
                return at;
            }
        }
        Items_.push_back(std::move(*entry));
        Modified = true;
        const int index = Count() - 1;
        // emplace never overwrites, so a duplicate path keeps its first index, matching
        // IndexOfPath's first-entry rule.
        if (PathIndexValid_) PathIndex_.emplace(fileName, index); // an earlier entry keeps its place
        if (select) SetCurrent(index);
        Changed();
        return index;
    } catch (const std::exception&) {
        // Nothing was added, yet the list is still marked modified and OnChange raised.
        Modified = true;
        Changed();
        return -1;
    }
}

// Both indexes are checked against the old count. After the erase, inserting at to is still in
// range. Moving 0 to 2 in [a,b,c] gives [b,c,a], and the current entry follows the moved one.
bool TVXList::Move(int from, int to) {
    if (!Valid(from) || !Valid(to)) return false;
    std::string item = std::move(Items_[static_cast<std::size_t>(from)]);
    Items_.erase(Items_.begin() + from);
    Items_.insert(Items_.begin() + to, std::move(item));
    ItemsReplaced();
    CurrentIndex = to;
    Modified = true;
    Changed();
    return true;
}

void TVXList::Delete(int index) {
    if (!Valid(index)) return;
    Items_.erase(Items_.begin() + index);
    ItemsReplaced();
    Modified = true;
    Changed();
    // When the current entry is deleted, CurrentIndex keeps its number and so points at the next
    // entry, or becomes -1 when the deleted entry was the last.
    if (index == CurrentIndex) {
        if (!Valid(CurrentIndex)) CurrentIndex = -1;
    } else {
        // SetCurrent ignores an index past the new end. Deleting index 2 of three entries with
        // current 0 leaves current 0; deleting index 1 makes it 1.
        SetCurrent(index);
    }
}

void TVXList::DeleteFiles(const std::vector<std::string>& paths) {
    // Each path removes only its first entry. It is looked up afresh because Delete shifts later
    // indexes.
    for (const std::string& path : paths)
        if (int at = IndexOfPath(path); at >= 0) Delete(at);
}

int TVXList::DeleteIndexes(std::vector<int> indexes) {
    std::sort(indexes.begin(), indexes.end(), std::greater<>());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    std::erase_if(indexes, [this](int i) { return !Valid(i); });
    if (indexes.empty()) return 0;
    // The current entry as Delete moves it, deletion by deletion, from the highest index down.
    int count = Count();
    int current = CurrentIndex;
    for (int index : indexes) {
        --count;
        if (index == current) {
            if (current < 0 || current >= count) current = -1;
        } else if (index <= count - 1) {
            current = index;
        }
    }
    // One stable compaction pass keeps the remaining order and avoids repeated erase shifts.
    std::vector<bool> gone(Items_.size(), false);
    for (int index : indexes)
        gone[static_cast<std::size_t>(index)] = true;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < Items_.size(); ++i) {
        if (gone[i]) continue;
        if (kept != i) Items_[kept] = std::move(Items_[i]);
        ++kept;
    }
    Items_.resize(kept);
    ItemsReplaced();
    CurrentIndex = current;
    Modified = true;
    Changed();
    return static_cast<int>(indexes.size());
}

bool TVXList::Clear() {
    bool allow = true;
    if (OnBeforeClear) OnBeforeClear(*this, allow);
    if (!allow) return false;
    // CurrentIndex and the backup are left as they were.
    Items_.clear();
    ItemsReplaced();
    Modified = false;
    Changed();
    return true;
}

bool TVXList::ClearNew() {
    if (!Clear()) return false;
    // Only FilePath is reset; Name keeps its old value.
    FilePath = "newlist";
    return true;
}

void TVXList::SetCurrent(int index) {
    // Only the upper bound is checked, so -1 and other negative indexes are accepted.
    if (index > Count() - 1) return;
    CurrentIndex = index;
    if (!UpdateLock && OnIndexChange) OnIndexChange(*this, index);
}

int TVXList::IndexOfPath(std::string_view path) const {
    if (PathIndexValid_) {
        // The table holds each path's first index, so this agrees with the scan below.
        const auto it = PathIndex_.find(std::string(path));
        return it == PathIndex_.end() ? -1 : it->second;
    }
    // One look-up between changes (a deletion, a sort) costs less by the scan than by building
    // the table.
    for (std::size_t i = 0; i < Items_.size(); ++i)
        if (EntryPath(Items_[i]) == path) return static_cast<int>(i);
    return -1;
}

int TVXList::IndexOfPathForAdding(std::string_view path) {
    if (!PathIndexValid_) {
        PathIndex_.clear();
        PathIndex_.reserve(Items_.size());
        // emplace keeps the first index of a repeated path.
        for (std::size_t i = 0; i < Items_.size(); ++i)
            PathIndex_.emplace(std::string(EntryPath(Items_[i])), static_cast<int>(i));
        PathIndexValid_ = true;
    }
    return IndexOfPath(path);
}

std::string TVXList::PathAt(int index) const {
    // "none" is also the length text NamesOnlyEntry writes.
    return Valid(index) ? std::string(EntryPath(Items_[static_cast<std::size_t>(index)])) : "none";
}

std::string TVXList::TitleAt(int index) const {
    return Valid(index) ? EntryTitle(Items_[static_cast<std::size_t>(index)]) : "none";
}

std::string TVXList::TimeTextAt(int index) const {
    if (!Valid(index)) return "00:00";
    std::string_view text = EntryLength(Items_[static_cast<std::size_t>(index)]);
    bool negative = false;
    // An optional sign is accepted, then digits only. The 2147483648 limit still admits
    // -2147483648 while stopping overflow of value.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::string();
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::string();
        value = value * 10 + (c - '0');
        if (value > 2147483648LL) return std::string();
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return std::string();
    const long long s = value;
    char buf[48];
    // "3725" gives 1:02:05; minutes and seconds are padded to two digits.
    std::snprintf(buf, sizeof buf, "%lld:%2.2lld:%2.2lld", s / 3600, s % 3600 / 60, s % 60);
    return buf;
}

void TVXList::Sort() {
    if (Items_.empty()) return;
    // The current entry is found again by its path after sorting, so it becomes the first entry
    // with that path.
    const std::string current = PathAt(CurrentIndex);
    std::vector<std::string> sorted = Items_;
    QuickSort(sorted, 0, static_cast<std::ptrdiff_t>(sorted.size()) - 1, SortColumn, SortAscending);
    Items_ = std::move(sorted);
    ItemsReplaced();
    CurrentIndex = IndexOfPath(current);
    Changed();
    // OnIndexChange is raised here even under UpdateLock. Sorting does not set Modified.
    if (OnIndexChange) OnIndexChange(*this, CurrentIndex);
}

void TVXList::MakeBackup() {
    // An empty list leaves any earlier backup in place.
    if (Items_.empty()) return;
    Backup_ = Items_;
}

void TVXList::RestoreBackup() {
    if (!HasBackup()) return;
    // The backup stays, so it can be restored again. CurrentIndex and Modified are untouched.
    Items_ = *Backup_;
    ItemsReplaced();
    Changed();
}

TListSnapshot TVXList::Snapshot() const {
    return TListSnapshot{Items_, CurrentIndex, Modified, Name, FilePath, Ext, Format};
}

void TVXList::Restore(const TListSnapshot& snapshot) {
    Items_ = snapshot.Items;
    ItemsReplaced();
    CurrentIndex = snapshot.CurrentIndex;
    Modified = snapshot.Modified;
    Name = snapshot.Name;
    FilePath = snapshot.FilePath;
    Ext = snapshot.Ext;
    Format = snapshot.Format;
    Changed();
}

void TVXList::Changed() {
    if (!UpdateLock && OnChange) OnChange(*this);
}

bool TVXList::LoadFromFile(const std::string& fileName) {
    if (!IsPlaylistFile(fileName)) return false;
    bool allow = true;
    if (OnBeforeLoad) OnBeforeLoad(*this, allow);
    if (!allow) return false;
    // Read first: a file that cannot be read leaves the list as it was.
    std::vector<SkippedEntry> skipped;
    ReadOptions options;
    options.keepMissing = KeepMissing;
    options.skipped = &skipped;
    // Given to the readers to turn each plainly listed file into an entry.
    auto fileEntry = [this](const std::string& path) -> std::optional<std::string> {
        // A listed file that a reader cannot open is passed over like a missing one, so that one
        // locked file does not cost the whole playlist.
        std::optional<std::string> entry;
        try {
            entry = MakeFileEntry(path, false);
        } catch (const std::exception&) {
        }
        if (!entry && KeepMissing) entry = NamesOnlyEntry(path);
        return entry;
    };
    // When the read throws, the assignment never happens. A read that yields nothing still empties
    // the list but keeps the old name and path.
    Items_ = ReadPlaylistFile(fileName, fileEntry, options);
    ItemsReplaced();
    Skipped = std::move(skipped);
    if (!Items_.empty()) {
        FilePath = fileName;
        Name = ListName(fileName);
        Ext = DotExt(fileName);
        Format = FormatIndexOf(Ext);
        SetCurrent(0);
    }
    if (OnLoad) OnLoad(*this);
    Changed();
    return !Items_.empty();
}

void TVXList::SaveAs(const std::string& fileName, int formatIndex) {
    if (NamePart(fileName).empty()) throw PlaylistError("no playlist file name given");
    std::string name = fileName;
    int format = formatIndex;
    if (format >= pfM3U && format <= pfCRV) {
        const std::string_view ext = FormatExt(format);
        // The extension is appended upper-case only when it appears nowhere in the upper-cased
        // name. "list" in format 1 becomes "list.M3U", while "my.m3u.bak" is kept as given.
        if (AsciiUpper(NamePart(name)).find(ext) == std::string::npos) name += ext;
    } else {
        // Without a format the file's own extension says which one; a save that could write
        // nothing is an error rather than a list marked as saved.
        format = FormatIndexOf(DotExt(name));
        if (format == pfNone) throw PlaylistError("not a playlist file name: " + fileName);
    }
    // Fields change only after the write returns, so a throw leaves the list's name, path and
    // flags as they were.
    WritePlaylistFile(name, format, Items_);
    Format = format;
    Name = ListName(name);
    FilePath = name;
    Ext = DotExt(name);
    Modified = false;
    if (OnSave) OnSave(*this);
}

} // namespace qv
