// The --avi-tags and --set-avi-tag options of the command-line tools.
#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AVITagTestSupport.h"
#include "mediainfo/AVITag.h"
#include "tools/AviTagCommand.h"

namespace qv::test {
namespace {

// Runs the command in this process with string streams in place of the real outputs, so a test can
// inspect what was printed; a null out or err pointer simply discards that stream, and the return
// value is the command's exit code.
int RunCmd(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr) {
    std::ostringstream o, e;
    int rc = RunAviTagCommand(args, o, e);
    if (out) *out = o.str();
    if (err) *err = e.str();
    return rc;
}

// Each case is either missing a part, has one too many, names an unknown option or has a malformed
// id=value pair; every one must end with exit code 2 and a usage text on the error stream.
TEST(AVITagCommand, WrongArgumentsGiveUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--avi-tags"},
        {"--avi-tags", "a.avi", "b.avi"},
        {"--set-avi-tag", "a.avi"},
        {"--set-avi-tag", "XXXX=1", "a.avi"},
        {"--set-avi-tag", "inam=lower case", "a.avi"},
        {"--set-avi-tag", "no-equals-sign", "a.avi"},
        {"--other", "a.avi"},
    };
    for (const auto& args : cases) {
        std::string err;
        // The last argument labels a failing case in the test output; the empty case is labelled
        // with an empty string.
        EXPECT_EQ(RunCmd(args, nullptr, &err), 2) << (args.empty() ? "" : args.back());
        EXPECT_NE(err.find("usage"), std::string::npos);
    }
}

TEST(AVITagCommand, SetsRemovesAndPrintsItemsInTableOrder) {
    const std::string dir = TempDir();
    const std::string path = dir + "/t.avi";
    WriteFile(path, MakeAvi({.beforeMovi = {Chunk("JUNK", Filled(200, 0))}}));
    // One --set-avi-tag may be followed by several pairs; the value is split at the first '='
    // only, so IART gets "A=B". In the argument, backslash-n stands for a newline and a doubled
    // backslash for one backslash.
    ASSERT_EQ(RunCmd({"--set-avi-tag", "ISFT=tool", "IART=A=B", "--set-avi-tag", "ICMT=two\\nlines \\\\ end",
                      "INAM=Title", path}),
              0);
    std::string out;
    ASSERT_EQ(RunCmd({"--avi-tags", path}, &out), 0);
    // Items are listed in the order of the tag table, not the order they were given, and the
    // newline and backslash are escaped again on output.
    EXPECT_EQ(out, "INAM=Title\nIART=A=B\nICMT=two\\nlines \\\\ end\nISFT=tool\n");
    TINFO_tags tags;
    ASSERT_EQ(ReadAviInfoTags(path, tags), itOk);
    // Read straight from the file, the comment holds a real newline and a single backslash, so the
    // escapes were decoded before storing.
    EXPECT_EQ(tags.items[15], "two\nlines \\ end");

    // An empty value removes the item, so only INAM and ISFT are left to print.
    ASSERT_EQ(RunCmd({"--set-avi-tag", "IART=", "ICMT=", path}), 0);
    ASSERT_EQ(RunCmd({"--avi-tags", path}, &out), 0);
    EXPECT_EQ(out, "INAM=Title\nISFT=tool\n");
}

// A file that is not RIFF and a file that is missing both give exit code 1, with the result's own
// text on the error stream.
TEST(AVITagCommand, FailuresPrintTheResultTextAndExitNonZero) {
    const std::string dir = TempDir();
    WriteFile(dir + "/not.avi", Bytes(40, 'x'));
    std::string err;
    EXPECT_EQ(RunCmd({"--set-avi-tag", "INAM=x", dir + "/not.avi"}, nullptr, &err), 1);
    EXPECT_NE(err.find("File does not match RIFF format"), std::string::npos);
    EXPECT_EQ(RunCmd({"--avi-tags", dir + "/missing.avi"}, nullptr, &err), 1);
    EXPECT_NE(err.find("Error while opening file occurs"), std::string::npos);
}

// Runs the command in child processes started at the same moment (each bounded by an alarm);
// returns their exit statuses (-1: the child did not end by itself).
std::vector<int> RunTogether(const std::vector<std::vector<std::string>>& commands) {
    // Every child blocks reading this pipe. Once the parent closes the write end, each read sees
    // end-of-file at the same moment, and all children start together.
    int gate[2];
    if (::pipe(gate) != 0) return {};
    std::vector<pid_t> pids;
    for (const auto& args : commands) {
        pid_t pid = ::fork();
        // The child must close its own copy of the write end; otherwise its read would never see
        // end-of-file. The alarm kills a child that hangs for 20 seconds, which waitpid then
        // reports as -1.
        if (pid == 0) {
            ::alarm(20);
            ::close(gate[1]);
            char c;
            (void)::read(gate[0], &c, 1); // released when the parent closes its end
            ::_exit(RunCmd(args));
        }
        pids.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    std::vector<int> statuses;
    for (pid_t pid : pids) {
        int st = 0;
        ::waitpid(pid, &st, 0);
        // A child ended by a signal, such as the alarm, counts as -1, so a hang fails the
        // comparison instead of stalling the test.
        statuses.push_back(WIFEXITED(st) ? WEXITSTATUS(st) : -1);
    }
    return statuses;
}

// Two writers start together on different items of the same file. Both values must be there
// afterwards, so neither write may overwrite the other's result.
TEST(AVITagCommand, RunsAtTheSameMomentKeepEveryChange) {
    const std::string dir = TempDir();
    const std::string path = dir + "/both.avi";
    WriteFile(path, MakeAvi({.beforeMovi = {Chunk("JUNK", Filled(400, 0))}}));
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        // Values change every round, so a value left over from an earlier round cannot pass the
        // check.
        const std::string a = "a" + std::to_string(round), b = "b" + std::to_string(round);
        EXPECT_EQ(RunTogether({{"--set-avi-tag", "INAM=" + a, path}, {"--set-avi-tag", "IART=" + b, path}}),
                  (std::vector<int>{0, 0}));
        TINFO_tags tags;
        ASSERT_EQ(ReadAviInfoTags(path, tags), itOk);
        EXPECT_EQ(tags.items[0], a);
        EXPECT_EQ(tags.items[2], b);
    }
}

// Opening a FIFO with no peer would block. Both the reader and the writer must refuse it with exit
// code 1, and a hang shows up as -1 through the alarm.
TEST(AVITagCommand, AFifoIsRefusedAtOnce) {
    const std::string dir = TempDir();
    const std::string fifo = dir + "/pipe.avi";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(RunTogether({{"--avi-tags", fifo}, {"--set-avi-tag", "INAM=x", fifo}}), (std::vector<int>{1, 1}));
}

} // namespace
} // namespace qv::test
