// Engine start-up latency and memory.
//   OpenToFirstBuffer/<format>: OpenMedia(autoPlay) until the first PCM buffer passes the tap in
//     front of the sink (manual time; read the median of the repetitions).
//   OpenCloseCycles: resident size before and after 100 open/close cycles of one slot, after 20
//     cycles of warm-up (counters rss_before_kb and rss_after_kb).
// The media are made by gst-launch-1.0 on first use, 5 s each.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/MediaEngine.h"

namespace {

// Runs the pipeline only when the file is missing; an existing file is reused whatever it holds,
// and a failed run is only reported, the path being returned anyway.
std::string Make(const std::string& name, const std::string& pipeline) {
    const std::string dir = QV_BENCH_MEDIA_DIR;
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/" + name;
    if (!std::filesystem::exists(path)) {
        std::string desc = pipeline;
        // The pipeline's "OUT" marks where the filesink location goes.
        desc.replace(desc.find("OUT"), 3, "location=\"" + path + "\"");
        const std::string cmd = "gst-launch-1.0 -q " + desc + " > /dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not make %s\n", name.c_str());
    }
    return path;
}

// 50 buffers of 4410 samples at 44100 Hz make 5 s of stereo tone.
const char* kTone = "audiotestsrc samplesperbuffer=4410 num-buffers=50 ! audio/x-raw,rate=44100,channels=2 ! "
                    "audioconvert ! ";

// Format comes from the benchmark range 0–3; any other value also gives the AVI.
std::string MediaFile(int format) {
    switch (format) {
    case 0:
        return Make("bench.mp3", std::string(kTone) + "lamemp3enc ! id3v2mux ! filesink OUT");
    case 1:
        return Make("bench.ogg", std::string(kTone) + "vorbisenc ! oggmux ! filesink OUT");
    case 2:
        return Make("bench.wav", std::string(kTone) + "wavenc ! filesink OUT");
    default:
        // Both branches link into the muxer named m: 125 video frames at 25 fps (5 s) and the MP3
        // tone.
        return Make("bench.avi",
                    "avimux name=m ! filesink OUT "
                    "videotestsrc num-buffers=125 ! video/x-raw,width=640,height=360,framerate=25/1 ! "
                    "videoconvert ! avenc_mpeg4 bitrate=1500000 ! queue ! m. " +
                        std::string(kTone) + "lamemp3enc ! queue ! m.");
    }
}

long RssKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    // The second statm field is resident pages; with 4096-byte pages each counts 4 KiB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void OpenToFirstBuffer(benchmark::State& state) {
    const std::string file = MediaFile(static_cast<int>(state.range(0)));
    std::atomic<bool> arrived{false}; // outlives the engine, whose tap writes it
    qv::TMediaEngine engine(1, 0);
    engine.ForceNullAudio = true;
    engine.OnPCMData = [&](const std::uint8_t*, std::uint32_t, std::uint8_t, std::uint32_t, std::uint8_t, int,
                           std::uint32_t) { arrived = true; };
    // Each iteration polls the Qt event loop until the tap has fired; if no buffer ever arrives,
    // the loop never ends.
    for (auto _ : state) {
        arrived = false;
        const auto start = std::chrono::steady_clock::now();
        if (!engine.OpenMedia(file, 0, true)) {
            state.SkipWithError("open failed");
            break;
        }
        while (!arrived)
            QCoreApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        // Manual time stops at the first buffer, so CloseMedia is not counted.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        engine.CloseMedia(0);
    }
}
// Four arguments, each measured 10 iterations in 5 repetitions, reporting only mean, median and
// spread.
BENCHMARK(OpenToFirstBuffer)
    ->ArgName("mp3_ogg_wav_avi")
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void OpenCloseCycles(benchmark::State& state) {
    const std::string file = MediaFile(3);
    qv::TMediaEngine engine(1, 0x1);
    engine.ForceNullAudio = true;
    // processEvents between open and close lets the events queued by the open run before the slot
    // is closed.
    for (int i = 0; i < 20; ++i) { // warm up: plug-ins loaded, decoder and thread pools, allocator arenas
        engine.OpenMedia(file, 0, true);
        QCoreApplication::processEvents();
        engine.CloseMedia(0);
    }
    // Taken after warm-up, so the one-off allocations above do not count as growth.
    const long before = RssKb();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            engine.OpenMedia(file, 0, true);
            QCoreApplication::processEvents();
            engine.CloseMedia(0);
        }
    }
    // Handles events queued by the last close before the second reading.
    QCoreApplication::processEvents();
    state.counters["rss_before_kb"] = static_cast<double>(before);
    state.counters["rss_after_kb"] = static_cast<double>(RssKb());
}
// A single iteration runs the 100 cycles once.
BENCHMARK(OpenCloseCycles)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    // The application object must exist before any benchmark, since both benchmarks call
    // processEvents.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
