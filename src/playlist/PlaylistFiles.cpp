#include "playlist/PlaylistFiles.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

#include "core/MediaKinds.h"
#include "platform/FileSys.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "playlist/PlaylistEntry.h"

namespace qv {
namespace {

constexpr std::array<std::string_view, 6> kFormatExt = {".*", ".M3U", ".PLS", ".LAP", ".MPL", ".CRV"};
constexpr std::string_view kPlsSection = "playlist";
constexpr std::string_view kCrLf = "\r\n";

std::string ErrnoText() {
    return std::strerror(errno);
}

std::string CurrentDir() {
    std::string buf(4096, '\0');
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE) return std::string();
        buf.resize(buf.size() * 2);
    }
    buf.resize(std::strlen(buf.c_str()));
    return buf;
}

std::string Absolute(std::string path) {
    if (!path.empty() && path.front() == '/') return path;
    std::string cwd = CurrentDir();
    return cwd.empty() ? path : JoinPath(cwd, path);
}

// A length field as the formats that need a number store it.
std::string_view NumericLength(std::string_view length) {
    return length == "none" ? "0" : length;
}

// Digits of a "File<n>" key: n in 1..999999999 without leading zeros, else 0.
int PlsFileIndex(std::string_view lowerKey) {
    if (lowerKey.size() < 5 || lowerKey.size() > 13 || lowerKey.substr(0, 4) != "file" || lowerKey[4] == '0')
        return 0;
    int n = 0;
    for (char c : lowerKey.substr(4)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

int FormatIndexOf(std::string_view extWithDot) {
    const std::string ext = AsciiUpper(extWithDot);
    if (ext == ".M3U8") return pfM3U;
    for (int i = 1; i < static_cast<int>(kFormatExt.size()); ++i)
        if (kFormatExt[static_cast<std::size_t>(i)] == ext) return i;
    return pfNone;
}

std::string_view FormatExt(int formatIndex) {
    if (formatIndex < pfM3U || formatIndex > pfCRV) return {};
    return kFormatExt[static_cast<std::size_t>(formatIndex)];
}

std::string DotExt(std::string_view fileName) {
    std::string ext = UpperExt(fileName);
    if (!ext.empty()) ext.insert(ext.begin(), '.');
    return ext;
}

bool IsPlaylistExt(std::string_view fileName) {
    return FormatIndexOf(DotExt(fileName)) != pfNone;
}

bool IsPlaylistFile(const std::string& fileName) {
    return IsPlaylistExt(fileName) && FileExists(fileName);
}

std::vector<std::string> SplitLines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::size_t end = text.find_first_of("\r\n");
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        std::size_t next = end + 1;
        if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        text.remove_prefix(next);
    }
    return lines;
}

namespace {

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// A relative name found on disk, stored whole and normalised as long as the normal form names the
// same file (a ".." after a symbolic link to a folder leads elsewhere; then the real path).
std::string StoredPath(const std::string& found) {
    const std::string whole = Absolute(found);
    std::string normal = LexicallyNormal(whole);
    if (normal == whole || SameFile(normal, whole)) return normal;
    if (char* real = ::realpath(whole.c_str(), nullptr)) {
        normal = real;
        std::free(real);
        return normal;
    }
    return whole;
}

bool IsAddress(std::string_view listed) {
    return listed.find("://") != std::string_view::npos;
}

// The path a missing entry is kept under.
std::string KeptPath(std::string_view dir, const std::string& listed) {
    if (listed.front() == '/' || IsAddress(listed)) return listed;
    return LexicallyNormal(Absolute(std::string(dir) + listed));
}

void Skip(const ReadOptions& options, std::string_view name, std::string_view why) {
    if (options.skipped) options.skipped->push_back({std::string(name), std::string(why)});
}

constexpr std::string_view kMissing = "file not found";
constexpr std::string_view kUnreadable = "not a media file the player can read";

// The path of a listed name for an entry: the file found, else (keeping missing entries) the
// kept path; "" when the entry is passed over (and reported).
std::string EntryPathOf(std::string_view dir, const std::string& listed, const ReadOptions& options) {
    std::string path = ResolveListedPath(dir, listed);
    if (!path.empty()) return path;
    if (options.keepMissing && !listed.empty()) return KeptPath(dir, listed);
    Skip(options, listed, kMissing);
    return std::string();
}

} // namespace

std::string ResolveListedPath(std::string_view dir, const std::string& listed) {
    if (listed.empty()) return std::string();
    if (listed.front() == '/') return FileExists(listed) ? listed : std::string();
    if (!dir.empty()) {
        std::string inDir = std::string(dir) + listed;
        if (FileExists(inDir)) return StoredPath(inDir);
    }
    return FileExists(listed) ? StoredPath(listed) : std::string();
}

