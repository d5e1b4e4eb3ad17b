/*
 * Closes FileHandle's descriptor and runs the I/O loops. Each loop repeats its system call after
 * EINTR and continues after a partial transfer until every byte has moved, the file ends, or an
 * error stops it.
 */
#include "platform/FileHandle.h"

#include <cerrno>
#include <cstdint>
#include <sys/file.h>
#include <unistd.h>

namespace qv {

bool FileHandle::close() {
    // Release comes first, so the handle is empty even when close fails, and the destructor never
    // closes that number a second time.
    const int fd = release();
    return fd < 0 || ::close(fd) == 0;
}

void FileHandle::reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

std::size_t ReadAt(int fd, std::uint64_t off, void* dst, std::size_t n, bool* failed) {
    auto* p = static_cast<std::uint8_t*>(dst);
    std::size_t got = 0;
    bool error = false;
    while (got < n) {
        // off_t is signed, so an offset past INT64_MAX cannot be passed to pread and counts as an
        // error.
        if (off + got > static_cast<std::uint64_t>(INT64_MAX)) {
            error = true;
            break;
        }
        const ssize_t r = ::pread(fd, p + got, n - got, static_cast<off_t>(off + got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) error = true;
        // A read of 0 is the end of the file: the loop stops without setting error.
        if (r <= 0) break;
        got += static_cast<std::size_t>(r);
    }
    if (failed) *failed = error;
    return got;
}

bool ReadAllAt(int fd, std::uint64_t off, void* dst, std::size_t n) {
    bool failed = false;
    return ReadAt(fd, off, dst, n, &failed) == n && !failed;
}

bool WriteAllAt(int fd, std::uint64_t off, const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (n > 0) {
        if (off > static_cast<std::uint64_t>(INT64_MAX)) return false;
        const ssize_t w = ::pwrite(fd, p, n, static_cast<off_t>(off));
        if (w < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as failure, which keeps the loop from spinning forever.
        if (w <= 0) return false;
        p += w;
        off += static_cast<std::uint64_t>(w);
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t w = ::write(fd, data.data(), data.size());
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(w));
    }
    return true;
}

bool LockFile(int fd, int operation) {
    while (::flock(fd, operation) != 0)
        if (errno != EINTR) return false;
    return true;
}

} // namespace qv
