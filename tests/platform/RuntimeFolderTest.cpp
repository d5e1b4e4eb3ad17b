#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "ChannelFixture.h"
#include "platform/StartLock.h"

namespace qv {
namespace {

class RuntimeFolderAndLocks : public test::ChannelFixture {};

TEST_F(RuntimeFolderAndLocks, TheFolderIsMadePrivateAndAnythingElseIsRefused) {
    struct stat st {};
    ASSERT_EQ(::lstat(folder_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(folder_, tmp_.file("run/quorvista/"));

    struct Case {
        const char* what;
        std::function<void(const std::string& runtime)> make;
        const char* message;
    } cases[] = {
        {"open to the group", [](const std::string& r) { ::mkdir((r + "/quorvista").c_str(), 0750); ::chmod((r + "/quorvista").c_str(), 0750); },
         "other users can reach it"},
        {"a link to a private folder",
         [](const std::string& r) {
             ::mkdir((r + "/real").c_str(), 0700);
             ::symlink((r + "/real").c_str(), (r + "/quorvista").c_str());
         },
         "not a folder"},
        {"a file", [](const std::string& r) { ::close(::open((r + "/quorvista").c_str(), O_CREAT | O_WRONLY, 0600)); },
         "not a folder"},
    };
    for (const Case& c : cases) {
        std::string runtime = tmp_.dir(c.what);
        c.make(runtime);
        Set("XDG_RUNTIME_DIR", runtime);
        std::string error;
        EXPECT_EQ(RuntimeFolder(&error), "") << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Nothing that lives in the folder is made there either.
        EXPECT_FALSE(TCommandServer::Create(wkFullPlayer));
        EXPECT_FALSE(AcquireStartLock(0).Held());
    }
    if (::geteuid() != 0) GTEST_SKIP() << "a folder of another user needs root";
    std::string runtime = tmp_.dir("foreign");
    ::mkdir((runtime + "/quorvista").c_str(), 0700);
    ASSERT_EQ(::chown((runtime + "/quorvista").c_str(), 65534, 65534), 0);
    Set("XDG_RUNTIME_DIR", runtime);
    std::string error;
    EXPECT_EQ(RuntimeFolder(&error), "");
    EXPECT_NE(error.find("belongs to another user"), std::string::npos) << error;
}

TEST_F(RuntimeFolderAndLocks, OneStarterAtATime) {
    std::string error;
    TFileLock first = AcquireStartLock(0, &error);
    ASSERT_TRUE(first.Held()) << error;
    // flock locks belong to open files, so a second opening in this process stands for another
    // process here.
    auto t0 = std::chrono::steady_clock::now();
    TFileLock second = AcquireStartLock(150, &error);
    EXPECT_FALSE(second.Held());
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(140));
    EXPECT_NE(error.find("still held"), std::string::npos) << error;

    // The holder hands the descriptor on (as the launcher does to the library); closing it frees
    // the lock for the next starter, who was waiting.
    int fd = first.Take();
    std::thread release([fd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::close(fd);
    });
    TFileLock third = AcquireStartLock(5000, &error);
    release.join();
    EXPECT_TRUE(third.Held()) << error;
    EXPECT_NE(::fcntl(third.Fd(), F_GETFD) & FD_CLOEXEC, 0); // a started program does not keep it
}

TEST_F(RuntimeFolderAndLocks, TheSettingsLockTellsWhetherADialogIsOpen) {
    EXPECT_FALSE(SettingsDialogOpen());
    {
        TFileLock dialog = HoldSettingsLock();
        ASSERT_TRUE(dialog.Held());
        EXPECT_TRUE(SettingsDialogOpen());
        // A second dialog elsewhere opens without the lock and takes it over later.
        EXPECT_FALSE(HoldSettingsLock().Held());
    }
    EXPECT_FALSE(SettingsDialogOpen());
}

TEST_F(RuntimeFolderAndLocks, ALockFileThatIsALinkIsNotFollowed) {
    std::string target = tmp_.write("elsewhere", "keep");
    ASSERT_EQ(::symlink(target.c_str(), StartLockPath(folder_).c_str()), 0);
    std::string error;
    EXPECT_FALSE(AcquireStartLock(0, &error).Held());
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
    EXPECT_EQ(test::Slurp(target), "keep");
}

} // namespace
} // namespace qv
