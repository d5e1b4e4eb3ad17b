// Helpers of the media information tests (and of the tests of the tools and layers that read
// media): the fixture folder, where make_fixtures.sh writes its encoder-made files at build time
// and tests write the ones they make or build by hand; the outside encoders; and builders of
// byte-exact pieces (little- and big-endian numbers, MPEG frames, ID3v2 tags).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Bytes.h"
#include "platform/FileSys.h"

extern char** environ;

namespace qv::test {

using Bytes = std::vector<std::uint8_t>;

// The fixture folder of the build tree, created when missing.
inline std::string FixtureDir() {
    std::string dir = std::string(QV_TEST_BINARY_DIR) + "/mediainfo/fixtures";
    CreateDirs(dir);
    return dir;
}
inline std::string Fixture(std::string_view name) {
    return JoinPath(FixtureDir(), name);
}

// Writes bytes to a file of the fixture folder and returns its path.
inline std::string WriteBytes(std::string_view name, const Bytes& bytes) {
    std::string path = Fixture(name);
    WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return path;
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

// A fixture made once per build folder by ffmpeg (args without the output file): into a
// temporary name, then renamed, so that test processes running side by side never see half a
// file. "" when ffmpeg fails.
inline std::string FfmpegFixture(std::string_view name, std::vector<std::string> args) {
    std::string path = Fixture(name);
    if (FileExists(path)) return path;
    // ffmpeg takes the output format from the extension, which the temporary name keeps.
    const std::string tmp = Fixture("tmp" + std::to_string(::getpid()) + "-" + std::string(name));
    args.push_back(tmp);
    if (!Ffmpeg(std::move(args)) || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return {};
    }
    return path;
}

// Byte builders.
inline Bytes Str(std::string_view s) {
    return Bytes(s.begin(), s.end());
}
// A whole file's bytes (empty when it cannot be read).
inline Bytes FileBytes(const std::string& path) {
    return Str(Slurp(path));
}

inline void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}
inline void Append(Bytes& out, std::string_view s) {
    out.insert(out.end(), s.begin(), s.end());
}
inline Bytes operator+(Bytes a, const Bytes& b) {
    Append(a, b);
    return a;
}
template <typename... Parts> Bytes Cat(const Parts&... parts) {
    Bytes out;
    (Append(out, parts), ...);
    return out;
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
inline void AppendBE32(Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(static_cast<std::uint8_t>(v >> s));
}
inline void AppendSynchsafe(Bytes& b, std::uint32_t v) {
    for (int s = 21; s >= 0; s -= 7)
        b.push_back(static_cast<std::uint8_t>((v >> s) & 0x7F));
}

// `count` MPEG frames of `length` bytes each with the given 4-byte header and a zero payload.
inline Bytes MpegFrames(std::uint32_t header, int length, int count) {
    Bytes b;
    for (int i = 0; i < count; ++i) {
        AppendBE32(b, header);
        b.resize(b.size() + static_cast<std::size_t>(length) - 4, 0);
    }
    return b;
}
// MPEG-1 Layer III, 128 kbit/s, 44100 Hz, joint stereo, original: 417-byte frames.
inline constexpr std::uint32_t kMp3Header = 0xFFFB9044;
inline constexpr int kMp3FrameLength = 417;

// An ID3v2 tag (header and the given frame bytes) of the given version.
inline Bytes ID3v2Tag(int version, const Bytes& frames, std::size_t padding = 0) {
    Bytes b = Str("ID3");
    b.push_back(static_cast<std::uint8_t>(version));
    b.push_back(0);
    b.push_back(0);
    AppendSynchsafe(b, static_cast<std::uint32_t>(frames.size() + padding));
    Append(b, frames);
    b.resize(b.size() + padding, 0);
    return b;
}
// One 2.3/2.4 frame; `synchsafe` writes the size as 2.4 asks.
inline Bytes FrameBytes(std::string_view id, const Bytes& data, bool synchsafe) {
    Bytes b = Str(id);
    if (synchsafe)
        AppendSynchsafe(b, static_cast<std::uint32_t>(data.size()));
    else
        AppendBE32(b, static_cast<std::uint32_t>(data.size()));
    b.push_back(0);
    b.push_back(0);
    Append(b, data);
    return b;
}
inline Bytes TextData(std::uint8_t encoding, const Bytes& text) {
    Bytes b{encoding};
    Append(b, text);
    return b;
}

} // namespace qv::test
