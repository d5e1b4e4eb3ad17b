// What the player library shows of itself: its entry points and nothing else (a host must never
// bind to its insides). (That the launcher links no toolkit is the launcher tests' business.)
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "TestSupport.h"

namespace {

TEST(Deliverables, TheLibraryExportsItsEntryPointsOnly) {
    std::set<std::string> defined;
    std::istringstream in(
        qv::test::CommandOutput(std::string("nm -D --defined-only '") + QV_PLUGIN_FILE + "'"));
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
