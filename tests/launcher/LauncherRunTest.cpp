// QVcontrol end to end, against a stand-in player library (StubPlayer.cpp) that serves the
// command channel and logs what reaches it. Each test has its own runtime folder and instance
// record, so tests may run side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <thread>

#include "TestSupport.h"
#include "launcher/ProcessRunner.h"
#include "platform/CommandChannel.h"
#include "platform/InstanceRecord.h"
#include "platform/RuntimeFolder.h"
#include "platform/SettingsLocation.h"
#include "platform/WindowIds.h"

namespace qv {
namespace {

using test::TempDir;

// The time a launcher or player gets to end before WaitExit gives up on it.
constexpr int kExitMs = 30000;

// Each test gets its own runtime folder and instance name. Both are set in this process and in
// env_, so the record the test opens is the same one the launchers open. QV_PLUGIN makes every
// launcher load the library at QV_STUB_PLAYER, which writes one line per event to QV_STUB_LOG.
class LauncherRun : public ::testing::Test {
protected:
    void SetUp() override {
        runtime_ = tmp_.dir("run");
        log_ = tmp_.file("stub.log");
        err_ = tmp_.file("stderr.txt");
        static int serial = 0;
        // The process id plus a per-process serial keeps the instance name unique across parallel
        // test processes and across the tests within one process.
        instance_ = "launcher-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
        // These are set in this process before the record is opened and the runtime folder is
        // looked up below. The old values are kept so TearDown can put them back.
        SaveEnv("XDG_RUNTIME_DIR", runtime_);
        SaveEnv("QV_INSTANCE", instance_);
        env_ = test::EnvWith({{"XDG_RUNTIME_DIR", runtime_},
                              {"QV_INSTANCE", instance_},
                              {"QV_PLUGIN", QV_STUB_PLAYER},
                              {"QV_STUB_LOG", log_}});
        record_ = TInstanceRecord::Open();
        ASSERT_TRUE(record_);
        folder_ = RuntimeFolder();
    }
    void TearDown() override {
        // A player still published after a failed test is sent code 10, the same code ClosePlayer
        // uses to close it, so that it does not outlive the test.
        if (record_ && record_->PlayerWnd() != 0) SendPlayerCommand(record_->PlayerWnd(), 10, 0, {}, 2000);
        for (pid_t p : players_)
            test::WaitExit(p, 2000); // killed when it does not end
        record_.reset();
        // The record's name is removed so that no later run with the same instance name finds this
        // test's record.
        UnlinkInstanceRecord(InstanceRecordName());
        for (const auto& [k, v] : savedEnv_)
            v ? ::setenv(k.c_str(), v->c_str(), 1) : ::unsetenv(k.c_str());
    }

    void SaveEnv(const std::string& key, const std::string& value) {
        const char* old = std::getenv(key.c_str());
        // nullopt marks a variable that was unset before, so TearDown unsets it again instead of
        // setting it to an empty value.
        savedEnv_[key] = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv(key.c_str(), value.c_str(), 1);
    }

