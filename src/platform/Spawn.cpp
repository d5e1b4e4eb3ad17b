/*
 * Starts a program by absolute path with posix_spawn, after checking that it is an executable
 * regular file. The child gets its own session, an empty signal mask, default signal actions,
 * /dev/null on standard input and output (and on error unless kept), and no descriptor above 2. A
 * failure returns -1 with a message naming the program and the failing step.
 */
#include "platform/Spawn.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

// The child receives this process's environment through this variable.
extern char** environ;

namespace qv {
namespace {

std::string Why(const std::string& program, const char* what, int err) {
    return program + ": " + what + (err ? std::string(": ") + std::strerror(err) : std::string());
}

} // namespace

pid_t SpawnDetached(const std::string& program, const std::vector<std::string>& args, const TSpawnOptions& options,
                    std::string* error) {
    auto fail = [&](const char* what, int err) {
        if (error) *error = Why(program, what, err);
        return pid_t(-1);
    };
    struct stat st {};
    if (program.empty() || program[0] != '/') return fail("not an absolute path", 0);
    if (::stat(program.c_str(), &st) != 0) return fail("cannot be found", errno);
    if (!S_ISREG(st.st_mode) || ::access(program.c_str(), X_OK) != 0) return fail("is not an executable file", 0);

    // With no args, argv[0] is the program's path. argStore owns the strings argv points into, so
    // it must live until posix_spawn returns.
    std::vector<std::string> argStore = args.empty() ? std::vector<std::string>{program} : args;
    std::vector<char*> argv;
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawn_file_actions_t acts;
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&acts);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    if (!options.workDir.empty()) posix_spawn_file_actions_addchdir_np(&acts, options.workDir.c_str());
    posix_spawn_file_actions_addopen(&acts, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&acts, 1, "/dev/null", O_WRONLY, 0);
    if (!options.keepStderr) posix_spawn_file_actions_addopen(&acts, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&acts, 3);

    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, program.c_str(), &acts, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acts);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns its error number instead of setting errno, so rc goes into the message.
    if (rc != 0) return fail("cannot be started", rc);
    return pid;
}

} // namespace qv
