// The media file search (what is taken, the order, sub-folders, cancelling, links) and the file
// size helper of the information readers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "TestSupport.h"
#include "playlist/FileSizeLow.h"
#include "playlist/FindMediaFiles.h"

namespace qv {
namespace {

using Lines = std::vector<std::string>;

// Records the lines shown and cancels at the first question after a chosen line-2 text.
class RecordingProgress : public IProgressDialog {
public:
    void SetLine(int line, const std::string& text) override {
        lines.push_back(std::to_string(line) + " " + text);
        if (line == 2 && !cancelAfter.empty() && text.ends_with(cancelAfter)) armed = true;
    }
    // Every question is counted. Once armed, each answer is true, and the questions asked after
    // arming are counted apart so a test can see how often the search asked again.
    bool HasUserCancelled() override {
        ++questions;
        if (armed) ++questionsAfterCancel;
        return armed;
    }
    Lines lines;
    std::string cancelAfter;
    bool armed = false;
    int questions = 0;
    int questionsAfterCancel = 0;
};

class FindMediaFilesTest : public ::testing::Test {
protected:
    // Wraps SearchMediaFiles and checks its contract on every call: the returned flag is the
    // opposite of the cancelled flag it leaves behind.
    Lines Search(const std::string& folder, bool recursive, IProgressDialog& progress, bool* ok = nullptr) {
        Lines found;
        bool cancelled = false;
        bool result = SearchMediaFiles(found, folder, recursive, cancelled, "Searching", progress);
        if (ok) *ok = result;
        EXPECT_EQ(result, !cancelled);
        return found;
    }
    test::TempDir dir;
};

// Taken are mp3, MP3, divx, cda, dat and Wav. Not taken are txt, omg, au, a name without a dot,
// and a name that is only "mp3". The empty c.avi is left out despite its kind.
TEST_F(FindMediaFilesTest, TakesNonEmptyFilesOfTheSearchedKinds) {
    for (std::string name :
         {"a.mp3", "b.txt", "x.MP3", "y.omg", "z.au", "v.divx", "t.cda", "noext", "mp3", "d.dat", "w.Wav"})
        dir.write("f/" + name);
    dir.write("f/c.avi", "");
    RecordingProgress progress;
    // The result is sorted with letter case ignored: a, d, t, v, w, x. There are twelve files
    // here, so with "." and ".." the folder has fourteen entries.
    EXPECT_EQ(Search(dir.file("f"), false, progress),
              (Lines{dir.file("f/a.mp3"), dir.file("f/d.dat"), dir.file("f/t.cda"), dir.file("f/v.divx"),
                     dir.file("f/w.Wav"), dir.file("f/x.MP3")}));
    EXPECT_EQ(progress.lines.front(), "2 Searching " + dir.file("f"));
    EXPECT_EQ(progress.lines.back(), "3 " + dir.file("f/x.MP3"));
    EXPECT_EQ(progress.questions, 14); // once per folder entry, "." and ".." included
}

TEST_F(FindMediaFilesTest, WalksSubfoldersDepthFirstInNameOrderOnlyWhenRecursive) {
    dir.write("r/b.mp3");
    dir.write("r/A/z.mp3");
    dir.write("r/A/deeper/y.mp3");
    dir.write("r/c/x.mp3");
    dir.write("r/a.mp3");
    RecordingProgress progress;
    // Without recursion the sub-folders "A" and "c" are not entered. The second call passes a
    // trailing slash, and the names still come out with a single "/".
    EXPECT_EQ(Search(dir.file("r"), false, progress), (Lines{dir.file("r/a.mp3"), dir.file("r/b.mp3")}));
    // "A" before "a.mp3": letter case is ignored and the shorter name goes first.
    EXPECT_EQ(Search(dir.file("r/"), true, progress),
              (Lines{dir.file("r/A/deeper/y.mp3"), dir.file("r/A/z.mp3"), dir.file("r/a.mp3"),
                     dir.file("r/b.mp3"), dir.file("r/c/x.mp3")}));
}

// Walk order is a, then b, and inside b "sub" comes before "z.mp3". Entering "r/b/sub" arms the
// cancel, so only "r/a/1.mp3" is found. z.mp3, c and d.mp3 are never reached.
TEST_F(FindMediaFilesTest, ACancelInASubfolderStopsEveryLevel) {
    dir.write("r/a/1.mp3");
    dir.write("r/b/sub/2.mp3");
    dir.write("r/b/z.mp3");
    dir.write("r/c/3.mp3");
    dir.write("r/d.mp3");
    RecordingProgress progress;
    progress.cancelAfter = "/b/sub";
    bool ok = true;
    EXPECT_EQ(Search(dir.file("r"), true, progress, &ok), Lines{dir.file("r/a/1.mp3")});
    EXPECT_FALSE(ok);
    // Once cancelled, the dialog is not asked again while the levels above stop.
    EXPECT_EQ(progress.questionsAfterCancel, 1);

    // A search that starts cancelled takes nothing.
    Lines found;
    // With cancelled already true, the search returns false at once. It neither asks the dialog
    // nor adds names.
    bool cancelled = true;
    RecordingProgress untouched;
    EXPECT_FALSE(SearchMediaFiles(found, dir.file("r"), true, cancelled, "x", untouched));
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(untouched.questions, 0);
}

// A missing folder and a path naming a plain file both give an empty list. That still counts as
// success, not as a cancel.
TEST_F(FindMediaFilesTest, FoldersThatCannotBeListedAddNothing) {
    RecordingProgress progress;
    bool ok = false;
    EXPECT_TRUE(Search(dir.file("missing"), true, progress, &ok).empty());
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Search(dir.write("file.mp3"), true, progress, &ok).empty());
    EXPECT_TRUE(ok);
    // The null dialog shows nothing and never cancels.
    dir.write("n/a.mp3");
    Lines found;
    bool cancelled = false;
    // This call omits the dialog argument, so the default null dialog is used.
    EXPECT_TRUE(SearchMediaFiles(found, dir.file("n"), true, cancelled, "x"));
    EXPECT_EQ(found, Lines{dir.file("n/a.mp3")});
}

// "loop" leads back to "tree" and "self" to "tree/sub", both already walked. link1 and link2 both
// lead to "outside", and only link1, the first in name order, is walked. The link song.mp3 is
// taken as a file, and the dangling broken.mp3 gives nothing.
TEST_F(FindMediaFilesTest, LinksAreFollowedButNoFolderIsWalkedTwice) {
    dir.write("tree/a.mp3");
    dir.write("tree/sub/b.mp3");
    dir.write("outside/o.mp3");
    ASSERT_EQ(::symlink("..", dir.file("tree/sub/loop").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("tree/sub").c_str(), dir.file("tree/sub/self").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("outside").c_str(), dir.file("tree/link1").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("outside").c_str(), dir.file("tree/link2").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("tree/a.mp3").c_str(), dir.file("tree/song.mp3").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("gone.mp3").c_str(), dir.file("tree/broken.mp3").c_str()), 0);
    RecordingProgress progress;
    EXPECT_EQ(Search(dir.file("tree"), true, progress),
              (Lines{dir.file("tree/a.mp3"), dir.file("tree/link1/o.mp3"), dir.file("tree/song.mp3"),
                     dir.file("tree/sub/b.mp3")}));
}

// Only the extension of the last path part counts. "/a.mp3/x" has none, and "x.mp3.part" ends in
// ".part".
TEST(IsSearchedMediaFile, UpperCasedExtensionOfTheName) {
    struct Case {
        const char* name;
        bool taken;
    } cases[] = {{"/a/x.MP3", true}, {"/a/x.mpeg", true}, {"/a/x.cda", true},  {"/a/x.omg", false},
                 {"/a/x.au", false}, {"/a/x", false},     {"/a.mp3/x", false}, {"/a/x.mp3.part", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsSearchedMediaFile(c.name), c.taken) << c.name;
}

// A slash is added between folder and name only when the folder is neither empty nor already ends
// in one.
TEST(JoinPath, TheJoiningRuleOfFolderAndName) {
    EXPECT_EQ(JoinPath("/", "a.mp3"), "/a.mp3");
    EXPECT_EQ(JoinPath("/music", "a.mp3"), "/music/a.mp3");
    EXPECT_EQ(JoinPath("", "a.mp3"), "a.mp3");
}

// A pattern gives the size of its first match. "*.ogg" and "?.OGG" both reach b.ogg (3 bytes)
// before c.OGG. "*.*" reaches "Band [Live].mp3" (5 bytes) before "big.avi" because "a" sorts
// before "i". A folder, no match, or a missing folder each give 0.
TEST(FileSizeLow, SizesByNameOrPattern) {
    test::TempDir dir;
    dir.write("s/Band [Live].mp3", "12345");
    dir.write("s/b.ogg", "123");
    dir.write("s/c.OGG", "1234567");
    dir.dir("s/folder.ogg.d");
    // A sparse file past 4 GiB keeps only the low 32 bits.
    const std::string big = dir.file("s/big.avi");
    int fd = ::open(big.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // The length becomes 2^32 + 9 without writing any data. Cut to its low 32 bits, that reads as
    // 9.
    ASSERT_EQ(::ftruncate(fd, (off_t{1} << 32) + 9), 0);
    ::close(fd);
    struct Case {
        std::string name;
        std::uint32_t size;
    } cases[] = {
        {"s/Band [Live].mp3", 5}, // brackets are part of the name
        {"s/*.ogg", 3},           // the first match in name order, letter case ignored
        {"s/c.*", 7},
        {"s/?.OGG", 3},
        {"s/*.*", 5}, // "Band [Live].mp3" sorts first
        {"s/big.avi", 9},
        {"s/none.mp3", 0},
        {"s/*.wav", 0},
        {"s/folder.ogg.d", 0},
        {"missing/*.ogg", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileSizeLow(dir.file(c.name)), c.size) << c.name;
}

// "*" spans any run including none, and "?" exactly one character. Brackets are plain characters.
// "*.*" matches "noext", so the dot need not be present. "*a*b" fails on "xaybz" because the name
// must end right after "b".
TEST(WildcardMatch, StarAndQuestionMark) {
    struct Case {
        const char *pattern, *name;
        bool match;
    } cases[] = {
        {"*", "anything", true}, {"*.*", "noext", true},   {"*.mp3", "A.MP3", true}, {"a?c", "abc", true},
        {"a?c", "ac", false},    {"*a*b*", "xaybz", true}, {"*a*b", "xaybz", false}, {"[x]", "[x]", true},
        {"[x]", "x", false},     {"", "", true},           {"", "a", false},         {"a*", "a", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

} // namespace
} // namespace qv
