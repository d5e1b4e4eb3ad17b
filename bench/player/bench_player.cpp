// The stand-alone player against mpv, in one run, on the same file:
//
//  start     from starting `QVcontrol FILE` (no player running) until the first decoded audio
//            buffer reaches the player's audio output (its trace line "first audio buffer"), and
//            from starting `mpv --no-config --ao=null FILE` until its audio output starts
//            ("starting AO"); the resident size of each one second later, while it plays;
//  hand-off  from starting a second `QVcontrol FILE` while the player runs until that launcher
//            ended, which it does when the player replied (it has opened the file then, and
//            cross-faded from the one before when fades are on), with the player's fades as
//            they are by default and switched off.
//
//   bench_player [--runs N] [FILE]      (FILE: a 10 s MP3 made with gst-launch-1.0 by default)
//
// Both players write their audio to a null output that keeps real time (QV_NULL_AUDIO=1 and
// --ao=null). The player's window goes to $DISPLAY when there is one, else offscreen.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/CommandChannel.h"
#include "platform/InstanceRecord.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct TChild {
    pid_t pid = -1;
    int out = -1; // standard output and error
};

TChild Spawn(const std::vector<std::string>& args, bool capture) {
    std::vector<std::string> store = args;
    std::vector<char*> argv;
    for (std::string& a : store)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2] = {-1, -1};
    posix_spawn_file_actions_t acts;
    posix_spawn_file_actions_init(&acts);
    posix_spawn_file_actions_addopen(&acts, 0, "/dev/null", O_RDONLY, 0);
    if (capture && ::pipe2(fds, O_CLOEXEC) == 0) {
        posix_spawn_file_actions_adddup2(&acts, fds[1], 1);
        posix_spawn_file_actions_adddup2(&acts, fds[1], 2);
    } else {
        posix_spawn_file_actions_addopen(&acts, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&acts, 2, "/dev/null", O_WRONLY, 0);
    }
    TChild c;
    if (::posix_spawnp(&c.pid, argv[0], &acts, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&acts);
    if (fds[1] >= 0) ::close(fds[1]);
    c.out = fds[0];
    return c;
}

// Reads the child's output until a line holds `marker`; the time it came, or none.
bool WaitMarker(const TChild& c, const std::string& marker, int timeoutMs, Clock::time_point& when) {
    std::string pending;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{c.out, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
        char buf[4096];
        const ssize_t n = ::read(c.out, buf, sizeof buf);
        if (n <= 0) return false;
        pending.append(buf, static_cast<std::size_t>(n));
        if (pending.find(marker) != std::string::npos) {
            when = Clock::now();
            return true;
        }
        if (pending.size() > 65536) pending.erase(0, pending.size() - 1024);
    }
}

// Keeps a child's pipe drained so that it never blocks on a full pipe.
void Drain(int fd) {
    std::thread([fd] {
        char buf[4096];
        while (::read(fd, buf, sizeof buf) > 0) {
        }
        ::close(fd);
    }).detach();
}

long RssKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

