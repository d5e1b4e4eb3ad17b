// The stand-alone player end to end: QVcontrol from the build's player folder, loading the real
// Quorvista.wlx beside it, on an X server and a D-Bus session of the test's own, playing into a
// real-time null audio sink. What the player does is read from its trace (QV_TRACE: the files it
// opens, the positions it reaches, the requests it serves), what it keeps from its settings
// folder and default playlist, and its window from the X server.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <thread>

#include "DbusDaemon.h"
#include "TestSupport.h"
#include "XvfbServer.h"
#include "engine/EngineFixtures.h"
#include "launcher/ProcessRunner.h"
#include "platform/CommandChannel.h"
#include "platform/IniFile.h"
#include "platform/InstanceRecord.h"
#include "playlist/PlaylistFiles.h"

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kLauncher = std::string(QV_PLAYER_DIR) + "/QVcontrol";

// One file of the player's trace, read as it grows.
struct TTrace {
    std::string path;
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        std::istringstream in(test::Slurp(path));
        for (std::string l; std::getline(in, l);)
            if (l.rfind("quorvista: ", 0) == 0) out.push_back(l.substr(11));
        return out;
    }
    // Waits for a line that pred accepts, after the first `after` lines; its index, or -1.
    int WaitLine(const std::function<bool(const std::string&)>& pred, int timeoutMs, int after = 0) const {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        do {
            const std::vector<std::string> lines = Lines();
            for (int i = after; i < static_cast<int>(lines.size()); ++i)
                if (pred(lines[static_cast<std::size_t>(i)])) return i;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (Clock::now() < end);
        return -1;
    }
    int WaitExact(const std::string& line, int timeoutMs, int after = 0) const {
        return WaitLine([&](const std::string& l) { return l == line; }, timeoutMs, after);
    }
    // Waits until, after line `after`, the position passed minMs: the file is playing.
    bool WaitPlaying(int after, int minMs, int timeoutMs) const {
        return WaitLine(
                   [minMs](const std::string& l) {
                       return l.rfind("position ", 0) == 0 && std::stol(l.substr(9)) >= minMs;
                   },
                   timeoutMs, after) >= 0;
    }
};

