// Starting another program detached from this process (the launcher that takes over playback
// when the file manager exits). It stands for ShellExecute("open", ...), without its dangers:
// the program is named by an absolute path and must be executable; its arguments go to it as
// they are (no shell reads them); it runs in a session of its own, with an empty signal mask and
// every signal at its default action (the host may block or ignore some), in the given working
// folder, with standard input and output on /dev/null and no other descriptor of ours (the
// file manager leaves some open without close-on-exec, and an inherited listening socket or lock
// would outlive the host).
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace qv {

struct TSpawnOptions {
    std::string workDir;         // "" keeps ours
    bool keepStderr = false;     // standard error stays ours (tracing); else /dev/null
};

// Starts program with args (args[0] is given as the program's name; empty: the program's path).
// Returns the child's process id, or -1 with *error. The child is this process's child until this
// process ends (then the init process adopts it): a caller that lives on reaps it with waitpid.
pid_t SpawnDetached(const std::string& program, const std::vector<std::string>& args,
                    const TSpawnOptions& options = {}, std::string* error = nullptr);

} // namespace qv
