// What the player library shows of itself: its entry points and nothing else (a host must never
// bind to its insides). (That the launcher links no toolkit is the launcher tests' business.)
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string Output(const std::string& cmd) {
    std::string out;
    if (FILE* f = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, f))
            out.append(buf, n);
        ::pclose(f);
    }
    return out;
}

TEST(Deliverables, TheLibraryExportsItsEntryPointsOnly) {
    std::set<std::string> defined;
    std::istringstream in(Output(std::string("nm -D --defined-only '") + QV_PLUGIN_FILE + "'"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name) defined.insert(name);
    }
    EXPECT_EQ(defined, (std::set<std::string>{"CreateShowApplication", "QvSetStartFile", "QvSetStartLock", "ListLoad",
                                              "ListCloseWindow", "ListGetDetectString", "ListGetPreviewBitmap",
                                              "QvFreePreviewBitmap"}));
}

} // namespace
