// A server program of a test's own that tells where it listens by writing one line to a pipe
// (Xvfb's -displayfd, dbus-daemon's --print-address), or one that tells nothing (a window
// manager), ended when the object goes.
#pragma once

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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
    // The program with its standard streams on /dev/null and closeInChild closed in it. It dies
    // with the test (a crash or a time-out's kill ends no destructor): an X server, a window
    // manager or a bus left behind would outlive every later run.
    bool Spawn(const char* program, std::vector<std::string> args, int closeInChild) {
        std::vector<char*> argv{const_cast<char*>(program)};
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // Closed by a successful exec; a byte in it says the program could not start.
        int failed[2];
        if (pipe2(failed, O_CLOEXEC) != 0) return false;
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid < 0) {
            close(failed[0]);
            close(failed[1]);
            return false;
        }
        if (pid == 0) { // only calls that are safe between fork and exec
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, 0);
                dup2(null, 1);
                dup2(null, 2);
                if (null > 2) close(null);
            }
            if (closeInChild >= 0) close(closeInChild);
            execvp(program, argv.data());
            const char no = 1;
            (void)!write(failed[1], &no, 1);
            _exit(127);
        }
        close(failed[1]);
        char no = 0;
        ssize_t n;
        while ((n = read(failed[0], &no, 1)) < 0 && errno == EINTR) {
        }
        close(failed[0]);
        if (n > 0) {
            waitpid(pid, nullptr, 0);
            return false;
        }
        pid_ = pid;
        return true;
    }

    pid_t pid_ = 0;
};

} // namespace qv::test
