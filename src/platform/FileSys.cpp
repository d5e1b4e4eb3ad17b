/*
 * Path helpers, a whole-file reader and an atomic file replacement. WriteFileAtomic first removes
 * temporaries left by dead writers. It writes the data to an unnamed O_TMPFILE file in the
 * target's folder, or to a named temporary when that fails, syncs it, names it, renames it over
 * the target and syncs the folder, so a reader sees either the old content or the new. The stage
 * hook and the crash switch let tests stop a write between these steps.
 */
#include "platform/FileSys.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/FileHandle.h"

namespace qv {
namespace {
// When set, each atomic write stops with EINTR after its temporary is complete and closed; the
// temporary is then removed and the target is left unchanged.
bool g_crashBeforeRename = false;
// Empty means every stage counts as reached; a hook that returns false stops the write at that
// stage.
std::function<bool(AtomicWriteStage)> g_stageHook;

} // namespace

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirExists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDir(const std::string& path) {
    if (DirExists(path)) return true;
    // If mkdir fails because another process created the folder meanwhile, the second DirExists
    // still reports success.
    return ::mkdir(path.c_str(), 0755) == 0 || DirExists(path);
}

// For "/a/b/": the trimmed path is "/a/b", the recursion creates "/a", then "/a/b" is made; a
// parent's failure is not checked here but shows in the last CreateDir. An empty path is false.
bool CreateDirs(const std::string& path) {
    if (path.empty() || DirExists(path)) return !path.empty();
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    std::string_view parent = DirPart(trimmed);
    if (parent.size() > 1) CreateDirs(std::string(parent.substr(0, parent.size() - 1)));
    return CreateDir(trimmed);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string out(folder);
    if (out.back() != '/') out += '/';
    out += name;
    return out;
}

// The trailing slash is kept: "a/b" gives "a/", "/x" gives "/", a name without a slash gives "".
std::string_view DirPart(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view NamePart(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// "/a/b/" gives "/a/", "/" gives "/", and "name" gives "".
std::string ParentDir(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return std::string(DirPart(path));
}

// "/a/./b/../../../c/" keeps a and b, removes both, drops the ".." above the root, adds c, and
// keeps the trailing slash: "/c/". A relative "../x" keeps its "..", and an empty result is ".".
std::string LexicallyNormal(std::string_view path) {
    const bool absolute = !path.empty() && path.front() == '/';
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    while (at <= path.size()) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string_view::npos) slash = path.size();
        const std::string_view part = path.substr(at, slash - at);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part); // above a relative start; above the root is the root
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = slash + 1;
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '/';
        out += parts[i];
    }
    if (out.empty()) return ".";
    if (!path.empty() && path.back() == '/' && out.back() != '/') out += '/';
    return out;
}

// The stat size only reserves memory; the loop reads until end of file, so a file that reports
// size 0 is still read in full.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    FileHandle fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return std::nullopt;
    std::string out;
    struct stat st;
    if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

// Syncing the folder makes a rename inside it durable; errors are ignored.
void FsyncFolderOf(const std::string& fileName) {
    std::string dir(DirPart(fileName));
    FileHandle fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) ::fsync(fd.get());
}

void SetAtomicWriteHook(std::function<bool(AtomicWriteStage)> hook) {
    g_stageHook = std::move(hook);
}

void SetAtomicWriteCrashBeforeRename(bool on) {
    g_crashBeforeRename = on;
}

// Only a symbolic link at path is resolved, so the file it points to is replaced and the link
// stays; if it cannot be resolved, path itself is written and the link is replaced.
std::string WriteTargetOf(const std::string& path) {
    struct stat lst;
    if (::lstat(path.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode)) return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

namespace {

bool Reached(AtomicWriteStage stage) {
    return !g_stageHook || g_stageHook(stage);
}

// The temporary names of one file: ".<name>~qv<pid>." and six random letters or digits.
std::string TempPrefix(std::string_view name) {
    return "." + std::string(name) + std::string(kAtomicTempInfix);
}

// Dir, ".", name, kAtomicTempInfix, the pid, "." and six characters each picked by b % 62. If
// getrandom falls short, time and a counter fill the bytes; a clash is still caught by O_EXCL or
// EEXIST and retried.
std::string TempName(const std::string& dir, std::string_view name) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[6] = {};
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        static unsigned counter = 0;
        const auto seed = static_cast<unsigned>(::time(nullptr)) ^ (++counter * 2654435761u);
        for (std::size_t i = 0; i < sizeof bytes; ++i)
            bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    std::string out = dir + TempPrefix(name) + std::to_string(::getpid()) + ".";
    for (unsigned char b : bytes)
        out += kLetters[b % (sizeof kLetters - 1)];
    return out;
}

// Removes the temporary files of name that writers killed before their rename left in dir (their
// process is gone). A temporary of a writer that still runs, in this process or another, stays.
void RemoveStaleTemporaries(const std::string& dir, std::string_view name) {
    // The text between the prefix and the next dot is read as a pid; kill(pid, 0) failing with
    // ESRCH means no such process, while EPERM (a live process of another user) keeps the file.
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.empty() ? "." : dir.c_str()), ::closedir);
    if (!d) return;
    const std::string prefix = TempPrefix(name);
    while (const dirent* e = ::readdir(d.get())) {
        std::string_view entry = e->d_name;
        if (entry.substr(0, prefix.size()) != prefix) continue;
        entry.remove_prefix(prefix.size());
        const std::size_t dot = entry.find('.');
        // Rejects an empty pid or one longer than 9 digits; 9 digits always fit in pid_t.
        if (dot == 0 || dot == std::string_view::npos || dot > 9) continue;
        pid_t pid = 0;
        bool digits = true;
        for (char c : entry.substr(0, dot)) {
            digits = c >= '0' && c <= '9';
            if (!digits) break;
            pid = pid * 10 + (c - '0');
        }
        if (!digits || pid <= 0) continue;
        if (::kill(pid, 0) != 0 && errno == ESRCH) ::unlinkat(::dirfd(d.get()), e->d_name, 0);
    }
}

