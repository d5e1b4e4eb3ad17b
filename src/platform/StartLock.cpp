/*
 * Provides file locks in the runtime folder. OpenLockFile creates the lock file without following
 * links, and LockFileExclusive retries a non-blocking flock until a deadline. TFileLock owns the
 * descriptor, so closing it releases the lock. The start and settings locks are two file names fed
 * through this path; LockFileBusy tests a lock with a shared attempt instead.
 */
#include "platform/StartLock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "platform/InstanceRecord.h"
#include "platform/RuntimeFolder.h"

namespace qv {
namespace {

int OpenLockFile(const std::string& path, std::string* error) {
    // O_NOFOLLOW refuses a symbolic link planted at the path. O_CLOEXEC keeps a started program
    // from inheriting the descriptor, and with it the lock.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && error) *error = "the lock file " + path + " cannot be opened: " + std::strerror(errno);
    return fd;
}

} // namespace

TFileLock& TFileLock::operator=(TFileLock&& o) noexcept {
    if (this != &o) {
        Release();
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

void TFileLock::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::string StartLockPath(const std::string& folder) {
    // One per desktop, as the instance record is: players on two desktops start independently.
    return folder + "start." + InstanceKey() + ".lock";
}

std::string SettingsLockPath(const std::string& folder) {
    return folder + "settings.lock";
}

TFileLock LockFileExclusive(const std::string& path, int timeoutMs, std::string* error) {
    int fd = OpenLockFile(path, error);
    if (fd < 0) return {};
    TFileLock lock(fd);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Polled rather than blocking: flock has no time-out of its own.
    for (int pause = 1;; pause = pause < 20 ? pause * 2 : 20) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return lock;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            if (error) *error = "the lock file " + path + " cannot be locked: " + std::strerror(errno);
            return {};
        }
        // The deadline is checked only after a failed try, so a timeout of 0 still makes exactly
        // one attempt.
        if (std::chrono::steady_clock::now() >= deadline) {
            if (error) *error = "the lock " + path + " is still held by another process";
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
}

bool LockFileBusy(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false; // never made: nobody holds it
    // Any other failure counts as not busy; only EWOULDBLOCK means another process holds the
    // exclusive lock.
    bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

TFileLock AcquireStartLock(int timeoutMs, std::string* error) {
    std::string folder = RuntimeFolder(error);
    if (folder.empty()) return {};
    return LockFileExclusive(StartLockPath(folder), timeoutMs, error);
}

TFileLock HoldSettingsLock(std::string* error) {
    std::string folder = RuntimeFolder(error);
    if (folder.empty()) return {};
    return LockFileExclusive(SettingsLockPath(folder), 0, error);
}

bool SettingsDialogOpen() {
    std::string folder = RuntimeFolder();
    return !folder.empty() && LockFileBusy(SettingsLockPath(folder));
}

} // namespace qv