int WaitEnd(pid_t pid) {
    int st = 0;
    if (pid <= 0 || ::waitpid(pid, &st, 0) != pid) return -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct TSeries {
    std::vector<double> ms;
    std::vector<long> rss;
    std::string Summary() const {
        if (ms.empty()) return "no result";
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        char line[160];
        std::snprintf(line, sizeof line, "median %7.1f ms   min %7.1f   max %7.1f", s[s.size() / 2],
                      s.front(), s.back());
        std::string out = line;
        if (!rss.empty()) {
            std::vector<long> r = rss;
            std::sort(r.begin(), r.end());
            out += "   rss " + std::to_string(r[r.size() / 2] / 1024) + " MiB";
        }
        return out;
    }
};

class TBench {
public:
    TBench(std::string launcher, std::string file) : launcher_(std::move(launcher)), file_(std::move(file)) {}

    // QVcontrol FILE with no player running, to the first buffer; the player is closed again.
    bool StartOnce(TSeries& series) {
        const auto t0 = Clock::now();
        TChild c = Spawn({launcher_, file_}, true);
        Clock::time_point first;
        if (c.pid <= 0 || !WaitMarker(c, "quorvista: first audio buffer", 30000, first))
            return Fail(c, "QVcontrol");
        Drain(c.out);
        series.ms.push_back(Ms(first - t0));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        series.rss.push_back(RssKiB(c.pid));
        Close(c.pid);
        return true;
    }

    bool MpvOnce(TSeries& series) {
        const auto t0 = Clock::now();
        TChild c = Spawn({"mpv", "--no-config", "--ao=null", "--msg-level=all=error,ao=debug", file_}, true);
        Clock::time_point first;
        if (c.pid <= 0 || !WaitMarker(c, "starting AO", 30000, first)) return Fail(c, "mpv");
        Drain(c.out);
        series.ms.push_back(Ms(first - t0));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        series.rss.push_back(RssKiB(c.pid));
        ::kill(c.pid, SIGTERM);
        WaitEnd(c.pid);
        return true;
    }

    // A player runs; each round a second launcher hands it one of the files in turn.
    bool HandOffs(const std::vector<std::string>& files, int rounds, TSeries& series) {
        TChild player = Spawn({launcher_, file_}, true);
        Clock::time_point first;
        if (player.pid <= 0 || !WaitMarker(player, "quorvista: first audio buffer", 30000, first))
            return Fail(player, "QVcontrol");
        Drain(player.out);
        for (int i = 0; i < rounds; ++i) {
            const auto t0 = Clock::now();
            TChild second = Spawn({launcher_, files[static_cast<std::size_t>(i) % files.size()]}, false);
            const int status = WaitEnd(second.pid);
            const auto t1 = Clock::now();
            if (status != 0) {
                std::fprintf(stderr, "bench_player: the second QVcontrol ended with %d\n", status);
                Close(player.pid);
                return false;
            }
            series.ms.push_back(Ms(t1 - t0));
        }
        series.rss.push_back(RssKiB(player.pid));
        Close(player.pid);
        return true;
    }

private:
    bool Fail(const TChild& c, const char* what) {
        std::fprintf(stderr, "bench_player: %s did not start playing\n", what);
        if (c.pid > 0) {
            ::kill(c.pid, SIGKILL);
            WaitEnd(c.pid);
        }
        return false;
    }
    void Close(pid_t pid) {
        std::unique_ptr<qv::TInstanceRecord> record = qv::TInstanceRecord::Open();
        if (record && record->PlayerWnd() != 0) qv::SendPlayerCommand(record->PlayerWnd(), 10, 0);
        WaitEnd(pid);
    }

    std::string launcher_, file_;
};

std::string Folder() {
    char tmpl[] = "/tmp/qv-bench-player-XXXXXX";
    const char* d = ::mkdtemp(tmpl);
    return d ? d : "";
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 7;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            file = a;
    }
    const std::string dir = Folder();
    if (dir.empty()) return 1;
    // A world of the benchmark's own: settings, default playlist, record and endpoints.
    ::mkdir((dir + "/config").c_str(), 0700);
    ::mkdir((dir + "/config/Palverton").c_str(), 0700);
    ::mkdir((dir + "/run").c_str(), 0700);
    WriteFile(dir + "/config/Palverton/registry.ini", "[Software\\Palverton\\Quorvista]\nSETTS_MODE=5\n");
    ::setenv("HOME", dir.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (dir + "/run").c_str(), 1);
    ::setenv("QV_INSTANCE", ("bench-" + std::to_string(::getpid())).c_str(), 1);
    ::setenv("QV_TRACE", "1", 1);
    ::setenv("QV_NULL_AUDIO", "1", 1);
    if (!std::getenv("DISPLAY")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    if (file.empty()) {
        file = dir + "/song.mp3";
        const std::string make =
            "gst-launch-1.0 -q audiotestsrc freq=440 samplesperbuffer=4410 num-buffers=100 ! "
            "audio/x-raw,rate=44100,channels=2 ! audioconvert ! lamemp3enc target=bitrate "
            "bitrate=192 ! id3v2mux ! filesink location=\"" +
            file + "\" > /dev/null 2>&1";
        if (std::system(make.c_str()) != 0) {
            std::fprintf(stderr, "bench_player: gst-launch-1.0 cannot make %s\n", file.c_str());
            return 1;
        }
    }
    const std::string copy = dir + "/song-copy" + file.substr(file.rfind('.'));
    std::system(("cp '" + file + "' '" + copy + "'").c_str());

    TBench bench(QV_QVCONTROL, file);
    TSeries ours, mpv;
    for (int i = 0; i < runs; ++i) {
        // Interleaved, so that the machine's load touches both alike.
        if (!bench.StartOnce(ours) || !bench.MpvOnce(mpv)) return 1;
    }
    TSeries handFaded, handPlain;
    const int rounds = std::max(runs, 5);
    if (!bench.HandOffs({copy, file}, rounds, handFaded)) return 1;
    WriteFile(dir + "/config/Palverton/Quorvista.ini",
              "[ENGINE]\nM_STARTFADE=0\nM_STOPFADE=0\nM_SEEKFADE=0\n");
    if (!bench.HandOffs({copy, file}, rounds, handPlain)) return 1;

    std::printf("file: %s\n", file.c_str());
    std::printf("start to the first audio buffer (%d runs each)\n", runs);
    std::printf("  QVcontrol FILE (Quorvista)       %s\n", ours.Summary().c_str());
    std::printf("  mpv --no-config --ao=null FILE   %s\n", mpv.Summary().c_str());
    std::printf("hand-off of a second QVcontrol to the running player until it replied (%d rounds)\n",
                rounds);
    std::printf("  fades on (the default)           %s\n", handFaded.Summary().c_str());
    std::printf("  fades off                        %s\n", handPlain.Summary().c_str());
    std::system(("rm -rf '" + dir + "'").c_str());
    return 0;
}
