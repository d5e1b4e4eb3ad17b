// Helpers shared by the test suites: a temporary folder per test and small file writers.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/FileSys.h"

namespace qv::test {

// A fresh folder under the build tree's temporary area, removed when the object goes.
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
    std::string file(std::string_view name) const { return JoinPath(path_, name); }
    // Writes content to name inside the folder and returns the full path.
    std::string write(std::string_view name, std::string_view content) const {
        std::string p = file(name);
        WriteFileAtomic(p, content);
        return p;
    }

private:
    std::string path_;
};

inline std::string Slurp(const std::string& path) {
    return ReadWholeFile(path).value_or(std::string());
}

} // namespace qv::test
