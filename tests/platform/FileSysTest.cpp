// The atomic writer under a crash: whatever moment a writer dies at, the file is the old one or
// the new one, and no temporary file of ours stays in the folder.
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/FileSys.h"

namespace qv {
namespace {

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> out;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") out.insert(name);
        }
        ::closedir(d);
    }
    return out;
}

// Runs WriteFileAtomic(file, data) in a child that kills itself (SIGKILL, as `kill -9` would) when
// the writer reaches stage.
void WriteAndDieAt(AtomicWriteStage stage, const std::string& file, const std::string& data) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        SetAtomicWriteHook([stage](AtomicWriteStage reached) {
            if (reached == stage) ::kill(::getpid(), SIGKILL);
            return true;
        });
        WriteFileAtomic(file, data);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer did not reach the stage";
}

TEST(AtomicWrite, AWriterKilledMidSaveLeavesNoTemporaryFileBehind) {
    for (AtomicWriteStage stage : {AtomicWriteStage::DataWritten, AtomicWriteStage::Named}) {
        test::TempDir dir;
        const std::string f = dir.write("list.m3u", "old");
        WriteAndDieAt(stage, f, std::string(100000, 'n'));
        EXPECT_EQ(test::Slurp(f), "old");
        // Where the file system offers unnamed files, a writer killed before naming its
        // temporary leaves nothing at all.
        const int probe = ::open(dir.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
        if (probe >= 0 && stage == AtomicWriteStage::DataWritten) {
            EXPECT_EQ(Names(dir.path()), std::set<std::string>{"list.m3u"});
        }
        if (probe >= 0) ::close(probe);
        // The next save (by any process) finds the dead writer's leftovers and removes them.
        ASSERT_TRUE(WriteFileAtomic(f, "later"));
        EXPECT_EQ(Names(dir.path()), std::set<std::string>{"list.m3u"}) << static_cast<int>(stage);
        EXPECT_EQ(test::Slurp(f), "later");
    }
}

TEST(AtomicWrite, ATemporaryOfAWriterStillRunningIsLeftAlone) {
    test::TempDir dir;
    const std::string f = dir.write("Quorvista.ini", "[S]\n");
    // A writer of this very process is alive, whatever its temporary is called.
    const std::string live = "." + std::string("Quorvista.ini") + std::string(kAtomicTempInfix) +
                             std::to_string(::getpid()) + ".abcdef";
    dir.write(live, "half");
    const std::string otherFile = ".other.ini" + std::string(kAtomicTempInfix) + "1.abcdef";
    dir.write(otherFile, "not ours to judge");
    ASSERT_TRUE(WriteFileAtomic(f, "[S]\nK=1\n"));
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"Quorvista.ini", live, otherFile}));
}

TEST(AtomicWrite, AFailedWriteRemovesItsOwnTemporary) {
    test::TempDir dir;
    const std::string f = dir.write("a.crv", "old");
    SetAtomicWriteCrashBeforeRename(true);
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(f, "new", &error));
    SetAtomicWriteCrashBeforeRename(false);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"a.crv"});
    EXPECT_EQ(test::Slurp(f), "old");
}

TEST(Paths, LexicallyNormal) {
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"/a/./b//c.mp3", "/a/b/c.mp3"},
        {"/a/lists/../media/x", "/a/media/x"},
        {"/../x", "/x"},
        {"a/../../b", "../b"},
        {"./", "."},
        {"", "."},
        {"/a/b/", "/a/b/"},
        {"/", "/"},
        {"a/..", "."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LexicallyNormal(c.in), c.out) << c.in;
}

} // namespace
} // namespace qv