std::vector<std::string> ReadM3U(const std::vector<std::string>& lines, std::string_view dir,
                                 const FileEntryFn& fileEntry, const ReadOptions& options) {
    std::vector<std::string> entries;
    const std::size_t n = lines.size();
    for (std::size_t i = 0; i < n;) {
        const std::string& line = lines[i];
        const std::size_t colon = line.find(':');
        if (std::string_view(line).substr(0, colon) == "#EXTINF") {
            if (i + 1 >= n) break;
            std::string path = EntryPathOf(dir, lines[i + 1], options);
            if (!path.empty()) {
                // "#EXTINF:<length>,<title>": the title is the rest of the line, commas and colons
                // included.
                std::string_view info = colon == std::string::npos ? std::string_view(line)
                                                                   : std::string_view(line).substr(colon + 1);
                std::size_t comma = info.find(',');
                std::string_view length = info.substr(0, comma);
                std::string_view title = comma == std::string_view::npos ? info : info.substr(comma + 1);
                entries.push_back(MakeEntry(path, title, length));
            }
            i += 2;
            continue;
        }
        ++i;
        // Comments (the "#EXTM3U" header included) and blank lines are no entries.
        if (Trim(line).empty() || line.front() == '#') continue;
        std::string path = EntryPathOf(dir, line, options);
        if (path.empty() || !fileEntry) continue;
        if (auto entry = fileEntry(path))
            entries.push_back(std::move(*entry));
        else
            Skip(options, line, kUnreadable);
    }
    return entries;
}

std::vector<std::string> ReadPLS(const std::string& fileName, const ReadOptions& options) {
    // One pass over the section instead of three ini look-ups per entry; the first of two equal
    // keys wins, and a value in quotes is read without them, as with the profile functions.
    std::unordered_map<std::string, std::string> values;
    std::vector<int> fileNumbers; // of the File<n> keys, each once (keys have no leading zeros)
    for (auto& [key, value] : ini::ReadSection(fileName, kPlsSection)) {
        std::string lower = AsciiLower(key);
        if (values.count(lower) != 0) continue;
        if (int n = PlsFileIndex(lower); n > 0) fileNumbers.push_back(n);
        std::string_view v = ini::Unquote(value);
        v = Utf8Cut(v, ini::kMaxValueLength);
        values.emplace(std::move(lower), std::string(v));
    }
    auto find = [&](const std::string& key) -> const std::string* {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    };
    int count = 0;
    if (const std::string* v = find("numberofentries"); v != nullptr && !v->empty())
        count = ini::ProfileInt(*v);
    // Only the numbers of File<n> keys can give entries, so only they are visited: counting up to
    // NumberOfEntries would let a few bytes ("NumberOfEntries=2000000000", "File999999999=x") hold
    // the reader for minutes.
    std::sort(fileNumbers.begin(), fileNumbers.end());

    const std::string dir(DirPart(fileName));
    const std::string defaultTitle(NamePart(fileName));
    std::vector<std::string> entries;
    int expected = 1; // the next number an unbroken list would have
    auto skipGap = [&](int upTo) {
        if (expected < upTo)
            Skip(options,
                 "File" + std::to_string(expected) +
                     (expected + 1 < upTo ? "..File" + std::to_string(upTo - 1) : ""),
                 "no such key");
    };
    for (const int n : fileNumbers) {
        if (n > count) break;
        skipGap(n);
        expected = n + 1;
        const std::string num = std::to_string(n);
        const std::string* file = find("file" + num);
        std::string path = EntryPathOf(dir, *file, options);
        if (path.empty()) continue;
        const std::string* title = find("title" + num);
        const std::string* length = find("length" + num);
        entries.push_back(MakeEntry(path, title ? std::string_view(*title) : std::string_view(defaultTitle),
                                    length ? std::string_view(*length) : std::string_view("0")));
    }
    if (count < INT_MAX) skipGap(count + 1);
    return entries;
}

namespace {
constexpr std::string_view kLapTitleMark = ">N ";

bool IsLapTitleLine(const std::vector<std::string>& lines, std::size_t i) {
    return i < lines.size() && std::string_view(lines[i]).substr(0, kLapTitleMark.size()) == kLapTitleMark;
}
} // namespace

std::vector<std::string> ReadLAP(const std::vector<std::string>& lines, const ReadOptions& options) {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < lines.size();) {
        // A line that names a file is an entry; so is one followed by a title line, whose file is
        // missing.
        const bool exists = FileExists(lines[i]);
        if (!exists && !(IsLapTitleLine(lines, i + 1) && !lines[i].empty())) {
            ++i;
            continue;
        }
        if (!exists && !options.keepMissing) {
            Skip(options, lines[i], kMissing);
            i += 2;
            continue;
        }
        std::string title =
            i + 1 < lines.size() ? ExtractField(lines[i + 1], kLapTitleMark, 2) : std::string();
        entries.push_back(MakeEntry(lines[i], title, "none"));
        i += 2;
    }
    return entries;
}

