// The AVI INFO tag editor: reads the forty INFO text items of an AVI file and rewrites its INFO
// list in place. The rewrite rebuilds only the header part in front of the movie list and the
// chunks behind the index; the movie list itself never moves and is never written.
//
// Guarantees of the writer:
// - nothing is written at or past the movie list's first byte from the rebuilt header part;
// - chunks of any size outside the movie list are kept (big ones are copied in pieces), and the
//   further RIFF forms of an OpenDML file stay where they are, byte for byte;
// - before the first byte changes, the original header part, the original tail and the file's
//   length are saved to a hidden journal beside the file (flushed to disk); an interrupted write is
//   undone from that journal by the next read or write of the file;
// - the file is held under an exclusive advisory lock (flock) while it is rewritten; readers take
//   a shared one;
// - every read (these readers and the information reader) first undoes an interrupted write, or,
//   when the file cannot be written, reads the file as it was before that write.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

constexpr int kInfoTagCount = 40;

// One INFO item: its chunk identifier (also the order in which items are written), the interface
// text of its label, the tag pane's field name and whether that field keeps a history list.
struct InfoTagField {
    std::string_view id;
    int labelText;
    std::string_view fieldName;
    bool history;
};
const std::array<InfoTagField, kInfoTagCount>& InfoTagFields();

// Index of an INFO identifier (exact, case-sensitive), or -1.
int InfoTagIndex(std::string_view id);

// The 40 item texts in UTF-8; empty means absent.
struct TINFO_tags {
    std::array<std::string, kInfoTagCount> items;
};

// Result codes shared by the reader and the writer.
enum InfoTagResult : int {
    itOk = 0,
    itOpenError = 1,
    itReadError = 2,
    itNotRiff = 3,
    itRiffSizeTooBig = 4,
    itNotAvi = 5,
    itBadStructure = 6,
    itCloseError = 7,
    itWriteError = 8,
    itNoMovieList = 9,    // no movie list in front of the index, or none at all
    itMovieListCut = 10,  // the movie list runs past the end of the file (no index behind it)
    itNoRoom = 11,        // the INFO list fits neither in front of the movie list nor behind the index
    itJournalFailed = 12, // an interrupted write could not be undone
};

std::string InfoTagErrorText(int code);

// Items found replace the fields; fields whose item is absent keep what the caller set.
int ReadAviInfoTags(const std::string& fileName, TINFO_tags& tags);
// The same over the bytes of a file in memory (no journal applies to them).
int ReadAviInfoTags(std::span<const std::uint8_t> bytes, TINFO_tags& tags);
int WriteAviInfoTags(const std::string& fileName, const TINFO_tags& tags);
// Reads the items, lets `change` change them and writes them, all under one exclusive lock: two
// processes changing the same file one after the other both keep their change. A read that finds
// a damaged structure writes nothing and returns its code.
int UpdateAviInfoTags(const std::string& fileName, const std::function<void(TINFO_tags&)>& change);

// Undoes an interrupted write of the file's tags, if one is pending (what every read does first).
// For players that open AVI files through another library.
int UndoInterruptedAviTagWrite(const std::string& fileName);

// File attributes on Linux are the permission bits; "normal" means writable by the owner.
// Step 0: true when the current bits equal `saved`; 1: save them; 2: set them to `saved`;
// 3: save them and make the file writable by its owner. False when the file does not exist.
bool FileAttributesStep(const std::string& fileName, std::uint32_t& saved, int step);

// UTF-16 text (up to its first zero unit) to UTF-8, and back.
std::string WideToAnsi(std::u16string_view wide);
std::u16string AnsiToWide(std::string_view text);

// The label of field `index` in the current interface language.
std::string InfoTagLabel(int index);

// History lists of the tag pane's drop-down fields, kept in the side file "tag_avi.cfg" in a
// section named by the field (upper case). Remember returns true when the value was added (it is
// then also put on top of `list`).
std::vector<std::string> LoadInfoTagHistory(int index);
bool RememberInfoTagValue(int index, std::vector<std::string>& list, std::string_view value);

// The hidden journal that stands beside `fileName` while a write is under way.
std::string AviTagJournalPath(const std::string& fileName);

// Test hook: called at each step of a write (see AviTagWriteStep); a test may end the process
// there to stand for a crash or a kill.
enum class AviTagWriteStep : int {
    JournalSaved = 1, // journal written under a temporary name, not yet in place
    JournalInPlace,   // journal flushed and renamed: the file itself is still untouched
    HeadHalfWritten,  // half of the new header part written
    HeadWritten,
    TailWritten,
    Truncated,
    Synced, // new content flushed, journal not yet removed
    Count
};
void SetAviTagWriteHook(void (*hook)(AviTagWriteStep));

} // namespace qv
