/*
 * Checks the INI reader and writer from outside, through real files in a fresh TempDir per test:
 * reads of strings, integers and whole sections, and writes whose resulting file text is compared
 * byte for byte. Every ini call takes a path and works from the file on disk, so the tests can
 * also check that writes made by forked processes are seen. The writer is expected to replace the
 * file as a whole, with SetAtomicWriteCrashBeforeRename stopping it just before its rename. Writes
 * must keep line ends, the byte order mark, permission bits and symbolic links, and must fail
 * rather than lose content.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/FileSys.h"
#include "platform/IniFile.h"

namespace qv {
namespace {

// The sample holds a duplicate key differing only in case (OSD_MODE and osd_mode), a second header
// for the same section in another case, a key and value padded with spaces, and a '#' line
// containing '='. One text therefore serves both the reading and the writing cases.
const char* kSample = "; settings\n"
                      "[Interface]\n"
                      "  Time_Mode =  1  \n"
                      "OSD_MODE=2\n"
                      "osd_mode=0\n"
                      "\n"
                      "[ENGINE]\n"
                      "VOLUME=80\n"
                      "# a comment=not a key\n"
                      "[interface]\n"
                      "LATE=1\n";

TEST(IniRead, NamesIgnoreCaseFirstMatchWinsValuesTrimmed) {
    test::TempDir dir;
    const std::string f = dir.write("a.ini", kSample);
    struct Case {
        const char *section, *key, *expected;
    } cases[] = {
        {"INTERFACE", "time_mode", "1"}, // trimmed, any case
        {"interface", "OSD_MODE", "2"},  // the first of two keys
        {"Interface", "LATE", "<none>"}, // keys of a second section header are never seen
        {"ENGINE", "VOLUME", "80"},      {"ENGINE", "# a comment", "<none>"}, // comments are not keys
        {"MISSING", "VOLUME", "<none>"},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE labels any failure with the section and key of the case.
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini::ReadString(f, c.section, c.key, "<none>"), c.expected);
    }
}

// A leading sign and digits are parsed up to the first other character, so "12abc" gives 12 but
// "abc" gives 0 rather than the default; only an empty value gives the default 5. The value
// 4294967297 is 2^32+1, so keeping its low 32 bits gives 1.
TEST(IniRead, IntegersReadLikeTheProfileIntFunction) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},
        {"-15", -15},
        {"+7", 7},
        {"12abc", 12},
        {"abc", 0},
        {"  9 ", 9},
        {"", 5} /* empty value: the default */,
        {"4294967297", 1} /* wraps like a 32-bit int */,
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same file name is rewritten for each case, so each read sees only that case's text.
        const std::string f = dir.write("n.ini", std::string("[S]\nK=") + c.text + "\n");
        EXPECT_EQ(ini::ReadInt(f, "S", "K", 5), c.expected);
    }
    // A file that does not exist gives the default.
    EXPECT_EQ(ini::ReadInt(dir.file("none.ini"), "S", "K", 5), 5);
}

// Quotes are dropped only when the first and last characters are the same quote mark and they are
// two different characters. A single quote mark alone, mismatched marks or quotes in the middle
// are kept as text.
TEST(IniRead, APairOfMatchingQuotesAroundAValueIsDropped) {
    struct Case {
        const char *stored, *expected;
    } cases[] = {
        {"\"Spielen \"", "Spielen "}, // quotes keep the spaces that trimming would take
        {"' x '", " x "},
        {"\"\"", ""},
        {"\"open", "\"open"}, // no closing quote
        {"\"mixed'", "\"mixed'"},
        {"\"", "\""},
        {"a \"b\"", "a \"b\""}, // quotes inside are text
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::string f = dir.write("q.ini", std::string("[S]\nK=") + c.stored + "\n");
        EXPECT_EQ(ini::ReadString(f, "S", "K", "<none>"), c.expected);
    }
}

// The limit is 2047 value bytes. 2046 'x' plus the two-byte letter would need 2048, so the cut
// falls before the letter rather than inside it. A default value is cut too: 3000 bytes come back
// as 2047.
TEST(IniRead, LongValuesAreCutAt2047BytesOnACharacterBoundary) {
    test::TempDir dir;
    // 2046 ASCII bytes and then a two-byte character: it would end at byte 2048, so it goes.
    std::string value(2046, 'x');
    value += "\xC3\xA9tail";
    const std::string f = dir.write("long.ini", "[S]\nK=" + value + "\n");
    std::string got = ini::ReadString(f, "S", "K", "");
    EXPECT_EQ(got, std::string(2046, 'x'));
    EXPECT_EQ(ini::ReadString(f, "S", "MISSING", std::string(3000, 'd')).size(), 2047u);
}