std::vector<std::string> ReadMPL(const std::vector<std::string>& lines, const ReadOptions& options) {
    std::vector<std::string> entries;
    for (const std::string& line : lines) {
        std::string path = ExtractField(line, "%", 4);
        if (!FileExists(path)) {
            // A line of four fields names a file that is missing; anything else is no entry.
            if (path.empty() || std::count(line.begin(), line.end(), '%') < 4) continue;
            if (!options.keepMissing) {
                Skip(options, path, kMissing);
                continue;
            }
        }
        entries.push_back(MakeEntry(path, ExtractField(line, "%", 2), ExtractField(line, "%", 3)));
    }
    return entries;
}

std::vector<std::string> ReadPlaylistFile(const std::string& fileName, const FileEntryFn& fileEntry,
                                          const ReadOptions& options) {
    const int format = FormatIndexOf(DotExt(fileName));
    if (format == pfNone) throw PlaylistError("not a playlist file: " + fileName);
    if (format == pfPLS) {
        if (::access(fileName.c_str(), R_OK) != 0)
            throw PlaylistError("cannot read playlist " + fileName + ": " + ErrnoText());
        return ReadPLS(fileName, options);
    }
    auto content = ReadWholeFile(fileName);
    if (!content) throw PlaylistError("cannot read playlist " + fileName + ": " + ErrnoText());
    std::vector<std::string> lines = SplitLines(*content);
    content.reset();
    switch (format) {
    case pfM3U:
        return ReadM3U(lines, DirPart(fileName), fileEntry, options);
    case pfLAP:
        return ReadLAP(lines, options);
    case pfMPL:
        return ReadMPL(lines, options);
    default: // CRV: the lines are the entries, as they stand.
        return lines;
    }
}

std::string FormatPlaylistText(int formatIndex, const std::vector<std::string>& entries) {
    std::string out;
    std::size_t size = 16;
    for (const std::string& e : entries)
        size += 2 * e.size() + 24;
    out.reserve(size);
    if (formatIndex == pfM3U) {
        out += "#EXTM3U";
        out += kCrLf;
    }
    for (const std::string& entry : entries) {
        const EntryParts p = SplitEntry(entry);
        switch (formatIndex) {
        case pfM3U:
            out.append("#EXTINF:").append(NumericLength(p.length)).append(",").append(p.title).append(kCrLf);
            out.append(p.path).append(kCrLf);
            break;
        case pfLAP:
            out.append(p.path).append(kCrLf).append(">N ").append(p.title).append(kCrLf);
            break;
        case pfMPL:
            out.append(p.title).append("%").append(p.title).append("%").append(NumericLength(p.length));
            out.append("%").append(p.path).append("%").append(kCrLf);
            break;
        default:
            out.append(entry).append(kCrLf);
            break;
        }
    }
    return out;
}

namespace {

// A PLS value that reading would change (spaces at its ends are trimmed, a pair of quotes
// around it dropped) goes in quotes, which reading takes off again.
std::string PlsValue(std::string_view value) {
    const bool quoted =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    if (quoted || Trim(value).size() != value.size()) return "\"" + std::string(value) + "\"";
    return std::string(value);
}

void WritePLS(const std::string& fileName, const std::vector<std::string>& entries) {
    std::vector<std::pair<std::string, std::string>> keys;
    keys.reserve(3 * entries.size() + 2);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const EntryParts p = SplitEntry(entries[i]);
        const std::string num = std::to_string(i + 1);
        keys.emplace_back("File" + num, PlsValue(p.path));
        keys.emplace_back("Title" + num, PlsValue(p.title));
        keys.emplace_back("Length" + num, std::string(NumericLength(p.length)));
    }
    keys.emplace_back("NumberOfEntries", std::to_string(entries.size()));
    keys.emplace_back("Version", "2");

    // The ini module keeps the line ends of the file it rewrites; a new playlist starts as an
    // empty section with CR LF so that the whole file gets them. The section is replaced in one
    // write, so no key of an earlier, longer list stays behind.
    std::string error;
    const bool created = ::access(fileName.c_str(), F_OK) != 0;
    if (created && !WriteFileAtomic(fileName, "[playlist]\r\n", &error))
        throw PlaylistError("cannot write playlist: " + error);
    if (!ini::ReplaceSection(fileName, kPlsSection, keys)) {
        std::string why = ErrnoText();
        if (created) ::unlink(fileName.c_str());
        throw PlaylistError("cannot write playlist " + fileName + ": " + why);
    }
}

} // namespace

void WritePlaylistFile(const std::string& fileName, int formatIndex,
                       const std::vector<std::string>& entries) {
    if (formatIndex < pfM3U || formatIndex > pfCRV) throw PlaylistError("unknown playlist format");
    if (formatIndex == pfPLS) {
        WritePLS(fileName, entries);
        return;
    }
    std::string error;
    if (!WriteFileAtomic(fileName, FormatPlaylistText(formatIndex, entries), &error))
        throw PlaylistError("cannot write playlist: " + error);
}

} // namespace qv
