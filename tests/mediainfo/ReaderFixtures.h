// Helpers for the format readers' tests: fixtures made by real encoders at test time into the
// build folder, and hand-built byte files for the edge cases.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/Bytes.h"
#include "platform/FileSys.h"

extern char** environ;

namespace qv::test {

using Bytes = std::vector<std::uint8_t>;

inline std::string FixtureDir() {
    std::string dir = std::string(QV_TEST_BINARY_DIR) + "/mediainfo/fixtures";
    CreateDirs(dir);
    return dir;
}

inline std::string FixturePath(std::string_view name) {
    return JoinPath(FixtureDir(), name);
}

// Runs a program (no shell) with its output discarded; true when it exits with 0.
inline bool RunTool(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// ffmpeg with its usual quiet options in front of args; the output file comes last.
inline bool Ffmpeg(std::vector<std::string> args) {
    args.insert(args.begin(), {"ffmpeg", "-nostdin", "-y", "-loglevel", "error"});
    return RunTool(args);
}

inline std::string WriteBytes(std::string_view name, const Bytes& bytes) {
    std::string path = FixturePath(name);
    WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return path;
}

inline void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}
inline Bytes Text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}
inline Bytes LE16(std::uint16_t v) {
    Bytes b;
    AppendLE16(b, v);
    return b;
}
inline Bytes LE32(std::uint32_t v) {
    Bytes b;
    AppendLE32(b, v);
    return b;
}
inline Bytes LE64(std::uint64_t v) {
    Bytes b;
    AppendLE(b, v, 8);
    return b;
}
template <typename... Parts> Bytes Cat(const Parts&... parts) {
    Bytes out;
    (Append(out, parts), ...);
    return out;
}

} // namespace qv::test
