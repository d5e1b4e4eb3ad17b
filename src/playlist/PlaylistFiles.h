// The five playlist file formats: M3U (extended form), PLS, LightAlloy (LAP), Tessmark (MPL) and
// the player's own CRV. Readers turn a file into entry lines "path|title|length"; writers turn
// entry lines into a file. Files are UTF-8 text written with CR LF; reading accepts CR LF, LF or
// CR and skips a UTF-8 byte-order mark.
//
// Every write replaces the playlist atomically (a temporary file beside it, then a rename), so a
// failed save leaves the earlier file as it was. Read and write failures raise PlaylistError.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class PlaylistError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Format indexes; the save dialog's filter positions use the same numbers.
enum TPlaylistFormat : std::uint8_t { pfNone = 0, pfM3U = 1, pfPLS = 2, pfLAP = 3, pfMPL = 4, pfCRV = 5 };

// The index of an upper- or lower-case extension given with its dot (".M3U8" is M3U); 0 when the
// extension is not a playlist's.
int FormatIndexOf(std::string_view extWithDot);
// ".M3U", ".PLS", ".LAP", ".MPL", ".CRV" for 1..5; empty otherwise.
std::string_view FormatExt(int formatIndex);

// The upper-cased extension of fileName's name part with its dot ("" when it has none).
std::string DotExt(std::string_view fileName);

// The extension of fileName (any letter case) is a playlist's.
bool IsPlaylistExt(std::string_view fileName);
// The file exists and IsPlaylistExt holds.
bool IsPlaylistFile(const std::string& fileName);

// Lines of a text file: CR LF, LF and CR end a line; a line end at the very end gives no extra
// empty line; a UTF-8 byte-order mark at the start is skipped.
std::vector<std::string> SplitLines(std::string_view text);

// The file a playlist names: an absolute name as given; a relative one from the playlist's
// folder (dir, ending in "/" or empty), else from the current folder, stored whole (so that the
// entry does not depend on where the program runs) and without "." and ".." steps or doubled
// "/". Empty when no such file exists.
std::string ResolveListedPath(std::string_view dir, const std::string& listed);

// The entry of a media file named by a plain M3U line, or nullopt when the file is not playable
// or its information cannot be read.
using FileEntryFn = std::function<std::optional<std::string>(const std::string& path)>;

// A listed entry a reader passed over, and why.
struct SkippedEntry {
    std::string name; // as the playlist lists it
    std::string why;
};

struct ReadOptions {
    // Keep the entries whose files are missing (or, for plain M3U lines, cannot be read: the
    // fileEntry function then decides their entry), as a conversion wants; the player drops them.
    // Relative names are kept as the playlist's folder would give them, addresses ("://") as
    // they stand.
    bool keepMissing = false;
    // Where the entries passed over are reported (comments and blank lines are not entries).
    std::vector<SkippedEntry>* skipped = nullptr;
};

// Reads a playlist file by its extension. Throws PlaylistError when the file cannot be read.
std::vector<std::string> ReadPlaylistFile(const std::string& fileName, const FileEntryFn& fileEntry,
                                          const ReadOptions& options = {});

// The readers over the lines of a file (PLS reads through the ini module).
std::vector<std::string> ReadM3U(const std::vector<std::string>& lines, std::string_view dir,
                                 const FileEntryFn& fileEntry, const ReadOptions& options = {});
std::vector<std::string> ReadPLS(const std::string& fileName, const ReadOptions& options = {});
std::vector<std::string> ReadLAP(const std::vector<std::string>& lines, const ReadOptions& options = {});
std::vector<std::string> ReadMPL(const std::vector<std::string>& lines, const ReadOptions& options = {});

// The text of a playlist in one of the line formats (M3U, LAP, MPL, CRV).
std::string FormatPlaylistText(int formatIndex, const std::vector<std::string>& entries);

// Writes the entries to fileName in the format 1..5, replacing the file atomically. An empty list
// gives an empty playlist. Throws PlaylistError on failure (the earlier file is then unchanged).
void WritePlaylistFile(const std::string& fileName, int formatIndex, const std::vector<std::string>& entries);

} // namespace qv