    pid_t Launch(const std::vector<std::string>& args, const std::string& cwd = {},
                 const std::vector<std::string>* env = nullptr) {
        // The launcher runs with env_ unless another environment is given, and in the temporary
        // folder unless a cwd is given. Its standard error goes to err_, which the tests search
        // for refusal reasons.
        return test::StartProcess(QV_QVCONTROL, args, env ? *env : env_, cwd.empty() ? tmp_.path() : cwd,
                                  err_, true);
    }
    // Runs a launcher that is expected to end by itself, and returns its exit status.
    int Run(const std::vector<std::string>& args, const std::string& cwd = {}) {
        return test::WaitExit(Launch(args, cwd), kExitMs);
    }
    // Starts a launcher that becomes the player and waits until its id is published.
    pid_t StartPlayer(const std::vector<std::string>& args) {
        pid_t p = Launch(args);
        players_.push_back(p);
        EXPECT_TRUE(WaitPlayer()) << Slurp(err_);
        return p;
    }
    // Polls the record up to 2000 times at 5 ms intervals, about 10 s, for a published player id.
    // With other set, the id must also differ from it, which lets a test wait for a replacement
    // while an old id is still recorded.
    bool WaitPlayer(std::uint32_t other = 0) {
        for (int i = 0; i < 2000; ++i) {
            std::uint32_t id = record_->PlayerWnd();
            if (id != 0 && id != other) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // The close goes to whichever player the record names, and must be answered with 1. p leaves
    // players_ so TearDown does not wait for it a second time.
    int ClosePlayer(pid_t p) {
        EXPECT_EQ(SendPlayerCommand(record_->PlayerWnd(), 10, 0), 1);
        players_.erase(std::remove(players_.begin(), players_.end(), p), players_.end());
        return test::WaitExit(p, kExitMs);
    }
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::istringstream in(test::Slurp(log_));
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
    std::string Slurp(const std::string& p) const { return test::Slurp(p); }
    // The names in the runtime folder that are window endpoints (eight hex digits).
    std::vector<std::string> Endpoints() const {
        // Only entries whose name is exactly eight characters long count, so other files in the
        // runtime folder are ignored.
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(folder_))
            if (e.path().filename().string().size() == 8) out.push_back(e.path().filename());
        return out;
    }

    TempDir tmp_;
    std::string runtime_, log_, err_, instance_, folder_;
    std::vector<std::string> env_;
    std::unique_ptr<TInstanceRecord> record_;
    std::vector<pid_t> players_;
    std::map<std::string, std::optional<std::string>> savedEnv_;
};

// A player is started with a.mp3, given relative to the temporary folder. Then each row runs one
// more launcher and checks its exit status and the single log line it causes. Exit 0 means the
// player took the file, 1 means a refusal and 2 means an unknown option. Files are sent with code
// 500 and the .m3u list with 502.
TEST_F(LauncherRun, LaterLaunchersHandTheirFilesToTheRunningPlayer) {
    std::string a = tmp_.write("a.mp3");
    std::string b = tmp_.write("sub/b.ogg");
    std::string list = tmp_.write("list.m3u");
    std::string radio = tmp_.write("radio.ra");
    std::string refused = tmp_.write("refuse.mp3");
    // A folder named like a media file, so that the ".mp3" ending alone is shown not to be enough.
    tmp_.dir("folder.mp3");
    pid_t player = StartPlayer({"a.mp3"}); // relative to its own folder

    struct Case {
        std::vector<std::string> args;
        std::string cwd;
        int status;
        std::string line; // what the player receives; "" nothing
    } cases[] = {
        {{"b.ogg"}, tmp_.file("sub"), 0, "cmd 500 0 " + b}, // relative, from another folder
        {{list}, "", 0, "cmd 502 0 " + list},
        {{refused}, "", 1, "cmd 500 0 " + refused}, // the player answered 0
        {{radio}, "", 1, ""},                       // a kind the launcher does not take
        {{"missing.mp3"}, "", 1, ""},
        {{"folder.mp3"}, "", 1, ""},
        {{}, "", 1, ""},
        {{"restore", "1", "2"}, "", 1, ""},
        {{"--bogus"}, "", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
        // The log is counted before and after each run, so every row sees only the line that it
        // caused.
        std::size_t before = LogLines().size();
        EXPECT_EQ(Run(c.args, c.cwd), c.status);
        std::vector<std::string> lines = LogLines();
        if (c.line.empty()) {
            EXPECT_EQ(lines.size(), before);
        } else {
            ASSERT_EQ(lines.size(), before + 1);
            EXPECT_EQ(lines.back(), c.line);
        }
    }
    // Once the player is closed, the log starts with its own start line (item -2, position 0, the
    // file) and ends with "closed". The record then names no player, and no endpoint is left in
    // the runtime folder.
    EXPECT_EQ(ClosePlayer(player), 0);
    std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "start -2 0 " + a);
    EXPECT_EQ(lines.back(), "closed");
    EXPECT_EQ(record_->PlayerWnd(), 0u);
    EXPECT_TRUE(Endpoints().empty());
    // Every refusal said why.
    std::string err = Slurp(err_);
    // Each refusing row must have written its reason: a player answering 0, an unsupported kind, a
    // missing file, a restore while a player runs, and an unknown option.
    for (const char* why :
         {"did not take", "not a file the player plays", "no such file", "already running", "unknown option"})
        EXPECT_NE(err.find(why), std::string::npos) << why << "\n" << err;
}

TEST_F(LauncherRun, LongNamesReachThePlayerWhole) {
    // Over 300 bytes of three-byte characters: the record's 255 bytes would name another file.
    std::string cjk;
    // 150 is a multiple of three, so this builds exactly 50 whole three-byte characters. Three
    // such path parts make the path far longer than the record's 255 bytes.
    while (cjk.size() < 150)
        cjk += "\xE6\x9B\xB2"; // 曲
    std::string first = tmp_.write(cjk + "/" + cjk + "/" + cjk + ".mp3");
    std::string second = tmp_.write(cjk + "/" + cjk + "/" + cjk + "-2.mp3");
    ASSERT_TRUE(FileExists(first) && FileExists(second));
    pid_t player = StartPlayer({first});
    EXPECT_EQ(Run({second}), 0);
    // The record's file name is read before the close, while it still holds the second file handed
    // over.
    std::string recorded = record_->FileName();
    EXPECT_EQ(ClosePlayer(player), 0);
    std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "start -2 0 " + first);
    EXPECT_EQ(lines[1], "cmd 500 0 " + second);
    // The record holds the longest whole-character prefix that fits.
    EXPECT_EQ(recorded, second.substr(0, recorded.size()));
    EXPECT_GE(recorded.size(), 253u);
    EXPECT_LE(recorded.size(), 255u);
    EXPECT_NE(static_cast<unsigned char>(second[recorded.size()]) & 0xC0, 0x80);
}

// Each row starts a player with the given parameters and closes it at once. Each run logs start,
// close and closed, so the start line is the third from the end. Its form is "start ITEM POSITION
// NAME", with "-" for no name. For example, "99999999999" overflows the int32 item and reads as 0,
// and a position of "-5" reads as 0.
TEST_F(LauncherRun, RestoreAndOtherStartsReachTheLibraryChecked) {
    tmp_.write("a.mp3");
    tmp_.write("b.mp3");
    tmp_.write("radio.ra");
    struct Case {
        std::vector<std::string> args;
        const char* start;
    } cases[] = {
        {{"restore", "3", "61500"}, "start 3 61500 -"},
        {{"RESTORE", "-2", "0"}, "start -1 0 -"}, // never the name another process left behind
        {{"Restore", "99999999999", "1"}, "start 0 1 -"},
        {{"restore", "1", "-5"}, "start 1 0 -"},
        {{"restore", "2", "4294967301"}, "start 2 4294967301 -"},
        {{}, "start -1 0 -"},
        {{"a.mp3", "b.mp3"}, "start -1 0 -"}, // one file at a time
        {{"radio.ra"}, "start -1 0 -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        pid_t p = StartPlayer(c.args);
        EXPECT_EQ(ClosePlayer(p), 0);
        std::vector<std::string> lines = LogLines();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[lines.size() - 3], c.start);
    }
}

// The 300 ms publish delay lets all twenty launchers look before any player is known. Exactly one
// must log a start with its file, the other nineteen must each hand one file over with code 500,
// and the sorted lists must match, so no file is lost or sent twice.
TEST_F(LauncherRun, TwentyLaunchersStartedAtOnceGiveOnePlayerThatGetsEveryFileOnce) {
    // The player waits a little before it publishes its id, so that every launcher looks while no
    // player is known yet.
    std::vector<std::string> env = test::EnvWith({{"XDG_RUNTIME_DIR", runtime_},
                                                  {"QV_INSTANCE", instance_},
                                                  {"QV_PLUGIN", QV_STUB_PLAYER},
                                                  {"QV_STUB_LOG", log_},
                                                  {"QV_STUB_PUBLISH_DELAY_MS", "300"}});
    std::vector<std::string> files;
    std::vector<pid_t> pids;
    for (int i = 0; i < 20; ++i)
        files.push_back(tmp_.write("f" + std::to_string(i) + ".mp3"));
    for (const std::string& f : files)
        pids.push_back(Launch({f}, {}, &env));
    // All pids are handed to TearDown, because which launcher became the player is only known
    // later.
    players_ = pids; // whichever became the player is closed at the end

    // Nineteen hand their files over and end; one stays as the player.
    std::map<pid_t, int> ended;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Launchers are reaped without blocking for up to 60 s. One killed by a signal is recorded
    // with status -1, so it fails the check below.
    while (ended.size() < 19 && std::chrono::steady_clock::now() < deadline) {
        for (pid_t p : pids) {
            int st = 0;
            if (!ended.count(p) && ::waitpid(p, &st, WNOHANG) == p)
                ended[p] = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(ended.size(), 19u) << Slurp(err_);
    for (const auto& [p, status] : ended)
        EXPECT_EQ(status, 0) << Slurp(err_);
    pid_t player = 0;
    // The one launcher never reaped is the one that stayed on as the player.
    for (pid_t p : pids)
        if (!ended.count(p)) player = p;
    EXPECT_EQ(ClosePlayer(player), 0);

    std::vector<std::string> got;
    int starts = 0;
    for (const std::string& l : LogLines()) {
        // 11 is the length of "start -2 0 " and 10 the length of "cmd 500 0 ", so what remains is
        // the file name.
        if (l.rfind("start -2 0 ", 0) == 0) {
            ++starts;
            got.push_back(l.substr(11));
        } else if (l.rfind("cmd 500 0 ", 0) == 0) {
            got.push_back(l.substr(10));
        }
    }
    EXPECT_EQ(starts, 1);
    std::sort(got.begin(), got.end());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(got, files);
}

// SIGKILL gives the player no chance to clean up, so its endpoint stays in the runtime folder. The
// next launcher must see that player as gone, become the player itself, and leave only its own
// endpoint behind.
TEST_F(LauncherRun, AKilledPlayerIsReplacedAndItsEndpointRemoved) {
    std::string a = tmp_.write("a.mp3");
    std::string b = tmp_.write("b.mp3");
    pid_t first = StartPlayer({a});
    std::uint32_t dead = record_->PlayerWnd();
    ::kill(first, SIGKILL);
    test::WaitExit(first, kExitMs);
    players_.clear();
    ASSERT_EQ(Endpoints(), std::vector<std::string>{WindowIdText(dead)}); // left behind

    pid_t second = Launch({b});
    players_.push_back(second);
    ASSERT_TRUE(WaitPlayer(dead)) << Slurp(err_);
    EXPECT_EQ(Endpoints(), std::vector<std::string>{WindowIdText(record_->PlayerWnd())});
    EXPECT_EQ(ClosePlayer(second), 0);
    EXPECT_EQ(LogLines().at(1), "start -2 0 " + b);
}

// The player is started with no file. Then three launchers are started together, each of which
// must end with 0, and the log must hold each of their three files exactly once, in any order.
TEST_F(LauncherRun, ABusyPlayerStillGetsTheFilesOfLaunchersWaitingBehindIt) {
    // Each hand-over takes 1.5 s, far longer than a probe waits: the launchers queued behind the
    // first cannot have their probes answered, and must hand their files over all the same.
    std::vector<std::string> env = test::EnvWith({{"XDG_RUNTIME_DIR", runtime_},
                                                  {"QV_INSTANCE", instance_},
                                                  {"QV_PLUGIN", QV_STUB_PLAYER},
                                                  {"QV_STUB_LOG", log_},
                                                  {"QV_STUB_REPLY_DELAY_MS", "1500"}});
    pid_t player = Launch({}, {}, &env);
    players_.push_back(player);
    ASSERT_TRUE(WaitPlayer()) << Slurp(err_);
    std::vector<std::string> files;
    std::vector<pid_t> pids;
    for (int i = 0; i < 3; ++i) {
        files.push_back(tmp_.write("busy" + std::to_string(i) + ".mp3"));
        pids.push_back(Launch({files.back()}, {}, &env));
    }
    for (pid_t p : pids)
        EXPECT_EQ(test::WaitExit(p, kExitMs), 0) << Slurp(err_);
    EXPECT_EQ(ClosePlayer(player), 0);
    std::vector<std::string> got;
    for (const std::string& l : LogLines())
        if (l.rfind("cmd 500 0 ", 0) == 0) got.push_back(l.substr(10));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, files);
}

TEST_F(LauncherRun, AStoppedPlayerMakesTheLauncherGiveUpInsteadOfStartingAnother) {
    std::string b = tmp_.write("b.mp3");
    pid_t player = StartPlayer({});
    ASSERT_GT(player, 0);
    ::kill(player, SIGSTOP);
    // The stop has taken hold before the launcher looks (the state letter of /proc/PID/stat).
    const auto stopped = [player] {
        // In /proc/PID/stat the state letter follows the ")" that closes the command name, plus
        // one space. Searching from the last ")" keeps this correct even when the name itself
        // contains parentheses.
        const std::string stat = test::Slurp("/proc/" + std::to_string(player) + "/stat");
        const std::size_t close = stat.rfind(')');
        return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'T';
    };
    // Polls for at most about one second, 200 times at 5 ms.
    for (int i = 0; i < 200 && !stopped(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(stopped());
    auto t0 = std::chrono::steady_clock::now();
    // A stopped player looks like a busy one: the hand-over waits for its own time-out (30 s).
    EXPECT_EQ(test::WaitExit(Launch({b}), 45000), 1);
    auto took = std::chrono::steady_clock::now() - t0;
    {
        int st = 0;
        // If the stopped player ended anyway, players_ is emptied so TearDown does not wait for a
        // process that is gone.
        if (::waitpid(player, &st, WNOHANG) == player) {
            ADD_FAILURE() << "the stopped player ended meanwhile: "
                          << (WIFSIGNALED(st) ? "signal " + std::to_string(WTERMSIG(st))
                                              : "status " + std::to_string(WEXITSTATUS(st)));
            players_.clear();
        }
    }
    ::kill(player, SIGCONT);
    // Under 40 s shows that the launcher stopped at its own time-out and did not hang on the
    // stopped player.
    EXPECT_LT(took, std::chrono::seconds(40));
    EXPECT_NE(Slurp(err_).find("does not answer"), std::string::npos) << Slurp(err_);
    EXPECT_EQ(ClosePlayer(player), 0);
    // start, close, closed: b went nowhere, also not once the player ran again (its launcher had
    // said so).
    EXPECT_EQ(LogLines().size(), 3u);
}

// A command server of the quick-view kind is entered in the record as the player, with the record
// in quick-view mode. A thread answers 1 to every frame and stops after code 10 or after 30 s. A
// launcher without a file must end with 1 and send nothing. A launcher with a file must send
// exactly one close (10) to the quick view, then become the player itself.
TEST_F(LauncherRun, AQuickViewInTheRecordClosesAndAPlayerStartsWithTheFile) {
    std::string a = tmp_.write("a.mp3");
    std::unique_ptr<TCommandServer> quick = TCommandServer::Create(wkQuickView);
    ASSERT_TRUE(quick);
    record_->SetMode(pmQuickView);
    record_->SetPlayerWnd(quick->Id());
    std::vector<std::int32_t> received;
    bool closed = false;
    std::thread serve([&] {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!closed && std::chrono::steady_clock::now() < deadline)
            quick->WaitAndServe(
                [&](const TCommandFrame& f) {
                    received.push_back(f.code);
                    closed = f.code == 10;
                    return 1;
                },
                100);
    });
    // Without a file to play the quick view is left alone.
    EXPECT_EQ(Run({}), 1);
    pid_t player = Launch({a});
    players_.push_back(player);
    // The join comes before waiting for the new player, since serving ends once the close has
    // arrived.
    serve.join();
    ASSERT_TRUE(WaitPlayer(quick->Id())) << Slurp(err_);
    EXPECT_EQ(received, std::vector<std::int32_t>{10});
    EXPECT_EQ(ClosePlayer(player), 0);
    EXPECT_EQ(LogLines().front(), "start -2 0 " + a);
}

// QVcontrol is copied into app beside the library as Quorvista.wlx and reached through the symlink
// bin/qv. A second copy sits alone in lonely with no library. QV_PLUGIN is left empty, so the
// launchers look for the library by their own location.
TEST_F(LauncherRun, TheLibraryIsFoundBesideTheLaunchersRealFile) {
    std::string a = tmp_.write("a.mp3");
    std::string app = tmp_.dir("app");
    std::filesystem::copy_file(QV_QVCONTROL, app + "/QVcontrol");
    std::filesystem::copy_file(QV_STUB_PLAYER, app + "/Quorvista.wlx");
    std::string bin = tmp_.dir("bin");
    std::filesystem::create_symlink(app + "/QVcontrol", bin + "/qv");
    std::string lonely = tmp_.dir("lonely");
    std::filesystem::copy_file(QV_QVCONTROL, lonely + "/QVcontrol");

    std::vector<std::string> env = test::EnvWith({{"XDG_RUNTIME_DIR", runtime_},
                                                  {"QV_INSTANCE", instance_},
                                                  {"QV_STUB_LOG", log_},
                                                  {"QV_PLUGIN", ""}});
    // The lonely copy must end with 1 and name the library path it looked for beside itself.
    EXPECT_EQ(test::WaitExit(test::StartProcess(lonely + "/QVcontrol", {a}, env, {}, err_), kExitMs), 1);
    EXPECT_NE(Slurp(err_).find(lonely + "/Quorvista.wlx is missing"), std::string::npos);

    // Started through the symlink, the launcher finds the library in app, the folder of the link's
    // target, and not in bin.
    pid_t player = test::StartProcess(bin + "/qv", {a}, env, {}, err_);
    players_.push_back(player);
    ASSERT_TRUE(WaitPlayer()) << Slurp(err_);
    EXPECT_EQ(ClosePlayer(player), 0);
    EXPECT_EQ(LogLines().front(), "start -2 0 " + a);
}

} // namespace
} // namespace qv

namespace qv {
namespace {

// Lists QVcontrol's shared libraries with ldd. libc must appear, which shows the listing worked,
// and no Qt, GStreamer or GLib library may appear.
TEST(QVcontrolProgram, LinksNeitherTheToolkitNorTheMediaFramework) {
    std::unique_ptr<FILE, decltype(&::pclose)> p(
        ::popen(("ldd '" + std::string(QV_QVCONTROL) + "'").c_str(), "r"), &::pclose);
    ASSERT_TRUE(p);
    std::string libs;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p.get()))
        libs += buf;
    ASSERT_NE(libs.find("libc.so"), std::string::npos) << libs;
    for (const char* forbidden : {"libQt", "libgst", "libglib"})
        EXPECT_EQ(libs.find(forbidden), std::string::npos) << forbidden << "\n" << libs;
}

// The launcher takes what the player's [FILEEXT] takes: the modern formats unless switched off,
// and what the user added. It reads the settings of the library it would load ($QV_PLUGIN), by
// the library's own rule for where they are.
TEST_F(LauncherRun, ModernFormatsAndUserExtensionsFollowThePlayersSettings) {
    const std::string config = tmp_.dir("config");
    const std::string plugin = tmp_.dir("plugin");
    std::filesystem::copy_file(QV_STUB_PLAYER, plugin + "/Quorvista.wlx");
    // HOME and XDG_CONFIG_HOME are set here as well as in env_, so SettingsFileFor below works out
    // the same settings path that the launcher reads.
    for (const char* key : {"HOME", "XDG_CONFIG_HOME"})
        SaveEnv(key, config);
    env_ = test::EnvWith({{"XDG_RUNTIME_DIR", runtime_},
                          {"QV_INSTANCE", instance_},
                          {"QV_PLUGIN", plugin + "/Quorvista.wlx"},
                          {"QV_STUB_LOG", log_},
                          {"HOME", config},
                          {"XDG_CONFIG_HOME", config}});
    const std::string settings = SettingsFileFor(plugin, "Quorvista.wlx");
    const std::string film = tmp_.write("film.mkv");
    const std::string clip = tmp_.write("clip.avs");
    // The player starts with no file, so every row's launcher has a running player to hand its
    // file to.
    pid_t player = StartPlayer({});

    // The rows show that .mkv is taken by default, that MKV=1 keeps it, and that mkv=0 switches it
    // off, so the key is read in either case. .avs is refused until AVS=1 adds it.
    struct Case {
        const char* fileExt; // the [FILEEXT] section
        std::string file;
        int status;
    } const cases[] = {
        {"", film, 0},
        {"MKV=1\n", film, 0},
        {"mkv=0\n", film, 1},
        {"", clip, 1},
        {"AVS=1\n", clip, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fileExt) + c.file);
        // The temporary stream rewrites the settings file and closes it at the end of this
        // statement, before the launcher runs.
        std::ofstream(settings) << "[FILEEXT]\n" << c.fileExt;
        const std::size_t before = LogLines().size();
        EXPECT_EQ(Run({c.file}), c.status) << Slurp(err_);
        const std::vector<std::string> lines = LogLines();
        if (c.status == 0) {
            ASSERT_EQ(lines.size(), before + 1);
            EXPECT_EQ(lines.back(), "cmd 500 0 " + c.file);
        } else {
            EXPECT_EQ(lines.size(), before);
        }
    }
    EXPECT_EQ(ClosePlayer(player), 0);
}

} // namespace
} // namespace qv
