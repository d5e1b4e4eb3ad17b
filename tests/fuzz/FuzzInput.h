// Fuzz inputs for the parsers that must open a file by name, kept off the disk so that no run
// waits for a file system: an anonymous memory file seen through /proc/self/fd, or a file in a
// private folder on a memory file system where the name must carry an extension or the writer
// needs a folder beside the file. The readers with an in-memory entry take the bytes directly.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/mman.h>
#include <unistd.h>

namespace qvfuzz {

inline void WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
}

// One anonymous memory file per process; Put replaces its content and gives a name that opens it.
class MemFile {
public:
    MemFile() : fd_(::memfd_create("qv-fuzz", MFD_CLOEXEC)) {
        if (fd_ < 0) std::abort();
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    const std::string& Put(const std::uint8_t* data, std::size_t size) {
        if (::ftruncate(fd_, 0) != 0) std::abort();
        WriteAll(fd_, data, size);
        return path_;
    }

private:
    int fd_;
    std::string path_;
};

// A folder of this process on /dev/shm (else under $TMPDIR or /tmp), removed at exit. A crash
// ends the process without that, so the folders of processes that are gone are removed first.
inline const std::string& ScratchDir() {
    static const std::string dir = [] {
        std::string base = "/dev/shm";
        if (::access(base.c_str(), W_OK) != 0) {
            const char* tmp = std::getenv("TMPDIR");
            base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
        }
        const std::string prefix = "qv-fuzz-";
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0) continue;
            const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                std::filesystem::remove_all(entry.path(), ec);
        }
        static std::string made = base + "/" + prefix + std::to_string(::getpid());
        std::filesystem::remove_all(made, ec);
        if (::mkdir(made.c_str(), 0700) != 0) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return made;
    }();
    return dir;
}

// Replaces the content of a file in place (same inode, so hard links to it see the new bytes).
inline void PutFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    WriteAll(fd, data, size);
    ::close(fd);
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace qvfuzz
