// Starting the launcher (and other programs of the tests) as child processes with an environment
// of the test's own, and waiting for them with a time-out so that a hang fails the test instead of
// holding the suite.
#pragma once

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qv::test {

// The current environment with some variables replaced.
inline std::vector<std::string> EnvWith(const std::map<std::string, std::string>& set) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        std::string key = kv.substr(0, kv.find('='));
        if (!set.count(key)) env.push_back(kv);
    }
    for (const auto& [k, v] : set)
        env.push_back(k + "=" + v);
    return env;
}

// Starts program with args in cwd; standard error goes to errFile (appended) when given. With
// ownSession the program runs in a session of its own, as one started from a desktop does: a
// program the test stops (SIGSTOP) is then never sent the hang-up that the kernel sends to the
// stopped members of a process group that becomes orphaned (by an exit anywhere in the test's
// group).
inline pid_t StartProcess(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& env, const std::string& cwd = {},
                          const std::string& errFile = {}, bool ownSession = false) {
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = env;
    for (std::string& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t acts;
    posix_spawn_file_actions_init(&acts);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&acts, cwd.c_str());
    posix_spawn_file_actions_addopen(&acts, 0, "/dev/null", O_RDONLY, 0);
    if (!errFile.empty())
        posix_spawn_file_actions_addopen(&acts, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    if (ownSession) posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), &acts, &attr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&acts);
    return pid;
}

// The exit status of pid, or -1 when it did not end in time (it is then killed) or was killed.
inline int WaitExit(pid_t pid, int timeoutMs) {
    if (pid <= 0) return -1; // never a process group, never every process
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int st = 0;
        pid_t r = ::waitpid(pid, &st, WNOHANG);
        if (r == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        if (r < 0) return -1;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &st, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace qv::test
