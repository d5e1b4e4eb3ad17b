// A server program of a test's own that tells where it listens by writing one line to a pipe
// (Xvfb's -displayfd, dbus-daemon's --print-address), or one that tells nothing (a window
// manager), ended when the object goes.
#pragma once

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qv::test {

class TServerProcess {
public:
    TServerProcess() = default;
    TServerProcess(const TServerProcess&) = delete;
    TServerProcess& operator=(const TServerProcess&) = delete;
    ~TServerProcess() { Stop(); }

    // Starts program with args, where an argument "{fd}" (or a "...{fd}" suffix) is replaced by
    // the pipe's descriptor; the first line the server writes there, or "" when it does not start
    // or says nothing within 10 s.
    std::string Start(const char* program, std::vector<std::string> args) {
        Stop();
        int fds[2];
        if (pipe(fds) != 0) return {};
        const std::string fd = std::to_string(fds[1]);
        for (std::string& a : args)
            if (const std::size_t at = a.find("{fd}"); at != std::string::npos) a.replace(at, 4, fd);
        const bool spawned = Spawn(program, args, fds[0]);
        close(fds[1]);
        if (!spawned) {
            close(fds[0]);
            return {};
        }
        std::string line;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(fds[0]);
        return line;
    }

    // Starts a program that tells nothing when it is ready (a window manager, a tray); false
    // when it does not start.
    bool Launch(const char* program, const std::vector<std::string>& args) {
        Stop();
        return Spawn(program, args, -1);
    }

    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = 0;
        }
    }

private:
    // The program with its standard streams on /dev/null and closeInChild closed in it.
    bool Spawn(const char* program, std::vector<std::string> args, int closeInChild) {
        std::vector<char*> argv{const_cast<char*>(program)};
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (closeInChild >= 0) posix_spawn_file_actions_addclose(&actions, closeInChild);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&pid_, program, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) pid_ = 0;
        return spawned == 0;
    }

    pid_t pid_ = 0;
};

} // namespace qv::test
