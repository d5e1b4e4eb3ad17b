// A session bus of a test's own: dbus-daemon with the session configuration, in the
// foreground, writing its address to a pipe; ended when the object goes. Tests that talk D-Bus
// never touch the desktop's own bus.
#pragma once

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qv::test {

class TDbusDaemon {
public:
    TDbusDaemon() = default;
    TDbusDaemon(const TDbusDaemon&) = delete;
    TDbusDaemon& operator=(const TDbusDaemon&) = delete;
    ~TDbusDaemon() { Stop(); }

    // The bus address, empty when the daemon cannot start.
    std::string Start() {
        int fds[2];
        if (pipe(fds) != 0) return {};
        const std::string printAddress = "--print-address=" + std::to_string(fds[1]);
        const char* argv[] = {"dbus-daemon", "--session",          "--nofork",
                              "--nopidfile", printAddress.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned =
            posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            pid_ = 0;
            close(fds[0]);
            return {};
        }
        std::string address;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
            address += c;
        close(fds[0]);
        address_ = address;
        return address_;
    }

    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = 0;
        }
    }

    const std::string& Address() const { return address_; }

private:
    pid_t pid_ = 0;
    std::string address_;
};

} // namespace qv::test
