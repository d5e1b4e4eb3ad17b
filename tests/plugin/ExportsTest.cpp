// What the two deliverables show of themselves: the library exports its entry points and nothing
// else (a host must never bind to its insides), and the launcher links no toolkit and no media
// framework (it starts in a few milliseconds to hand a file over).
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
    EXPECT_EQ(defined, (std::set<std::string>{"CreateShowApplication", "QvSetStartFile", "QvSetStartLock"}));
}

TEST(Deliverables, TheLauncherNeedsNoToolkitAndNoMediaFramework) {
    const std::string needed = Output(std::string("readelf -d '") + QV_QVCONTROL + "'");
    ASSERT_NE(needed.find("NEEDED"), std::string::npos);
    for (const char* lib : {"libQt", "libgst", "libglib", "libxcb"})
        EXPECT_EQ(needed.find(lib), std::string::npos) << lib;
}

} // namespace