// The first write changes the first matching key in place, found through a differently cased
// section name, and leaves the later osd_mode line alone. A new key goes at the end of the ENGINE
// section, after its comment line. A new section is added after a blank line at the end of the
// file.
TEST(IniWrite, KeepsEveryOtherLineCommentAndOrder) {
    test::TempDir dir;
    const std::string f = dir.write("a.ini", kSample);
    ASSERT_TRUE(ini::WriteString(f, "interface", "OSD_MODE", "1"));
    ASSERT_TRUE(ini::WriteString(f, "ENGINE", "DEV_AUDIO", "3"));
    ASSERT_TRUE(ini::WriteString(f, "NEW", "K", "v"));
    EXPECT_EQ(test::Slurp(f), "; settings\n"
                              "[Interface]\n"
                              "  Time_Mode =  1  \n"
                              "OSD_MODE=1\n"
                              "osd_mode=0\n"
                              "\n"
                              "[ENGINE]\n"
                              "VOLUME=80\n"
                              "# a comment=not a key\n"
                              "DEV_AUDIO=3\n"
                              "[interface]\n"
                              "LATE=1\n"
                              "\n"
                              "[NEW]\n"
                              "K=v\n");
}

// Newlines inside a value become spaces, so "[OTHER]" stays part of K's value and SectionNames
// still reports only S. In an existing CR LF file, the added line ends in CR LF too.
TEST(IniWrite, CreatesTheFileKeepsCrLfAndNeverLetsAValueStartALine) {
    test::TempDir dir;
    const std::string fresh = dir.file("fresh.ini");
    ASSERT_TRUE(ini::WriteString(fresh, "S", "K", "evil\n[OTHER]\nX=1"));
    EXPECT_EQ(test::Slurp(fresh), "[S]\nK=evil [OTHER] X=1\n");
    EXPECT_TRUE(ini::SectionNames(fresh) == std::vector<std::string>{"S"});

    const std::string dos = dir.write("dos.ini", "[S]\r\nA=1\r\n");
    ASSERT_TRUE(ini::WriteString(dos, "S", "B", "2"));
    EXPECT_EQ(test::Slurp(dos), "[S]\r\nA=1\r\nB=2\r\n");
}

// EraseSection removes every section whose name matches regardless of case, here both [A] and [a]
// with their keys. ReplaceSection swaps B's body for the given pairs in their order. After C's
// only key is deleted, ReadSection of C returns nothing.
TEST(IniWrite, EraseAndReplaceSection) {
    test::TempDir dir;
    const std::string f = dir.write("a.ini", "[A]\nx=1\n[B]\ny=2\n[a]\nz=3\n[C]\nw=4\n");
    ASSERT_TRUE(ini::EraseSection(f, "a"));
    EXPECT_EQ(test::Slurp(f), "[B]\ny=2\n[C]\nw=4\n");
    ASSERT_TRUE(ini::ReplaceSection(f, "B", {{"0", "first"}, {"1", "second"}}));
    EXPECT_EQ(test::Slurp(f), "[B]\n0=first\n1=second\n[C]\nw=4\n");
    auto lines = ini::ReadSection(f, "b");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].first, "1");
    EXPECT_EQ(lines[1].second, "second");
    ASSERT_TRUE(ini::DeleteKey(f, "C", "W"));
    EXPECT_TRUE(ini::ReadSection(f, "C").empty());
}

