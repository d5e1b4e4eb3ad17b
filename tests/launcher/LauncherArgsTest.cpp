/*
 * Checks the launcher's command-line parsing without starting any process. ParseRestoreItem and
 * ParseRestorePosition turn one text into a bounded item number and position. ParseLauncherArgs
 * takes the parameter list and a current folder, and returns the form of the call, a name made
 * absolute against that folder, the restore numbers and the parameter count. MakeAbsolute does
 * that joining on its own. Each table row is one input together with the values expected from it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "launcher/LauncherArgs.h"

namespace qv {
namespace {

// Each text goes through both parsers. The item is an int32 in which every negative becomes -1.
// The position is an int64 in which a negative becomes 0. A value past the type's range gives 0 in
// either, and so does a '+' sign or a leading space. For example, "2147483648" overflows the item,
// which reads as 0, but is still a valid position.
TEST(LauncherArgs, RestoreNumbersAreReadCheckedAndKeptInRange) {
    constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* text;
        std::int32_t item;
        std::int64_t position;
    } cases[] = {
        {"3", 3, 3},
        {"61500", 61500, 61500},
        {"12abc", 12, 12}, // digits up to the first other character
        {"abc", 0, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {"+5", 0, 0},
        {" 5", 0, 0},
        {"-0", 0, 0},
        {"-2", -1, 0}, // a negative item never asks for the record's file name
        {"-7", -1, 0},
        {"2147483647", 2147483647, 2147483647},
        {"2147483648", 0, 2147483648},   // past int32: the item reads as 0
        {"-2147483649", 0, 0},
        {"4294967301", 0, 4294967301},   // 2^32 + 5 stays a position past 49 days, not 5 ms
        {"9223372036854775807", 0, kMax64},
        {"9223372036854775808", 0, 0},   // past int64
        {"-9223372036854775808", 0, 0},
        {"-9223372036854775809", 0, 0},
        {"99999999999999999999999", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseRestoreItem(c.text), c.item) << c.text;
        EXPECT_EQ(ParseRestorePosition(c.text), c.position) << c.text;
    }
}

// The first parameter decides the form. "restore" is matched in any case, but only counts as a
// restore when at least one more parameter follows. "-h" and "--help" count as help only when they
// stand alone. Anything else is a file name made absolute against "/home/u". In every form, count
// equals the number of parameters given.
TEST(LauncherArgs, FormsOfTheCommandLine) {
    using F = TLauncherArgs::TForm;
    struct Case {
        std::vector<std::string> params;
        F form;
        const char* name;
        std::int32_t item;
        std::int64_t position;
    } cases[] = {
        {{}, F::Default, "", -1, 0},
        {{"song.mp3"}, F::File, "/home/u/song.mp3", -1, 0},
        {{"/abs/song.mp3", "b.mp3"}, F::File, "/abs/song.mp3", -1, 0},
        {{"restore", "3", "61500"}, F::Restore, "", 3, 61500},
        {{"ReStOrE", "1"}, F::Restore, "", 1, 0},
        {{"RESTORE", "-2", "0"}, F::Restore, "", -1, 0},
        {{"restore"}, F::File, "/home/u/restore", -1, 0}, // alone it is a name
        {{"-h"}, F::Help, "", -1, 0},
        {{"--help"}, F::Help, "", -1, 0},
        {{"--help", "x"}, F::File, "/home/u/--help", -1, 0},
    };
    for (const Case& c : cases) {
        TLauncherArgs a = ParseLauncherArgs(c.params, "/home/u");
        // Each row is named by its first parameter, so a failure shows which call it came from.
        SCOPED_TRACE(c.params.empty() ? std::string("(none)") : c.params[0]);
        EXPECT_EQ(a.form, c.form);
        EXPECT_EQ(a.name, c.name);
        EXPECT_EQ(a.itemIndex, c.item);
        EXPECT_EQ(a.position, c.position);
        EXPECT_EQ(a.count, c.params.size());
    }
}

// Joining is purely textual. There is one slash between the folder and the name whether or not the
// folder ends in one, "." and ".." are kept as typed, an absolute name is returned unchanged, and
// an empty name stays empty.
TEST(LauncherArgs, RelativeNamesAreJoinedToTheCurrentFolderWithoutResolving) {
    struct Case {
        const char* name;
        const char* cwd;
        const char* expected;
    } cases[] = {
        {"song.mp3", "/home/u/music", "/home/u/music/song.mp3"},
        {"sub/song.mp3", "/home/u/", "/home/u/sub/song.mp3"},
        {"../link/song.mp3", "/home/u/music", "/home/u/music/../link/song.mp3"}, // ".." as the shell meant it
        {"./song.mp3", "/", "/./song.mp3"},
        {"/abs/song.mp3", "/home/u", "/abs/song.mp3"},
        {"", "/home/u", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeAbsolute(c.name, c.cwd), c.expected) << c.name;
}

} // namespace
} // namespace qv
