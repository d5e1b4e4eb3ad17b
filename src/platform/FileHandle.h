// File descriptors owned by one object and the read and write loops every caller needs (a
// system call may move fewer bytes than asked, or be interrupted by a signal).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <sys/types.h>

namespace qv {

// An open file descriptor, closed on every way out.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() { reset(); }
    FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = other.release();
        }
        return *this;
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    explicit operator bool() const { return ok(); }
    // Gives the descriptor up without closing it.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now; false on a close error (a write-back error shows here on some file systems).
    bool close();
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// Reads up to n bytes at off; fewer at the end of the file or on an error (*failed tells which;
// what was read before an error is in dst and counted).
std::size_t ReadAt(int fd, std::uint64_t off, void* dst, std::size_t n, bool* failed = nullptr);
// Exactly n bytes at off; false on an error or when the file ends first.
bool ReadAllAt(int fd, std::uint64_t off, void* dst, std::size_t n);
// Writes all n bytes at off (or at the file position); false on an error.
bool WriteAllAt(int fd, std::uint64_t off, const void* data, std::size_t n);
bool WriteAll(int fd, std::string_view data);

// flock that goes on after a signal; false on any other error.
bool LockFile(int fd, int operation);

} // namespace qv
