#include "playlist/FindMediaFiles.h"

#include <algorithm>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "engine/MediaKinds.h"
#include "platform/TextCodec.h"

namespace qv {
namespace {

class NullProgress final : public IProgressDialog {
public:
    void SetLine(int, const std::string&) override {}
    bool HasUserCancelled() override { return false; }
};

struct DirEntry {
    std::string name;
    unsigned char type;
};

// Names in the order a Windows file system lists them, which readdir does not give: letter case
// ignored, then byte order so that the order is total.
bool NameBefore(const DirEntry& a, const DirEntry& b) {
    const std::size_t n = std::min(a.name.size(), b.name.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(AsciiLower(a.name[i]));
        const auto cb = static_cast<unsigned char>(AsciiLower(b.name[i]));
        if (ca != cb) return ca < cb;
    }
    if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
    return a.name < b.name;
}

std::string_view ExtWithDot(std::string_view name) {
    std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

struct Walk {
    std::vector<std::string>& results;
    bool recursive;
    bool& cancelled;
    const std::string& caption;
    IProgressDialog& progress;
    std::set<std::pair<dev_t, ino_t>> walked; // every folder listed so far
};

// Reads the entries of a folder (without "." and ".."), or false when it cannot be listed or was
// listed before.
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
    while (const dirent* e = ::readdir(dir)) {
        std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        entries.push_back(DirEntry{std::string(name), e->d_type});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), NameBefore);
    return true;
}

bool Search(Walk& w, const std::string& folder) {
    bool result = true;
    std::vector<DirEntry> entries;
    if (!ListFolder(w, folder, entries)) return true;
    w.progress.SetLine(2, w.caption + " " + folder);
    for (const DirEntry& e : entries) {
        if (!w.cancelled) w.cancelled = w.progress.HasUserCancelled();
        if (w.cancelled) return false;

        bool isDir = e.type == DT_DIR;
        bool isFile = e.type == DT_REG;
        const bool wanted = IsSearchedMediaExt(ExtWithDot(e.name));
        if (!isDir && !isFile && e.type != DT_LNK && e.type != DT_UNKNOWN) continue; // devices, pipes
        if (!isDir && !wanted && (isFile || !w.recursive)) continue;
        if (isDir && !w.recursive) continue;

        std::string path = JoinPath(folder, e.name);
        struct stat st {};
        if (!isDir) {
            // Links are followed; the size decides for files anyway.
            if (::stat(path.c_str(), &st) != 0) continue;
            isDir = S_ISDIR(st.st_mode);
            isFile = S_ISREG(st.st_mode);
        }
        if (isDir) {
            if (w.recursive && !Search(w, path)) result = false;
        } else if (isFile && wanted && st.st_size != 0) {
            w.progress.SetLine(3, path);
            w.results.push_back(std::move(path));
        }
    }
    return result;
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
    const std::string ext = UpperExt(fileName);
    return !ext.empty() && IsSearchedMediaExt("." + ext);
}

} // namespace qv
