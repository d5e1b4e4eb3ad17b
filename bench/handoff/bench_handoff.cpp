// The hand-off of a second launcher: from starting `QVcontrol FILE` while a player runs until that
// launcher has ended, which it does as soon as the player replied (aim: under 30 ms). The player is
// the stand-in library of the launcher tests, so the time is the launcher's own (start, record,
// probe, request) and the channel's, not the player's work on the file. Also the request alone,
// sent from this process, and the resident sizes of the launcher and the running player.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/CommandChannel.h"
#include "platform/InstanceRecord.h"

extern char** environ;

namespace {

struct Setup {
    std::string dir, file;
    pid_t player = -1;
    std::unique_ptr<qv::TInstanceRecord> record;

    Setup() {
        char tmpl[] = "/tmp/qv-handoff-XXXXXX";
        dir = ::mkdtemp(tmpl);
        ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        ::setenv("QV_INSTANCE", ("bench-" + std::to_string(::getpid())).c_str(), 1);
        ::setenv("QV_PLUGIN", QV_STUB_PLAYER, 1);
        ::unsetenv("QV_STUB_LOG");
        file = dir + "/song.mp3";
        std::ofstream(file) << "data";
        record = qv::TInstanceRecord::Open();
        player = Launch(nullptr);
        for (int i = 0; i < 1000 && record->PlayerWnd() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~Setup() {
        qv::SendPlayerCommand(record->PlayerWnd(), 10, 0);
        ::waitpid(player, nullptr, 0);
        record.reset();
        qv::UnlinkInstanceRecord(qv::InstanceRecordName());
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    pid_t Launch(rusage* usage) const {
        std::string prog = QV_QVCONTROL, arg = file;
        char* argv[] = {prog.data(), arg.data(), nullptr};
        pid_t pid = -1;
        ::posix_spawn(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
        if (usage) {
            int st = 0;
            ::wait4(pid, &st, 0, usage);
        }
        return pid;
    }
    long PlayerRssKiB() const {
        std::ifstream status("/proc/" + std::to_string(player) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
        return 0;
    }
};

Setup& TheSetup() {
    static Setup s;
    return s;
}

void BM_SecondLauncherHandOff(benchmark::State& state) {
    Setup& s = TheSetup();
    long maxRss = 0;
    for (auto _ : state) {
        rusage ru{};
        auto t0 = std::chrono::steady_clock::now();
        s.Launch(&ru);
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        maxRss = std::max(maxRss, ru.ru_maxrss);
    }
    state.counters["launcher_maxrss_KiB"] = static_cast<double>(maxRss);
    state.counters["player_rss_KiB"] = static_cast<double>(s.PlayerRssKiB());
}
BENCHMARK(BM_SecondLauncherHandOff)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RequestAlone(benchmark::State& state) {
    Setup& s = TheSetup();
    std::uint32_t id = s.record->PlayerWnd();
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::SendPlayerCommand(id, 500, 0, s.file));
}
BENCHMARK(BM_RequestAlone)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