// Two reads of one path must not reuse earlier content. The first child overwrites the file in
// place with text of the same length within the same second, so the file's size stays the same.
// The second child replaces the file through WriteString.
TEST(IniRead, SeesAnotherProcessWriteBetweenTwoReads) {
    test::TempDir dir;
    const std::string f = dir.write("shared.ini", "[S]\nK=1\n");
    EXPECT_EQ(ini::ReadInt(f, "S", "K", 0), 1);
    // Another process edits the file in place, same size, within the same second.
    pid_t pid = ::fork();
    // The child ends with _exit so it runs none of the exit handlers or stdio flushes it inherited
    // from the test process.
    if (pid == 0) {
        // "r+" opens without truncating, so the new bytes overwrite the old ones from the start.
        FILE* fp = std::fopen(f.c_str(), "r+");
        std::fputs("[S]\nK=2\n", fp);
        std::fclose(fp);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(ini::ReadInt(f, "S", "K", 0), 2);
    // And one that replaces it by rename, as our own writer does.
    pid = ::fork();
    if (pid == 0) {
        ini::WriteString(f, "S", "K", "3");
        ::_exit(0);
    }
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(ini::ReadInt(f, "S", "K", 0), 3);
}

// With the crash hook set, WriteString stops before its rename and returns false. Both the raw
// text and a fresh read must still show the original.
TEST(IniWrite, AnInterruptedWriteLeavesTheOldFileIntact) {
    test::TempDir dir;
    const std::string original = "; keep me\n[S]\nK=1\n";
    const std::string f = dir.write("a.ini", original);
    // The hook is reset right after the write, so later tests in this process write normally.
    SetAtomicWriteCrashBeforeRename(true);
    EXPECT_FALSE(ini::WriteString(f, "S", "K", "2"));
    SetAtomicWriteCrashBeforeRename(false);
    EXPECT_EQ(test::Slurp(f), original);
    EXPECT_EQ(ini::ReadInt(f, "S", "K", 0), 1);
}

// The writer may create files in the folder but cannot read the target. It must fail instead of
// writing a file holding only C and dropping A and B.
TEST(IniWrite, AFileThatCannotBeReadIsNotReplaced) {
    test::TempDir dir;
    const std::string original = "[S]\nA=1\nB=2\n";
    const std::string f = dir.write("locked.ini", original);
    // The writer runs as a user who may write the folder but not read the file (root reads
    // everything, so a root test run drops to "nobody" in the child).
    pid_t pid = ::fork();
    if (pid == 0) {
        // Exit code 2 means the setup failed and the test is skipped, 1 means the write claimed
        // success, and 0 means it failed as wanted. As root, the child hands the folder and file
        // to 65534 and drops to it. setgid comes before setuid because a process that has given up
        // root can no longer change its group.
        if (::geteuid() == 0 &&
            (::chown(dir.path().c_str(), 65534, 65534) != 0 || ::chown(f.c_str(), 65534, 65534) != 0 ||
             ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        struct stat st;
        // Mode 0200 leaves the owner only write permission, so the file cannot be read.
        if (::chmod(f.c_str(), 0200) != 0 || ::stat(f.c_str(), &st) != 0) ::_exit(2);
        const bool wrote = ini::WriteString(f, "S", "C", "3");
        ::_exit(wrote ? 1 : 0);
    }
    // Read permission is restored after the child ends so that Slurp can read the file.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::chmod(f.c_str(), 0600);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot set up an unreadable file here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported success";
    EXPECT_EQ(test::Slurp(f), original);
}

// Because the writer puts a new file in the old one's place, the new file must carry the old mode;
// the mode bits are checked to still be 0600.
TEST(IniWrite, KeepsThePermissionBitsOfTheFile) {
    test::TempDir dir;
    const std::string f = dir.write("p.ini", "[S]\nK=1\n");
    ::chmod(f.c_str(), 0600);
    ASSERT_TRUE(ini::WriteString(f, "S", "K", "2"));
    struct stat st;
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Missing parent folders are not created, so the write fails and reads of the absent file give the
// default.
TEST(IniWrite, FailsWithoutAFolderAndReadsGiveDefaults) {
    test::TempDir dir;
    const std::string f = dir.file("missing/folder/a.ini");
    EXPECT_FALSE(ini::WriteString(f, "S", "K", "1"));
    EXPECT_EQ(ini::ReadString(f, "S", "K", "dflt"), "dflt");
}

// Files written on old Macs end their lines with CR alone.
TEST(IniRead, EveryLineEndIsALineEnd) {
    // A lone CR, LF, CR LF and a mix within one file each end a line, so all four files give the
    // same two keys.
    test::TempDir dir;
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"CR", "[playlist]\rFile1=a.mp3\rNumberOfEntries=1\r"},
        {"LF", "[playlist]\nFile1=a.mp3\nNumberOfEntries=1\n"},
        {"CR LF", "[playlist]\r\nFile1=a.mp3\r\nNumberOfEntries=1\r\n"},
        {"mixed", "[playlist]\r\nFile1=a.mp3\rNumberOfEntries=1\n"},
    };
    for (const Case& c : cases) {
        const std::string f = dir.write(std::string("e-") + c.what + ".pls", c.text);
        EXPECT_EQ(ini::ReadString(f, "playlist", "File1", ""), "a.mp3") << c.what;
        EXPECT_EQ(ini::ReadInt(f, "playlist", "NumberOfEntries", 0), 1) << c.what;
        EXPECT_EQ(ini::ReadSection(f, "playlist").size(), 2u) << c.what;
    }
    // A write keeps the file's own line end.
    const std::string cr = dir.write("cr.ini", "[S]\rA=1\r");
    // The added line ends in CR, like the lines already in the file.
    ASSERT_TRUE(ini::WriteString(cr, "S", "B", "2"));
    EXPECT_EQ(test::Slurp(cr), "[S]\rA=1\rB=2\r");
}

// A UTF-8 byte order mark before the first header must not hide [S]. A line without '=' is
// skipped, an unclosed header does not start a new section, and an empty key is not K. A write
// keeps the three mark bytes at the start.
TEST(IniRead, ByteOrderMarkAndBrokenLinesAreHarmless) {
    test::TempDir dir;
    const std::string f = dir.write("bom.ini", "\xEF\xBB\xBF[S]\nno equals sign\n[broken\n=empty key\nK=v\n");
    EXPECT_EQ(ini::ReadString(f, "S", "K", ""), "v");
    ASSERT_TRUE(ini::WriteString(f, "S", "K", "w"));
    EXPECT_EQ(test::Slurp(f).substr(0, 3), "\xEF\xBB\xBF");
}

} // namespace
} // namespace qv

