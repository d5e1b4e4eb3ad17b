// Helpers shared by the test suites: a temporary folder per test and small file writers.
#pragma once

#include <cstdint>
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

} // namespace qv::test
