// The player's playlist: an ordered list of entries "path|title|length" with a current entry, a
// modified flag, a one-level backup, sorting by one of three columns, and loading and saving in
// the five playlist formats of PlaylistFiles.
//
// Events are plain std::function members; each is tested for being set before it is called. The
// Allow arguments of OnBeforeLoad and OnBeforeClear start true and let the owner refuse.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mediainfo/MediaInfoRec.h"
#include "playlist/PlaylistEntry.h"
#include "playlist/PlaylistFiles.h"

namespace qv {

// Sort columns.
enum : int { scTitle = 0, scPath = 1, scLength = 2 };

// The comparison of Sort by column (0 title, 1 path, 2 length) and direction: -1, 0 or +1.
// Characters are compared by their byte values over the length of a's text; a text that ends
// before a difference is found compares equal, and so do equal texts. Letter case counts.
int CompareEntries(std::string_view a, std::string_view b, int column, bool ascending);

// The extensions the list takes from AddFile (".DIVX" and ".CDA" in, ".DAT" out).
bool IsPlayableFile(std::string_view fileName);

// Whole seconds of a duration, to the nearest with halves to even; 0 for a value that is not a
// finite number within ±1e15.
long long RoundSeconds(double seconds);

inline constexpr std::string_view kSaveFilter =
    "Winamp playlist (*.m3u)|*.m3u|Winamp playlist (*.pls)|*.pls|LightAlloy playlist (*.lap)|*.lap|"
    "Tessmark (*.mpl)|*.mpl|Corvane (*.crv)|*.crv";
// Texts each ended by a zero character, with one more zero at the end (the literal's own).
inline constexpr char kOpenFilterText[] =
    "Winamp playlist (*.m3u)\0*.m3u\0Winamp playlist (*.pls)\0*.m3u;*.pls\0LightAlloy (*.lap)\0*.lap\0"
    "Tessmark (*.mpl)\0*.mpl\0Corvane/Dunmoor (*.crv)\0*.crv\0";
inline constexpr std::string_view kOpenFilter{kOpenFilterText, sizeof kOpenFilterText};

// What a long operation on the list may change, kept by the operation itself so that a cancel
// puts the list back exactly as it was (an empty list and the file's name included), whatever
// other operation ran in between.
struct TListSnapshot {
    std::vector<std::string> Items;
    int CurrentIndex = 0;
    bool Modified = false;
    std::string Name, FilePath, Ext;
    int Format = 0;
};

class TVXList {
public:
    using NotifyEvent = std::function<void(TVXList& sender)>;
    using AllowEvent = std::function<void(TVXList& sender, bool& allow)>;
    using IndexEvent = std::function<void(TVXList& sender, int index)>;
    using DurationEvent = std::function<void(TVXList& sender, const std::string& fileName, double& seconds)>;
    // Where AddFile and the M3U reader get a file's information (the collector in fast mode by
    // default; a caller may hand in another source).
    using InfoSource = std::function<bool(TMediaInfoRec& record, const std::string& fileName)>;

    TVXList();

    std::string Name = "New playlist";
    std::string FilePath = "New playlist";
    std::string Ext = ".CRV";
    static constexpr std::string_view SaveFilter = kSaveFilter;
    static constexpr std::string_view OpenFilter = kOpenFilter;
    int Format = pfNone;
    int CurrentIndex = 0;
    bool UpdateLock = false;
    bool Modified = false;
    // The sort state of this list (the pane's header click sets it); each list has its own.
    int SortColumn = scTitle;
    bool SortAscending = false;
    // LoadFromFile keeps the entries whose files are missing or cannot be read (named after the
    // file), as a conversion between formats wants; the player leaves it off and drops them.
    bool KeepMissing = false;
    // The entries the last LoadFromFile passed over, and why.
    std::vector<SkippedEntry> Skipped;

    NotifyEvent OnChange;
    NotifyEvent OnLoad;
    NotifyEvent OnSave;
    AllowEvent OnBeforeLoad;
    AllowEvent OnBeforeClear;
    IndexEvent OnIndexChange;
    DurationEvent OnNeedDuration;

    InfoSource CollectInfo;

    const std::vector<std::string>& Items() const { return Items_; }
    int Count() const { return static_cast<int>(Items_.size()); }

    // Adds a media file (or loads a playlist file in place of the list); the new index, or -1.
    // With replaceExisting an entry of the same path is rewritten in place; the look-up takes
    // constant time, so adding n files costs O(n).
    int AddFile(const std::string& fileName, bool replaceExisting, bool select);
    bool Move(int from, int to);
    void Delete(int index);
    void DeleteFiles(const std::vector<std::string>& paths);
    // Removes the entries at these indexes (any order; repeated and invalid ones are passed over)
    // in one pass, as Delete would one after another from the highest index down with UpdateLock
    // set: the current entry moves as those deletions move it, and OnChange is raised once (unless
    // UpdateLock), OnIndexChange not at all. Returns the number removed.
    int DeleteIndexes(std::vector<int> indexes);
    bool Clear();
    bool ClearNew();
    void SetCurrent(int index);

    bool Contains(std::string_view path) const { return IndexOfPath(path) >= 0; }
    // The first entry whose path equals path (letter case counts: Linux file names are
    // case-sensitive); -1 when none.
    int IndexOfPath(std::string_view path) const;
    std::string PathAt(int index) const;
    std::string TitleAt(int index) const;
    // "h:mm:ss" of the length field; "" when it is not a whole number; "00:00" out of range.
    std::string TimeTextAt(int index) const;

    void Sort();

    void MakeBackup();
    void DropBackup() { Backup_.reset(); }
    bool HasBackup() const { return Backup_ && !Backup_->empty(); }
    void RestoreBackup();

    TListSnapshot Snapshot() const;
    // Puts every field of the snapshot back; Changed.
    void Restore(const TListSnapshot& snapshot);

    void Changed();

    // True when the list holds entries afterwards. Throws PlaylistError when the file cannot be
    // read; the list is then unchanged.
    bool LoadFromFile(const std::string& fileName);
    // Writes the list; a format index outside 1..5 takes the format from the file's extension.
    // Throws PlaylistError (nothing written, nothing changed) when the format is unknown or the
    // file cannot be written.
    void SaveAs(const std::string& fileName, int formatIndex);

    // The entry AddFile would make for a media file, without its events; nullopt when the file is
    // not playable or has no information.
    std::optional<std::string> MakeFileEntry(const std::string& fileName, bool askDuration);

private:
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    // Every change of Items_ other than an append or an in-place rewrite of one path's entry.
    void ItemsReplaced();
    // IndexOfPath through the path table, built first when a change has dropped it: adding
    // files one after another then costs one look-up each.
    int IndexOfPathForAdding(std::string_view path);
    // The entry of a file that is missing or cannot be read: named after the file, length "none".
    static std::string NamesOnlyEntry(const std::string& fileName);

    std::vector<std::string> Items_;
    std::optional<std::vector<std::string>> Backup_;
    // Path -> index of its first entry, built by AddFile with replace and kept up by appends;
    // dropped by every other change of the entries.
    std::unordered_map<std::string, int> PathIndex_;
    bool PathIndexValid_ = false;
};

} // namespace qv
