#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/Spawn.h"

namespace qv {
namespace {

using test::TempDir;

// Runs the probe program detached and returns its report.
std::string SpawnProbe(const TempDir& tmp, const std::vector<std::string>& extra, const std::string& workDir) {
    std::string report = tmp.file("report.txt");
    std::vector<std::string> args{"spawn_probe", report};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string error;
    pid_t pid = SpawnDetached(QV_SPAWN_PROBE, args, {workDir, false}, &error);
    EXPECT_GT(pid, 0) << error;
    int st = 0;
    EXPECT_EQ(::waitpid(pid, &st, 0), pid);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    return test::Slurp(report);
}

// A signal set of the report ("SigIgn:\t<hex>"), bit n-1 for signal n.
unsigned long long SignalSet(const std::string& report, const std::string& key) {
    std::size_t at = report.find(key);
    return at == std::string::npos ? ~0ull : std::stoull(report.substr(at + key.size()), nullptr, 16);
}

TEST(Spawn, TheProgramStartsDetachedWithCleanSignalsNoInheritedDescriptorsAndArgumentsAsGiven) {
    TempDir tmp;
    std::string work = tmp.dir("work dir");
    // What a host may leave behind: a blocked and an ignored signal, a descriptor that is not
    // close-on-exec.
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &block, &old);
    struct sigaction ign {}, oldIgn {};
    ign.sa_handler = SIG_IGN;
    ::sigaction(SIGUSR2, &ign, &oldIgn);
    int leaked = ::open("/dev/null", O_RDONLY);

    std::string report =
        SpawnProbe(tmp, {"restore", "3", "61500", "; rm -rf ~", "$(id)", "a b", ""}, work);

    ::close(leaked);
    ::sigaction(SIGUSR2, &oldIgn, nullptr);
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);

    EXPECT_NE(report.find("args=restore|3|61500|; rm -rf ~|$(id)|a b|\n"), std::string::npos) << report;
    EXPECT_NE(report.find("cwd=" + work + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find("sessionLeader=1\n"), std::string::npos) << report;
    EXPECT_EQ(SignalSet(report, "SigBlk:"), 0u) << report;
    // The C library's own two signals (32 and 33) are ignored by its spawn in every child.
    EXPECT_EQ(SignalSet(report, "SigIgn:") & ~((1ull << 31) | (1ull << 32)), 0u) << report;
    EXPECT_NE(report.find("fds=\n"), std::string::npos) << report;
    EXPECT_NE(report.find("stdin=/dev/null\nstdout=/dev/null\n"), std::string::npos) << report;
}

TEST(Spawn, OnlyAnExecutableNamedByAnAbsolutePathIsStarted) {
    TempDir tmp;
    std::string plain = tmp.write("plain", "#!/bin/sh\n");
    std::string script = tmp.write("script", "#!/bin/sh\n");
    ::chmod(script.c_str(), 0700);
    struct Case {
        std::string program;
        const char* message;
    } cases[] = {
        {"spawn_probe", "not an absolute path"},
        {"./QVcontrol", "not an absolute path"},
        {tmp.file("missing"), "cannot be found"},
        {plain, "not an executable file"},
        {tmp.path(), "not an executable file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(SpawnDetached(c.program, {}, {}, &error), -1) << c.program;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    pid_t pid = SpawnDetached(script, {}, {tmp.file("no such folder"), false}, &error);
    // A working folder that is gone fails in the child: the start is refused, not run elsewhere.
    EXPECT_EQ(pid, -1) << error;
}

} // namespace
} // namespace qv
