#include "platform/IniFile.h"

#include <ctime>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileHandle.h"
#include "platform/FileSys.h"
#include "platform/TextCodec.h"

namespace qv::ini {
namespace {

struct Line {
    std::string text; // the line as stored, without its terminator
    enum Kind { Other, Section, Key } kind = Other;
    std::string name;  // section or key name, trimmed
    std::string value; // key value, trimmed
};

struct Document {
    std::vector<Line> lines;
    std::string eol = "\n";
    bool bom = false;
};

Line ParseLine(std::string text) {
    Line line;
    line.text = std::move(text);
    std::string_view t = Trim(line.text);
    if (t.empty() || t.front() == ';' || t.front() == '#') return line;
    if (t.front() == '[') {
        std::size_t close = t.find(']');
        if (close != std::string_view::npos) {
            line.kind = Line::Section;
            line.name = std::string(Trim(t.substr(1, close - 1)));
        }
        return line;
    }
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return line;
    line.kind = Line::Key;
    line.name = std::string(Trim(t.substr(0, eq)));
    line.value = std::string(Trim(t.substr(eq + 1)));
    return line;
}

Document Parse(std::string_view content) {
    Document doc;
    if (content.substr(0, 3) == "\xEF\xBB\xBF") {
        doc.bom = true;
        content.remove_prefix(3);
    }
    // CR LF, LF and CR alone all end a line; a rewrite uses the file's first line end.
    if (std::size_t first = content.find_first_of("\r\n"); first != std::string_view::npos) {
        if (content[first] == '\n')
            doc.eol = "\n";
        else
            doc.eol = first + 1 < content.size() && content[first + 1] == '\n' ? "\r\n" : "\r";
    }
    while (!content.empty()) {
        const std::size_t end = content.find_first_of("\r\n");
        doc.lines.push_back(ParseLine(std::string(content.substr(0, end))));
        if (end == std::string_view::npos) break;
        std::size_t next = end + 1;
        if (content[end] == '\r' && next < content.size() && content[next] == '\n') ++next;
        content.remove_prefix(next);
    }
    return doc;
}

std::string Serialize(const Document& doc) {
    std::string out;
    if (doc.bom) out = "\xEF\xBB\xBF";
    for (const Line& l : doc.lines) {
        out += l.text;
        out += doc.eol;
    }
    return out;
}

// Range [begin, end) of the lines of the first occurrence of section (begin is the header).
struct SectionRange {
    std::size_t begin, end;
};

std::optional<SectionRange> FindSection(const Document& doc, std::string_view section, std::size_t from = 0) {
    for (std::size_t i = from; i < doc.lines.size(); ++i) {
        if (doc.lines[i].kind == Line::Section && AsciiIEquals(doc.lines[i].name, section)) {
            std::size_t j = i + 1;
            while (j < doc.lines.size() && doc.lines[j].kind != Line::Section)
                ++j;
            return SectionRange{i, j};
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const Document& doc, SectionRange r, std::string_view key) {
    for (std::size_t i = r.begin + 1; i < r.end; ++i)
        if (doc.lines[i].kind == Line::Key && AsciiIEquals(doc.lines[i].name, key)) return i;
    return std::nullopt;
}

// Cache of parsed files, valid while the file's identity, size and times are unchanged. The
// writer replaces files by rename, so every write gives a new inode.
struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    struct timespec mtime {};
    struct timespec ctime {};
    bool operator==(const Stamp& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

std::optional<Stamp> StampOf(const std::string& file) {
    struct stat st;
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

std::mutex g_cacheMutex;
std::map<std::string, std::pair<Stamp, std::shared_ptr<const Document>>> g_cache;

std::shared_ptr<const Document> Load(const std::string& file) {
    static const auto empty = std::make_shared<const Document>();
    auto stamp = StampOf(file);
    std::lock_guard lock(g_cacheMutex);
    if (!stamp) {
        g_cache.erase(file);
        return empty;
    }
    auto it = g_cache.find(file);
    if (it != g_cache.end() && it->second.first == *stamp) return it->second.second;
    auto content = ReadWholeFile(file);
    if (!content) return empty;
    auto doc = std::make_shared<const Document>(Parse(*content));
    // A file modified while we read it gets no cache entry, so the next read looks again. Nor
    // does one modified in the last seconds: file times are coarse, and an in-place edit within
    // the same tick would leave the stamp unchanged.
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    const bool settled = stamp->mtime.tv_sec + 2 < now.tv_sec && stamp->ctime.tv_sec + 2 < now.tv_sec;
    // Only the small files read again and again (settings, language) are worth keeping; a
    // playlist in ini form is read once.
    constexpr off_t kMaxCachedSize = 256 * 1024;
    constexpr std::size_t kMaxCachedFiles = 16;
    if (stamp->size > kMaxCachedSize) return doc;
    if (g_cache.size() >= kMaxCachedFiles) g_cache.clear();
    if (auto after = StampOf(file); settled && after && *after == *stamp) g_cache[file] = {*stamp, doc};
    return doc;
}

// Serialises writers of files in one folder (across processes) so that two read-modify-write
// cycles cannot lose each other's change. The folder is the one of the file really written: a
// writer through a symbolic link and one through its target take the same lock.
class FolderLock {
public:
    explicit FolderLock(const std::string& file) {
        const std::string dir(DirPart(WriteTargetOf(file)));
        fd_.reset(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd_) LockFile(fd_.get(), LOCK_EX);
    }

private:
    FileHandle fd_;
};

template <class Edit> bool Modify(const std::string& file, Edit edit) {
    FolderLock lock(file);
    auto content = ReadWholeFile(file);
    // Only a missing file starts empty: one that exists but cannot be read (another user's,
    // a read error) must not be replaced by a file holding nothing but this change.
    struct stat st;
    if (!content && ::stat(file.c_str(), &st) == 0) return false;
    Document doc = content ? Parse(*content) : Document{};
    if (!edit(doc)) return true; // nothing to change
    return WriteFileAtomic(file, Serialize(doc));
}

std::string OneLine(std::string_view value) {
    std::string v(value);
    for (char& c : v)
        if (c == '\r' || c == '\n') c = ' ';
    return v;
}

} // namespace

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

std::optional<std::string> ReadValue(const std::string& file, std::string_view section,
                                     std::string_view key) {
    auto doc = Load(file);
    auto range = FindSection(*doc, section);
    if (!range) return std::nullopt;
    auto idx = FindKey(*doc, *range, key);
    if (!idx) return std::nullopt;
    return std::string(Utf8Cut(Unquote(doc->lines[*idx].value), kMaxValueLength));
}

std::string ReadString(const std::string& file, std::string_view section, std::string_view key,
                       std::string_view def) {
    if (auto v = ReadValue(file, section, key)) return *v;
    return std::string(Utf8Cut(def, kMaxValueLength));
}

int ProfileInt(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint32_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        v = v * 10u + static_cast<std::uint32_t>(c - '0');
    }
    if (negative) v = 0u - v;
    return static_cast<int>(v);
}

int ReadInt(const std::string& file, std::string_view section, std::string_view key, int def) {
    auto v = ReadValue(file, section, key);
    if (!v || v->empty()) return def;
    return ProfileInt(*v);
}

namespace {
// Sets key=value in doc; false when the key already holds that value.
bool SetKey(Document& doc, std::string_view section, std::string_view key, const std::string& v) {
    auto range = FindSection(doc, section);
    if (range) {
        if (auto idx = FindKey(doc, *range, key)) {
            Line& l = doc.lines[*idx];
            if (l.value == Trim(v)) return false;
            doc.lines[*idx] = ParseLine(l.name + "=" + v);
            return true;
        }
        // After the last non-blank line of the section.
        std::size_t at = range->end;
        while (at > range->begin + 1 && Trim(doc.lines[at - 1].text).empty())
            --at;
        doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(at),
                         ParseLine(std::string(key) + "=" + v));
        return true;
    }
    if (!doc.lines.empty() && !Trim(doc.lines.back().text).empty()) doc.lines.push_back(ParseLine(""));
    doc.lines.push_back(ParseLine("[" + std::string(section) + "]"));
    doc.lines.push_back(ParseLine(std::string(key) + "=" + v));
    return true;
}
} // namespace

bool WriteString(const std::string& file, std::string_view section, std::string_view key,
                 std::string_view value) {
    const std::string v = OneLine(value);
    return Modify(file, [&](Document& doc) { return SetKey(doc, section, key, v); });
}

bool WriteStrings(const std::string& file, std::string_view section,
                  const std::vector<std::pair<std::string, std::string>>& entries) {
    return Modify(file, [&](Document& doc) {
        bool changed = false;
        for (const auto& [k, v] : entries)
            changed |= SetKey(doc, section, k, OneLine(v));
        return changed;
    });
}

bool DeleteKey(const std::string& file, std::string_view section, std::string_view key) {
    if (!FileExists(file)) return true;
    return Modify(file, [&](Document& doc) {
        auto range = FindSection(doc, section);
        if (!range) return false;
        auto idx = FindKey(doc, *range, key);
        if (!idx) return false;
        doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(*idx));
        return true;
    });
}

bool EraseSection(const std::string& file, std::string_view section) {
    if (!FileExists(file)) return true;
    return Modify(file, [&](Document& doc) {
        bool changed = false;
        while (auto range = FindSection(doc, section)) {
            doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(range->begin),
                            doc.lines.begin() + static_cast<std::ptrdiff_t>(range->end));
            changed = true;
        }
        return changed;
    });
}

bool ReplaceSection(const std::string& file, std::string_view section,
                    const std::vector<std::pair<std::string, std::string>>& entries) {
    return Modify(file, [&](Document& doc) {
        std::vector<Line> block;
        block.push_back(ParseLine("[" + std::string(section) + "]"));
        for (const auto& [k, v] : entries)
            block.push_back(ParseLine(k + "=" + OneLine(v)));
        std::size_t at = doc.lines.size();
        if (auto first = FindSection(doc, section)) at = first->begin;
        while (auto range = FindSection(doc, section)) {
            doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(range->begin),
                            doc.lines.begin() + static_cast<std::ptrdiff_t>(range->end));
        }
        if (at > doc.lines.size()) at = doc.lines.size();
        if (at == doc.lines.size() && !doc.lines.empty() && !Trim(doc.lines.back().text).empty())
            block.insert(block.begin(), ParseLine(""));
        doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(at), block.begin(), block.end());
        return true;
    });
}

std::vector<std::pair<std::string, std::string>> ReadSection(const std::string& file,
                                                             std::string_view section) {
    std::vector<std::pair<std::string, std::string>> out;
    auto doc = Load(file);
    if (auto range = FindSection(*doc, section)) {
        for (std::size_t i = range->begin + 1; i < range->end; ++i)
            if (doc->lines[i].kind == Line::Key) out.emplace_back(doc->lines[i].name, doc->lines[i].value);
    }
    return out;
}

std::vector<std::string> SectionNames(const std::string& file) {
    std::vector<std::string> out;
    auto doc = Load(file);
    for (const Line& l : doc->lines)
        if (l.kind == Line::Section) out.push_back(l.name);
    return out;
}

} // namespace qv::ini
