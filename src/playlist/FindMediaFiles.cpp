#include "playlist/FindMediaFiles.h"

#include <algorithm>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "core/MediaKinds.h"
#include "platform/TextCodec.h"
#include "playlist/PlaylistFiles.h"

namespace qv {
namespace {

class NullProgress final : public IProgressDialog {
public:
    void SetLine(int, const std::string&) override {}
    bool HasUserCancelled() override { return false; }
};

struct DirEntry {
    std::string key; // the name in lower case
    std::string name;
    unsigned char type;
    bool wanted; // a searched media kind by its extension
};

// Names in the order a Windows file system lists them, which readdir does not give: letter case
// ignored, then byte order so that the order is total.
bool NameBefore(const DirEntry& a, const DirEntry& b) {
    if (int c = a.key.compare(b.key); c != 0) return c < 0;
    return a.name < b.name;
}

std::string LowerKey(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

struct Walk {
    std::vector<std::string>& results;
    bool recursive;
    bool& cancelled;
    const std::string& caption;
    IProgressDialog& progress;
    std::set<std::pair<dev_t, ino_t>> walked; // every folder listed so far
};

// Whether an entry can add to the result: a folder (when recursive), a file of a searched kind,
// or a link or an entry of unknown type, which need a look at what they name.
bool MayMatter(const Walk& w, unsigned char type, bool wanted) {
    switch (type) {
    case DT_DIR:
        return w.recursive;
    case DT_REG:
        return wanted;
    case DT_LNK:
    case DT_UNKNOWN:
        return wanted || w.recursive;
    default: // devices, pipes, sockets
        return false;
    }
}

// Lists a folder: the entries that may matter, sorted by name. The dialog is asked once per entry
// whether the user cancelled. False when the folder cannot be listed or was listed before.
bool ListFolder(Walk& w, const std::string& folder, std::vector<DirEntry>& entries) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !w.walked.emplace(st.st_dev, st.st_ino).second) {
        ::close(fd);
        return false;
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return false;
    }
    w.progress.SetLine(2, w.caption + " " + folder);
    while (const dirent* e = ::readdir(dir)) {
        if (!w.cancelled) w.cancelled = w.progress.HasUserCancelled();
        if (w.cancelled) break;
        std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        // Only the few entries that can matter are kept and sorted; the others cost a look at
        // their name.
        const bool wanted = IsSearchedMediaFile(name);
        if (MayMatter(w, e->d_type, wanted))
            entries.push_back(DirEntry{LowerKey(name), std::string(name), e->d_type, wanted});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), NameBefore);
    return true;
}

bool Search(Walk& w, const std::string& folder) {
    bool result = true;
    std::vector<DirEntry> entries;
    if (!ListFolder(w, folder, entries)) return true;
    for (const DirEntry& e : entries) {
        // Set here as well by a sub-folder whose walk was cancelled.
        if (w.cancelled) return false;
        std::string path = JoinPath(folder, e.name);
        bool isDir = e.type == DT_DIR;
        struct stat st {};
        if (!isDir) {
            // Links are followed; the size decides for files anyway.
            if (::stat(path.c_str(), &st) != 0) continue;
            isDir = S_ISDIR(st.st_mode);
        }
        if (isDir) {
            if (w.recursive && !Search(w, path)) result = false;
        } else if (S_ISREG(st.st_mode) && e.wanted && st.st_size != 0) {
            w.progress.SetLine(3, path);
            w.results.push_back(std::move(path));
        }
    }
    return !w.cancelled && result;
}

} // namespace

IProgressDialog& NullProgressDialog() {
    static NullProgress none;
    return none;
}

bool SearchMediaFiles(std::vector<std::string>& results, const std::string& folder, bool recursive,
                      bool& cancelled, const std::string& caption, IProgressDialog& progress) {
    Walk w{results, recursive, cancelled, caption, progress, {}};
    try {
        return Search(w, folder);
    } catch (const std::exception&) {
        return false;
    }
}

bool IsSearchedMediaFile(std::string_view fileName) {
    const TMediaExtRow* row = MediaExtOf(fileName);
    return row && row->searched;
}

} // namespace qv
