// Quorvista.wlx in the real Double Commander (its Qt build), under an X server and a window
// manager of the test's own, with a private configuration in which quorvista-doublecmd registered
// the built plug-in: F3 and the full player, Ctrl+Q and the quick view, and the hand-off to
// QVcontrol when Double Commander exits during playback.
#include <gtest/gtest.h>

#include <atomic>
#include <dirent.h>
#include <sys/wait.h>
#include <fstream>
#include <regex>
#include <thread>

#include "DoubleCommanderWorld.h"
#include "engine/EngineFixtures.h"
#include "platform/CommandChannel.h"
#include "platform/IniFile.h"

namespace qv {
namespace {

using namespace qv::test;

// Watches the screen for a window whose title names a media file: Double Commander's viewer
// (its title is the file's full path) must never show.
class TViewerWatch {
public:
    TViewerWatch(const TDoubleCommanderWorld* world, std::function<std::vector<std::string>()> look)
        : look_(std::move(look)), thread_([this] {
              while (!stop_) {
                  if (!look_().empty()) ++seen_;
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              }
          }) {
        (void)world;
    }
    ~TViewerWatch() { Stop(); }
    int Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return seen_;
    }

private:
    std::function<std::vector<std::string>()> look_;
    std::atomic<bool> stop_{false};
    std::atomic<int> seen_{0};
    std::thread thread_;
};

std::int64_t PositionOf(const std::string& line, const std::string& prefix) {
    return line.rfind(prefix, 0) == 0 ? std::stoll(line.substr(prefix.size())) : -1;
}

class DoubleCommander : public TDoubleCommanderWorld {
protected:
    void SetUp() override {
        TDoubleCommanderWorld::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The file list: .., then these in this order.
        const std::pair<const char*, std::string> files[] = {
            {"01-tone.mp3", Mp3File()},
            {"02-tone.ogg", OggFile()},
            {"03-video.avi", VideoFile()},
            {"04-video.mp4", ModernFile("mp4")},
            {"05-long.mp3", MakeWithFfmpeg("long30.mp3", "-f lavfi -i sine=frequency=440:duration=30 -c:a libmp3lame OUT")},
        };
        for (const auto& [name, source] : files)
            std::filesystem::copy_file(source, media_ + "/" + name);
    }
    std::string Media(const std::string& name) const { return media_ + "/" + name; }
    // The visible windows titled with a media file's path: Double Commander's viewer.
    std::vector<std::string> Viewers() const { return Windows("^" + media_ + "/"); }
    std::vector<std::string> PlayerWindows() const { return Windows("^Lister \\(Quorvista\\)-\\["); }
    bool WaitPlayerTitle(const std::string& name, int timeoutMs = 20000) const {
        return WaitTrue(
            [&] {
                const std::vector<std::string> w = PlayerWindows();
                return w.size() == 1 && Title(w.front()) == "Lister (Quorvista)-[" + name + "]";
            },
            timeoutMs);
    }
    // The trace shows the file playing past minMs after line `after`.
    int WaitPosition(const std::string& prefix, std::int64_t minMs, int after, int timeoutMs = 10000) const {
        return WaitTrace([&](const std::string& l) { return PositionOf(l, prefix) >= minMs; }, timeoutMs, after);
    }
};

TEST_F(DoubleCommander, F3PlaysInOnePlayerWindowAndTheViewerIsNeverSeen) {
    StartDoubleCommander();
    TViewerWatch watch(this, [this] { return Viewers(); });

    SelectFile(0);
    Keys("F3");
    ASSERT_TRUE(WaitPlayerTitle("01-tone.mp3")) << Slurp(log_);
    EXPECT_EQ(record_->Mode(), pmInLister);
    const std::uint32_t player = record_->PlayerWnd();
    EXPECT_NE(player, 0u);
    EXPECT_NE(record_->ListerWnd(), 0u);
    EXPECT_GE(WaitPosition("position ", 300, 0), 0);

    // A second F3 goes to the same player.
    SelectFile(1);
    Keys("F3");
    ASSERT_TRUE(WaitPlayerTitle("02-tone.ogg")) << Slurp(log_);
    EXPECT_EQ(record_->PlayerWnd(), player);

    // Closing the player closes the viewer it hid.
    int mark = TraceCount();
    Activate(PlayerWindows().front());
    X("xdotool key Escape");
    EXPECT_TRUE(WaitTrue([&] { return PlayerWindows().empty(); }, 10000));
    EXPECT_GE(WaitTraceStart("close viewer stand-in", 10000, mark), 0);
    EXPECT_EQ(record_->PlayerWnd(), 0u);
    EXPECT_EQ(record_->ListerWnd(), 0u);
    EXPECT_EQ(watch.Stop(), 0) << "Double Commander's viewer was on the screen";

    // "Hex" in the player's view menu: the player closes and the viewer comes back in hex.
    SelectFile(0);
    Keys("F3");
    ASSERT_TRUE(WaitPlayerTitle("01-tone.mp3"));
    mark = TraceCount();
    EXPECT_EQ(SendPlayerCommand(record_->PlayerWnd(), 20, 3), 1);
    EXPECT_TRUE(WaitTrue([&] { return PlayerWindows().empty() && !Viewers().empty(); }, 10000));
    EXPECT_GE(WaitTraceStart("viewer key 3", 5000, mark), 0);
    // Double Commander leaves the plug-in's view for its hex view.
    EXPECT_GE(WaitTraceStart("close viewer stand-in", 5000, mark), 0);
    EXPECT_EQ(XErrors(), 0);
    EXPECT_EQ(::kill(dc_, 0), 0) << "Double Commander ended";
}

TEST_F(DoubleCommander, TheQuickViewPlaysInThePanelAndFollowsTheCursor) {
    StartDoubleCommander();
    const std::vector<std::string> topLevels = TopLevels();

    SelectFile(2);
    Keys("ctrl+q");
    int at = WaitTraceStart("quick opened " + Media("03-video.avi"), 15000);
    ASSERT_GE(at, 0) << Slurp(log_);
    EXPECT_GE(WaitPosition("quick position ", 300, at), 0);
    EXPECT_EQ(record_->Mode(), pmQuickView);
    const TProbe probe = ProbeWindow(record_->PlayerWnd(), 2000);
    EXPECT_EQ(probe.kind, wkQuickView);
    EXPECT_EQ(TopLevels(), topLevels); // inside Double Commander's window, no window of its own

    // The next file: the quick view swaps, and an MP4 plays too.
    int mark = TraceCount();
    Keys("Down");
    at = WaitTraceStart("quick opened " + Media("04-video.mp4"), 15000, mark);
    ASSERT_GE(at, 0) << Slurp(log_);
    EXPECT_GE(WaitTraceStart("quick stopped", 1000, mark), 0);
    EXPECT_GE(WaitPosition("quick position ", 300, at), 0);

    // Keys the quick view does not use work as in Double Commander: with the focus in the quick
    // view, Up moves the file list's cursor back, and the quick view follows.
    const std::string geometry = "\n" + X("xdotool getwindowgeometry --shell " + main_);
    const auto field = [&](const std::string& key) {
        const std::size_t at = geometry.find("\n" + key + "=");
        return at == std::string::npos ? 0 : std::atoi(geometry.c_str() + at + key.size() + 2);
    };
    mark = TraceCount();
    // The quick view fills the right-hand panel: a click there gives it the focus.
    X("xdotool mousemove " + std::to_string(field("X") + field("WIDTH") * 3 / 4) + " " +
      std::to_string(field("Y") + field("HEIGHT") / 2) + " click 1");
    EXPECT_GE(WaitTraceStart("quick focus", 5000, mark), 0) << geometry;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    X("xdotool key Up");
    EXPECT_GE(WaitTraceStart("quick opened " + Media("03-video.avi"), 15000, mark), 0) << Slurp(log_);

    // Leaving the quick view while it plays.
    mark = TraceCount();
    Keys("ctrl+q");
    EXPECT_GE(WaitTraceStart("quick stopped", 10000, mark), 0);
    EXPECT_TRUE(WaitTrue([&] { return record_->PlayerWnd() == 0; }, 5000));
    EXPECT_EQ(TopLevels(), topLevels);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(XErrors(), 0);
    EXPECT_EQ(::kill(dc_, 0), 0) << "Double Commander ended";
}

// The window manager closes Double Commander while the quick view plays: its windows go (the
// video's with them) before it closes the quick view, and no frame is drawn into a window that
// is gone.
TEST_F(DoubleCommander, ClosingDoubleCommanderWhileTheQuickViewPlaysLeavesNoXError) {
    StartDoubleCommander();
    SelectFile(2);
    Keys("ctrl+q");
    const int at = WaitTraceStart("quick opened " + Media("03-video.avi"), 15000);
    ASSERT_GE(at, 0) << Slurp(log_);
    ASSERT_GE(WaitPosition("quick position ", 500, at), 0);
    X("wmctrl -i -c " + main_);
    EXPECT_TRUE(WaitTrue([&] { return ::kill(dc_, 0) != 0 || ::waitpid(dc_, nullptr, WNOHANG) == dc_; }, 20000));
    dc_ = 0;
    EXPECT_GE(WaitTraceStart("quick stopped", 1000, at), 0);
    EXPECT_EQ(XErrors(), 0) << Slurp(log_);
    EXPECT_EQ(record_->PlayerWnd(), 0u);
}

// The running QVcontrol restore of this test's world.
pid_t FindRestoredLauncher(const std::string& instance) {
    DIR* proc = ::opendir("/proc");
    pid_t found = 0;
    while (dirent* d = proc ? ::readdir(proc) : nullptr) {
        const std::string pid = d->d_name;
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string cmd = Slurp("/proc/" + pid + "/cmdline");
        const std::string env = Slurp("/proc/" + pid + "/environ");
        if (cmd.find("QVcontrol") != std::string::npos && cmd.find(std::string("restore") + '\0') != std::string::npos &&
            env.find("QV_INSTANCE=" + instance + '\0') != std::string::npos)
            found = std::stoi(pid);
    }
    if (proc) ::closedir(proc);
    return found;
}

TEST_F(DoubleCommander, QuittingDuringPlaybackLeavesQVcontrolPlayingTheSameItemOn) {
    ASSERT_TRUE(ini::WriteString(settings_, "EVENT_APP", "NOEXIT", "1"));
    StartDoubleCommander();
    SelectFile(4);
    Keys("F3");
    ASSERT_TRUE(WaitPlayerTitle("05-long.mp3")) << Slurp(log_);
    ASSERT_GE(WaitPosition("position ", 2000, 0), 0);

    EXPECT_EQ(QuitDoubleCommander(SIGTERM), 0);
    const std::vector<std::string> lines = Trace();
    const std::regex restoreLine("host exit: restore (-?[0-9]+) ([0-9]+)");
    std::smatch m;
    int restoreAt = -1;
    std::int64_t lastPosition = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (std::regex_match(lines[static_cast<std::size_t>(i)], m, restoreLine)) {
            restoreAt = i;
            break;
        }
        if (const std::int64_t p = PositionOf(lines[static_cast<std::size_t>(i)], "position "); p >= 0) lastPosition = p;
    }
    ASSERT_GE(restoreAt, 0) << Slurp(log_);
    const std::int64_t restored = std::stoll(m[2].str());
    EXPECT_NEAR(static_cast<double>(restored), static_cast<double>(lastPosition), 400.0);

