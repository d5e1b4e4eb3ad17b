// Helpers shared by the test suites: a temporary folder per test, small file writers, and the
// programs of the machine (whether one is there, what a command writes).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "platform/FileSys.h"

namespace qv::test {

// A fresh folder under the build tree's temporary area, removed with everything in it when the
// object goes.
class TempDir {
public:
    TempDir() {
        std::string base = std::string(QV_TEST_BINARY_DIR) + "/tmp";
        CreateDirs(base);
        std::string tmpl = base + "/qv-XXXXXX";
        path_ = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~TempDir() {
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(std::string_view rel) const { return JoinPath(path_, rel); }

    // Writes content to rel inside the folder (creating its folders) and returns the full path.
    // The default content is not empty because the media search passes over empty files.
    std::string write(std::string_view rel, std::string_view content = "data") const {
        std::string p = file(rel);
        CreateDirs(ParentDir(p));
        WriteFileAtomic(p, content);
        return p;
    }
    std::string write(std::string_view rel, const std::vector<std::uint8_t>& bytes) const {
        return write(rel, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // Creates the folder rel (and its parents) and returns its full path.
    std::string dir(std::string_view rel) const {
        std::string p = file(rel);
        CreateDirs(p);
        return p;
    }

private:
    std::string path_;
};

inline std::string Slurp(const std::string& path) {
    return ReadWholeFile(path).value_or(std::string());
}

// Whether a program is on the PATH.
inline bool HaveProgram(const std::string& name) {
    return std::system(("command -v '" + name + "' > /dev/null").c_str()) == 0;
}

// What a shell command writes to its standard output, bytes as they come ("" when it does not
// run).
inline std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[65536];
        while (const std::size_t n = std::fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// The same without the line end that closes it: the one value a tool answers.
inline std::string CommandAnswer(const std::string& command) {
    std::string out = CommandOutput(command);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

} // namespace qv::test