// A new named temporary file beside the target.
FileHandle CreateNamedTemporary(const std::string& dir, std::string_view name, mode_t mode,
                                std::string& tmp) {
    // O_EXCL never opens an existing file; a name clash is retried up to 100 times, and any other
    // error returns the empty handle with errno set.
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = TempName(dir, name);
        FileHandle fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (fd || errno != EEXIST) return fd;
    }
    return FileHandle();
}

// Gives an unnamed (O_TMPFILE) file a temporary name; "" when the system does not let us.
std::string NameUnnamed(const FileHandle& fd, const std::string& dir, std::string_view name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tmp = TempName(dir, name);
        // Linking through /proc/self/fd with AT_SYMLINK_FOLLOW gives the open unnamed file a name.
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW) == 0) return tmp;
        if (errno == EEXIST) continue;
        // Without /proc the descriptor itself may be linked (a privilege most users lack).
        if (::linkat(fd.get(), "", AT_FDCWD, tmp.c_str(), AT_EMPTY_PATH) == 0) return tmp;
        if (errno != EEXIST) return std::string();
    }
    return std::string();
}

} // namespace

bool WriteFileAtomic(const std::string& path, std::string_view data, std::string* error) {
    std::string tmp; // the temporary's name once it has one
    // errno is saved before the unlink, which may change it, so the message and the caller see the
    // original error; the temporary is removed only once it has a name.
    auto fail = [&](const char* what) {
        const int saved = errno;
        if (!tmp.empty()) ::unlink(tmp.c_str());
        if (error) *error = std::string(what) + " " + path + ": " + std::strerror(saved);
        errno = saved;
        return false;
    };
    const std::string target = WriteTargetOf(path);
    // A file we may not write stays as it is, although the folder would let us replace it.
    if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0)
        return fail("cannot write");
    const std::string dir(DirPart(target));
    const std::string_view name = NamePart(target);
    // Runs before creating this writer's own temporary, whose pid is alive and so would be kept
    // anyway.
    RemoveStaleTemporaries(dir, name);

    struct stat st;
    mode_t mode;
    // An existing file keeps all its permission bits (07777); a new one gets 0666 minus the umask,
    // for example 0644 under umask 022. The umask is read by setting it and setting it back.
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    // Not inherited by a program started meanwhile (O_CLOEXEC).
    FileHandle fd(::open(dir.empty() ? "." : dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    // When O_TMPFILE is refused, fd is empty and the named temporary path below is taken.
    bool unnamed = fd.ok();
    auto writeData = [&] {
        // fchmod sets the exact mode, because open's mode passes through the umask: an existing
        // 0664 file stays 0664 under umask 022.
        return ::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), data) && ::fsync(fd.get()) == 0;
    };
    if (!unnamed) {
        fd = CreateNamedTemporary(dir, name, mode, tmp);
        if (!fd) return fail("cannot create a temporary file beside");
    }
    if (!writeData()) return fail("cannot write");
    if (!Reached(AtomicWriteStage::DataWritten)) {
        // EINTR gives the error message a reason text that fits a stopped write.
        errno = EINTR;
        return fail("interrupted before replacing");
    }
    // An unnamed file needs a name before rename. If naming fails, the data is written again into
    // a named temporary, and the move assignment closes the unnamed one, which then disappears.
    if (unnamed) {
        tmp = NameUnnamed(fd, dir, name);
        if (tmp.empty()) {
            // The file system made the file but cannot name it: write a named one instead.
            fd = CreateNamedTemporary(dir, name, mode, tmp);
            if (!fd) return fail("cannot create a temporary file beside");
            if (!writeData()) return fail("cannot write");
        }
    }
    // Close can report a delayed write error; it is checked before the rename so that a faulty
    // temporary never replaces the target.
    if (!fd.close()) return fail("cannot write");
    if (g_crashBeforeRename || !Reached(AtomicWriteStage::Named)) {
        errno = EINTR;
        return fail("interrupted before replacing");
    }
    // The rename swaps the whole file at once; after it, the temporary's name no longer exists, so
    // tmp is cleared.
    if (::rename(tmp.c_str(), target.c_str()) != 0) return fail("cannot replace");
    tmp.clear();
    FsyncFolderOf(target);
    return true;
}

} // namespace qv
