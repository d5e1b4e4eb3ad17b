// Locks between the player's processes, on files in the runtime folder (RuntimeFolder). They are
// flock locks: the kernel drops them when their holder's process ends, however it ends.
//
// The start lock (start.<desktop>.lock, exclusive) is held by whoever starts a full player, from
// the moment it finds no player in the instance record until the new player has published its
// window id there. Two launchers (or a launcher and the file manager's viewer) started at once
// therefore never both start a player: the one that waited finds the other's player and hands its
// file over.
//
// The settings lock (settings.lock) is held exclusively while a settings dialog is open in any
// process of the user; the file manager's viewer declines files meanwhile. Testing it takes a
// shared lock without waiting, which fails only while a dialog holds it.
#pragma once

#include <string>

namespace qv {

// A held lock; releasing it closes the descriptor. Movable, not copyable.
class TFileLock {
public:
    TFileLock() = default;
    explicit TFileLock(int fd) : fd_(fd) {}
    ~TFileLock() { Release(); }
    TFileLock(TFileLock&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    TFileLock& operator=(TFileLock&& o) noexcept;
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // Gives the descriptor (and the lock with it) to the caller, who closes it to release it.
    int Take() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Release();

private:
    int fd_ = -1;
};

std::string StartLockPath(const std::string& folder); // folder with its trailing "/"
std::string SettingsLockPath(const std::string& folder);

// Waits for the start lock up to timeoutMs, never longer: the lock is tried without blocking,
// again every few milliseconds. The launcher waits long (a player's start-up takes a few seconds,
// but one that never publishes its id must not hold every later launcher for ever); the file
// manager's viewer waits briefly, since its host must not hang. Not held, and *error, on
// time-out or when the folder or the file cannot be used.
TFileLock AcquireStartLock(int timeoutMs, std::string* error = nullptr);

// Held while a settings dialog is open (taken without waiting; not held while a dialog of
// another process holds it: that dialog tries again until the first lets go).
TFileLock HoldSettingsLock(std::string* error = nullptr);
// True while a settings dialog of any process of the user is open.
bool SettingsDialogOpen();

// The same on any lock file (the folder variants above use these).
TFileLock LockFileExclusive(const std::string& path, int timeoutMs, std::string* error = nullptr);
bool LockFileBusy(const std::string& path);

} // namespace qv