class StandalonePlayer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        xvfb_ = new test::TXvfbServer;
        display_ = xvfb_->Start("800x600x24");
        bus_ = new test::TDbusDaemon;
        busAddress_ = bus_->Start();
    }
    static void TearDownTestSuite() {
        delete bus_;
        delete xvfb_;
    }

    void SetUp() override {
        if (display_.empty()) GTEST_SKIP() << "Xvfb cannot start";
        if (busAddress_.empty()) GTEST_SKIP() << "dbus-daemon cannot start";
        const std::string config = tmp_.dir("home/.config");
        runtime_ = tmp_.dir("run");
        ::chmod(runtime_.c_str(), 0700);
        // Settings in the test's own folder, not beside the library.
        tmp_.write("home/.config/Palverton/registry.ini", "[Software\\Palverton\\Quorvista]\nSETTS_MODE=5\n");
        settings_ = config + "/Palverton/Quorvista.ini";
        defaultList_ = tmp_.file("home/.local/share/quorvista/quorvista.crv");
        static int serial = 0;
        instance_ = "player-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
        const char* asan = std::getenv("ASAN_OPTIONS");
        env_ = test::EnvWith({{"DISPLAY", display_},
                              {"DBUS_SESSION_BUS_ADDRESS", busAddress_},
                              {"QT_QPA_PLATFORM", "xcb"},
                              {"HOME", tmp_.file("home")},
                              {"XDG_CONFIG_HOME", config},
                              {"XDG_DATA_HOME", tmp_.file("home/.local/share")},
                              {"XDG_RUNTIME_DIR", runtime_},
                              {"QV_INSTANCE", instance_},
                              {"QV_TRACE", "1"},
                              {"QV_NULL_AUDIO", "1"},
                              // The toolkit and the media framework keep what they load for the
                              // life of the process.
                              {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"}});
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        ::setenv("QV_INSTANCE", instance_.c_str(), 1);
        record_ = TInstanceRecord::Open();
        ASSERT_TRUE(record_);
    }
    void TearDown() override {
        if (record_ && record_->PlayerWnd() != 0) SendPlayerCommand(record_->PlayerWnd(), 10, 0, {}, 5000);
        for (pid_t p : running_)
            test::WaitExit(p, 10000);
        record_.reset();
        UnlinkInstanceRecord(InstanceRecordName());
    }

    // A launcher whose standard error (the player's trace when it becomes the player) goes to
    // its own file.
    pid_t Launch(const std::vector<std::string>& args, TTrace& trace) {
        static int n = 0;
        trace.path = tmp_.file("trace" + std::to_string(++n) + ".txt");
        const pid_t p = test::StartProcess(kLauncher, args, env_, tmp_.path(), trace.path);
        EXPECT_GT(p, 0) << "QVcontrol does not start";
        if (p > 0) running_.push_back(p);
        return p;
    }
    int WaitEnd(pid_t p, int timeoutMs) {
        const int status = test::WaitExit(p, timeoutMs);
        running_.erase(std::remove(running_.begin(), running_.end(), p), running_.end());
        return status;
    }
    bool WaitPlayerWnd(std::uint32_t other = 0) const {
        for (int i = 0; i < 3000; ++i) {
            const std::uint32_t id = record_->PlayerWnd();
            if (id != 0 && id != other) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // playerctl on the test's bus, asking the player; its answer without the line end.
    std::string Playerctl(const std::string& args) const {
        const std::string cmd = "DBUS_SESSION_BUS_ADDRESS='" + busAddress_ +
                                "' playerctl --player=quorvista " + args + " 2>/dev/null";
        return test::CommandAnswer(cmd);
    }
    bool WindowShown(const std::string& title) const {
        const std::string cmd = "xwininfo -root -tree -display " + display_ + " 2>/dev/null";
        for (int i = 0; i < 100; ++i) {
            const std::string out = test::CommandOutput(cmd);
            if (out.find("\"" + title + "\"") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::optional<std::string> Setting(const char* section, const char* key) const {
        return ini::ReadValue(settings_, section, key);
    }
    // A copy of a media fixture under another name in the test's folder.
    std::string Media(const std::string& fixture, const std::string& name) {
        const std::string to = tmp_.file("media/" + name);
        CreateDirs(ParentDir(to));
        std::filesystem::copy_file(fixture, to, std::filesystem::copy_options::overwrite_existing);
        return to;
    }

    static std::string SongFile() {
        // 6 s of a tone: long enough to be heard playing, with a length the parser has to guess.
        return test::MakeWithGst("song-6s.mp3",
                                 "audiotestsrc freq=440 samplesperbuffer=4410 num-buffers=60 ! "
                                 "audio/x-raw,rate=44100,channels=2 ! audioconvert ! "
                                 "lamemp3enc target=bitrate cbr=true bitrate=128 ! filesink OUT");
    }
    static std::string OggFile() {
        return test::MakeWithGst("song-6s.ogg",
                                 "audiotestsrc freq=660 samplesperbuffer=4410 num-buffers=60 ! "
                                 "audio/x-raw,rate=44100,channels=2 ! audioconvert ! vorbisenc ! "
                                 "oggmux ! filesink OUT");
    }

    static test::TXvfbServer* xvfb_;
    static test::TDbusDaemon* bus_;
    static std::string display_, busAddress_;
    test::TempDir tmp_;
    std::string runtime_, settings_, defaultList_, instance_;
    std::vector<std::string> env_;
    std::unique_ptr<TInstanceRecord> record_;
    std::vector<pid_t> running_;
};

test::TXvfbServer* StandalonePlayer::xvfb_ = nullptr;
test::TDbusDaemon* StandalonePlayer::bus_ = nullptr;
std::string StandalonePlayer::display_;
std::string StandalonePlayer::busAddress_;

TEST_F(StandalonePlayer, ALauncherShowsThePlayerWhichPlaysTakesTheNextFileAndKeepsItsListWhenClosed) {
    const std::string a = Media(SongFile(), "a.mp3");
    const std::string b = Media(OggFile(), "b.ogg");
    TTrace player;
    const pid_t p = Launch({"media/a.mp3"}, player); // relative to the launcher's folder
    const int opened = player.WaitExact("opened " + a, 30000);
    ASSERT_GE(opened, 0) << test::Slurp(player.path);
    EXPECT_TRUE(player.WaitPlaying(opened, 500, 20000)) << test::Slurp(player.path);
    EXPECT_TRUE(WindowShown("Quorvista player-[a.mp3]"));
    ASSERT_TRUE(WaitPlayerWnd());
    const std::uint32_t id = record_->PlayerWnd();

    // The desktop sees it playing through MPRIS, its position going on.
    if (test::HaveProgram("playerctl")) {
        EXPECT_EQ(Playerctl("status"), "Playing");
        const double before = std::atof(Playerctl("position").c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        const double after = std::atof(Playerctl("position").c_str());
        EXPECT_GT(before, 0.0);
        EXPECT_GT(after, before + 0.3);
        EXPECT_EQ(Playerctl("metadata xesam:url"), "file://" + a);
    } else {
        std::printf("playerctl is not installed: MPRIS is not checked here\n");
    }

    TTrace second;
    EXPECT_EQ(WaitEnd(Launch({b}, second), 30000), 0) << test::Slurp(second.path);
    const int request = player.WaitExact("request 500 1 " + b, 5000);
    ASSERT_GE(request, 0) << test::Slurp(player.path);
    const int openedB = player.WaitExact("opened " + b, 1000);
    ASSERT_GE(openedB, 0);
    EXPECT_LT(openedB, request); // the reply came after the file opened
    EXPECT_TRUE(player.WaitPlaying(request, 500, 20000)) << test::Slurp(player.path);
    EXPECT_TRUE(WindowShown("Quorvista player-[b.ogg]"));
    EXPECT_EQ(record_->PlayerWnd(), id); // still the one player

    EXPECT_EQ(SendPlayerCommand(id, 10, 0), 1);
    EXPECT_EQ(WaitEnd(p, 30000), 0);
    EXPECT_EQ(record_->PlayerWnd(), 0u);
    const std::vector<std::string> entries = SplitLines(test::Slurp(defaultList_));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].substr(0, a.size() + 1), a + "|");
    EXPECT_EQ(entries[1].substr(0, b.size() + 1), b + "|");
    EXPECT_EQ(Setting("ENGINE", "VOLUME"), "80");
    EXPECT_EQ(Setting("INTERFACE", "VIEWMODE_REM"), "1");
    EXPECT_TRUE(Setting("INTERFACE", "INT_SZ_W").has_value());

    // The next start finds its list again and plays its current entry.
    TTrace again;
    const pid_t q = Launch({}, again);
    const int reopened = again.WaitLine([&](const std::string& l) { return l == "opened " + a; }, 30000);
    EXPECT_GE(reopened, 0) << test::Slurp(again.path);
    ASSERT_TRUE(WaitPlayerWnd());
    EXPECT_EQ(SendPlayerCommand(record_->PlayerWnd(), 10, 0), 1);
    EXPECT_EQ(WaitEnd(q, 30000), 0);
}

// The formats of a Linux desktop play in the stand-alone player: an MP4 given to the launcher
// starts it, an MKV handed over next plays in the same window, both with their picture.
TEST_F(StandalonePlayer, MP4AndMKVFilesPlay) {
    const std::string mp4 = Media(test::ModernFile("mp4"), "clip.mp4");
    const std::string mkv = Media(test::ModernFile("mkv"), "clip.mkv");
    TTrace player;
    const pid_t p = Launch({mp4}, player);
    const int opened = player.WaitExact("opened " + mp4, 30000);
    ASSERT_GE(opened, 0) << test::Slurp(player.path);
    EXPECT_TRUE(player.WaitPlaying(opened, 500, 20000)) << test::Slurp(player.path);
    EXPECT_TRUE(WindowShown("Quorvista player-[clip.mp4]"));
    ASSERT_TRUE(WaitPlayerWnd());
    TTrace second;
    EXPECT_EQ(WaitEnd(Launch({mkv}, second), 30000), 0) << test::Slurp(second.path);
    const int openedMkv = player.WaitExact("opened " + mkv, 10000);
    ASSERT_GE(openedMkv, 0) << test::Slurp(player.path);
    EXPECT_TRUE(player.WaitPlaying(openedMkv, 500, 20000)) << test::Slurp(player.path);
    EXPECT_TRUE(WindowShown("Quorvista player-[clip.mkv]"));
    EXPECT_EQ(SendPlayerCommand(record_->PlayerWnd(), 10, 0), 1);
    EXPECT_EQ(WaitEnd(p, 30000), 0);
}

TEST_F(StandalonePlayer, RestoreStartsAtTheKeptEntryAndPositionAndWithoutAKeptListNothingPlays) {
    // The kept playlist: three short files and a long one as entry 3.
    const std::string longFile = test::MakeWithGst(
        "long-70s.wav", "audiotestsrc freq=330 samplesperbuffer=8000 num-buffers=70 ! "
                        "audio/x-raw,rate=8000,channels=1 ! audioconvert ! wavenc ! filesink OUT");
    std::string list;
    for (int i = 0; i < 3; ++i)
        list +=
            Media(test::WavFile(), "e" + std::to_string(i) + ".wav") + "|e" + std::to_string(i) + "|2\r\n";
    const std::string entry3 = Media(longFile, "e3.wav");
    list += entry3 + "|e3|70\r\n";
    tmp_.write("home/.local/share/quorvista/quorvista.crv", list);

    TTrace restored;
    const pid_t p = Launch({"restore", "3", "61500"}, restored);
    const int opened = restored.WaitExact("opened " + entry3, 30000);
    ASSERT_GE(opened, 0) << test::Slurp(restored.path);
    // The first position told is already past the one asked for, and before the end.
    const int first =
        restored.WaitLine([](const std::string& l) { return l.rfind("position ", 0) == 0; }, 20000, opened);
    ASSERT_GE(first, 0);
    const long at = std::stol(restored.Lines()[static_cast<std::size_t>(first)].substr(9));
    EXPECT_GE(at, 61500);
    EXPECT_LT(at, 70000);
    ASSERT_TRUE(WaitPlayerWnd());
    EXPECT_EQ(SendPlayerCommand(record_->PlayerWnd(), 10, 0), 1);
    EXPECT_EQ(WaitEnd(p, 30000), 0);

    // With "auto save/load last playlist" off, a start without a file plays nothing.
    tmp_.write("home/.config/Palverton/Quorvista.ini", "[PLAYLIST]\nLSTLOAD=0\n");
    TTrace idle;
    const pid_t q = Launch({}, idle);
    ASSERT_TRUE(WaitPlayerWnd());
    EXPECT_LT(idle.WaitLine([](const std::string& l) { return l.rfind("opened ", 0) == 0; }, 2000), 0);
    EXPECT_EQ(SendPlayerCommand(record_->PlayerWnd(), 10, 0), 1);
    EXPECT_EQ(WaitEnd(q, 30000), 0);
}

TEST_F(StandalonePlayer, TwentyLaunchersAtOnceGiveOnePlayerThatGetsEveryFileOnce) {
    // Without fades each hand-over is an open: the subject here is the channel and the start lock,
    // and twenty cross-fades in a row would take most of a sender's time-out under the sanitizers.
    tmp_.write("home/.config/Palverton/Quorvista.ini",
               "[ENGINE]\nM_STARTFADE=0\nM_STOPFADE=0\nM_SEEKFADE=0\n");
    std::vector<std::string> files;
    for (int i = 0; i < 20; ++i)
        files.push_back(Media(test::WavFile(), "f" + std::to_string(i) + ".wav"));
    std::vector<TTrace> traces(files.size());
    std::vector<pid_t> pids;
    for (std::size_t i = 0; i < files.size(); ++i)
        pids.push_back(Launch({files[i]}, traces[i]));
    ASSERT_TRUE(std::all_of(pids.begin(), pids.end(), [](pid_t p) { return p > 0; }));

    std::map<pid_t, int> ended;
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    while (ended.size() < files.size() - 1 && Clock::now() < deadline) {
        for (pid_t p : pids) {
            int st = 0;
            if (p > 0 && !ended.count(p) && ::waitpid(p, &st, WNOHANG) == p)
                ended[p] = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(ended.size(), files.size() - 1);
    std::size_t playerIndex = 0;
    for (std::size_t i = 0; i < pids.size(); ++i) {
        if (!ended.count(pids[i])) {
            playerIndex = i;
            continue;
        }
        EXPECT_EQ(ended[pids[i]], 0) << files[i] << ": " << test::Slurp(traces[i].path);
        running_.erase(std::remove(running_.begin(), running_.end(), pids[i]), running_.end());
    }

    // The player opened its own file first, then took each other file once.
    const TTrace& player = traces[playerIndex];
    ASSERT_GE(player.WaitExact("opened " + files[playerIndex], 5000), 0);
    std::multiset<std::string> got{files[playerIndex]};
    for (const std::string& l : player.Lines())
        if (l.rfind("request 500 1 ", 0) == 0) got.insert(l.substr(14));
    EXPECT_EQ(got, std::multiset<std::string>(files.begin(), files.end()));
    ASSERT_TRUE(WaitPlayerWnd());
    EXPECT_EQ(SendPlayerCommand(record_->PlayerWnd(), 10, 0), 1);
    EXPECT_EQ(WaitEnd(pids[playerIndex], 30000), 0);
}

TEST_F(StandalonePlayer, AKilledPlayerIsReplacedByTheNextLauncherWhichATerminalsKillCloses) {
    const std::string a = Media(SongFile(), "a.mp3");
    const std::string b = Media(OggFile(), "b.ogg");
    TTrace first;
    const pid_t p = Launch({a}, first);
    ASSERT_GE(first.WaitExact("opened " + a, 30000), 0) << test::Slurp(first.path);
    ASSERT_TRUE(WaitPlayerWnd());
    const std::uint32_t dead = record_->PlayerWnd();
    ASSERT_GT(p, 0);
    ::kill(p, SIGKILL);
    WaitEnd(p, 10000);

    TTrace second;
    const pid_t q = Launch({b}, second);
    const int opened = second.WaitExact("opened " + b, 30000);
    ASSERT_GE(opened, 0) << test::Slurp(second.path);
    EXPECT_TRUE(second.WaitPlaying(opened, 500, 20000));
    ASSERT_TRUE(WaitPlayerWnd(dead));

    // A terminal's kill closes it as Exit does: the playlist is kept.
    ASSERT_GT(q, 0);
    ::kill(q, SIGTERM);
    EXPECT_EQ(WaitEnd(q, 30000), 0);
    EXPECT_EQ(record_->PlayerWnd(), 0u);
    const std::vector<std::string> entries = SplitLines(test::Slurp(defaultList_));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().substr(0, b.size() + 1), b + "|");
}

} // namespace
} // namespace qv
