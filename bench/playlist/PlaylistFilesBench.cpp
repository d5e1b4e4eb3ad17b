// Load and save of 100 000-entry playlists: the player's own CRV format and extended M3U (the
// target is well under a second each), with PLS and sorting for comparison. Reading M3U and PLS
// looks every listed file up, so the files exist: 100 folders of 1000 empty files, made in a
// temporary folder at start and removed at the end.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "playlist/VXPlayList.h"

namespace {

using namespace qv;

// 100 folders of 1000 files give the 100 000 entries that Load expects back; Load skips with an
// error when Count differs from this product.
constexpr int kFolders = 100;
constexpr int kPerFolder = 1000;

// Built once through Lists(): the constructor makes a fresh folder under the system temporary
// directory, fills it with the empty media files and writes the same entries as CRV, M3U and PLS;
// the destructor removes the folder with everything in it, the out.* files of Save included.
struct Playlists {
    std::string root;
    std::string crv, m3u, pls;

    Playlists() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qv-bench-playlist-XXXXXX").string();
        root = ::mkdtemp(tmpl.data());
        std::vector<std::string> entries;
        entries.reserve(kFolders * kPerFolder);
        for (int d = 0; d < kFolders; ++d) {
            const std::string folder = root + "/Artist " + std::to_string(d);
            std::filesystem::create_directory(folder);
            for (int f = 0; f < kPerFolder; ++f) {
                const std::string path = folder + "/Track " + std::to_string(f) + ".mp3";
                // The temporary stream creates the empty file and closes it at the end of the
                // statement, so the file exists when M3U and PLS reading looks it up.
                std::ofstream{path};
                // Each entry is path|title|number, the number being 60 + (d*7 + f) % 600, so it
                // stays in 60..659; folder 1, file 2 gives 60 + 9 = 69.
                entries.push_back(path + "|Artist " + std::to_string(d) + " - Song number " +
                                  std::to_string(f) + "|" + std::to_string(60 + (d * 7 + f) % 600));
            }
        }
        crv = root + "/list.crv";
        m3u = root + "/list.m3u";
        pls = root + "/list.pls";
        WritePlaylistFile(crv, pfCRV, entries);
        WritePlaylistFile(m3u, pfM3U, entries);
        WritePlaylistFile(pls, pfPLS, entries);
    }
    ~Playlists() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// A function-local static, made on the first call and removed at program exit; every benchmark
// passes Lists() as an argument or calls it before its timed loop, so the setup is never timed.
const Playlists& Lists() {
    static Playlists lists;
    return lists;
}

void Load(benchmark::State& state, const std::string& file) {
    for (auto _ : state) {
        TVXList list;
        list.LoadFromFile(file);
        if (list.Count() != kFolders * kPerFolder) state.SkipWithError("entries were lost");
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(state.iterations() * kFolders * kPerFolder);
}

// The list is loaded once outside the timed loop, so only SaveAs is measured, each round
// overwriting the same out file.
void Save(benchmark::State& state, int format, const std::string& name) {
    TVXList list;
    list.LoadFromFile(Lists().crv);
    const std::string out = Lists().root + "/" + name;
    for (auto _ : state)
        list.SaveAs(out, format);
    state.SetItemsProcessed(state.iterations() * list.Count());
}

void BM_LoadCRV(benchmark::State& state) {
    Load(state, Lists().crv);
}
void BM_SaveCRV(benchmark::State& state) {
    Save(state, pfCRV, "out.crv");
}
void BM_LoadM3U(benchmark::State& state) {
    Load(state, Lists().m3u);
}
void BM_SaveM3U(benchmark::State& state) {
    Save(state, pfM3U, "out.m3u");
}
void BM_LoadPLS(benchmark::State& state) {
    Load(state, Lists().pls);
}
void BM_SavePLS(benchmark::State& state) {
    Save(state, pfPLS, "out.pls");
}

void BM_SortByTitle(benchmark::State& state) {
    TVXList list;
    list.LoadFromFile(Lists().crv);
    for (auto _ : state) {
        list.SortAscending = !list.SortAscending; // every round reorders the whole list
        list.Sort();
    }
}

BENCHMARK(BM_LoadCRV)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCRV)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadM3U)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveM3U)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPLS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePLS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByTitle)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