namespace qv {
namespace {

// Writing through a symbolic link must leave the link in place, as lstat shows, and put the new
// text into the file the link points to.
TEST(AtomicWrite, ALinkStaysALinkAndItsTargetIsReplaced) {
    test::TempDir dir;
    const std::string real = dir.write("dotfiles/Quorvista.ini", "[S]\nK=1\n");
    const std::string link = dir.file("Quorvista.ini");
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    ASSERT_TRUE(ini::WriteString(link, "S", "K", "2"));
    struct stat st;
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(test::Slurp(real), "[S]\nK=2\n");
}

// Two processes change one settings file, one through a symbolic link in another folder and one
// through the file itself: every key of both is kept.
TEST(IniWrite, WritersThroughALinkAndThroughItsTargetKeepEachOthersKeys) {
    // Each child adds 60 keys through its own path. Every write reads, changes and replaces the
    // whole file, so ending with 120 keys shows no write was lost. That requires writers reaching
    // the file by different paths not to interleave their read and replace steps.
    test::TempDir dir;
    const std::string real = dir.write("dotfiles/Quorvista.ini", "[S]\n");
    const std::string link = dir.file("config/Quorvista.ini");
    // The config folder must exist before symlink can create the link inside it.
    CreateDirs(dir.file("config"));
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    constexpr int kKeys = 60;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        if (writers[w] == 0) {
            const std::string& file = w == 0 ? link : real;
            for (int k = 0; k < kKeys; ++k)
                if (!ini::WriteString(file, "S", "W" + std::to_string(w) + "_" + std::to_string(k), "1"))
                    ::_exit(1);
            ::_exit(0);
        }
    }
    for (pid_t pid : writers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Two writers of 60 keys each give 120 lines.
    EXPECT_EQ(ini::ReadSection(real, "S").size(), 2u * kKeys);
}

// WriteFileAtomic must refuse a file whose mode denies writing, even though the folder is writable
// and a rename could replace it. The error names the reason and the content stays as it was. Root
// ignores the mode, hence the skip.
TEST(AtomicWrite, AFileWeMayNotWriteIsLeftAlone) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
    test::TempDir dir;
    const std::string f = dir.write("ro.m3u", "#EXTM3U\n");
    ::chmod(f.c_str(), 0444);
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(f, "replaced", &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
    EXPECT_EQ(test::Slurp(f), "#EXTM3U\n");
}

} // namespace
} // namespace qv