    // QVcontrol took over: the desktop's player now, on the same file, from that position.
    const pid_t launcher = FindRestoredLauncher(instance_);
    ASSERT_GT(launcher, 0) << "no QVcontrol restore runs";
    others_.push_back(launcher);
    ASSERT_TRUE(WaitTrue(
        [&] {
            const std::uint32_t id = record_->PlayerWnd();
            return id != 0 && ProbeWindow(id, 1000).kind == wkFullPlayer;
        },
        15000));
    const int opened = WaitTraceStart("opened " + Media("05-long.mp3"), 15000, restoreAt);
    ASSERT_GE(opened, 0) << Slurp(log_);
    const int near = WaitTrace(
        [&](const std::string& l) {
            const std::int64_t p = PositionOf(l, "position ");
            return p >= 0 && std::llabs(p - restored) <= 1000;
        },
        10000, opened);
    EXPECT_GE(near, 0) << "no position within a second of " << restored << "\n" << Slurp(log_);
    // ... and it goes on from there.
    EXPECT_GE(WaitPosition("position ", restored + 1000, std::max(near, opened)), 0);
    // Not a child of the test's: gone is all that can be seen.
    EXPECT_EQ(SendPlayerCommand(record_->PlayerWnd(), 10, 0), 1);
    EXPECT_TRUE(WaitTrue([&] { return ::kill(launcher, 0) != 0; }, 15000));
    others_.clear();
}

} // namespace
} // namespace qv
