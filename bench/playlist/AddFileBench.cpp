// Adding many files to the playlist with "replace if the file exists" (the player's default): each
// AddFile looks for an earlier entry of the file. Measured for 10 000 and 30 000 files, each added
// twice (the second round replaces every entry), against the look-up the list had before, which
// compared the file with every entry in turn (kept here as the reference, the same entries made
// the same way). Google Benchmark fits the growth of both: O(N) for the list, O(N^2) for the
// reference. The files need not exist: the information source answers without the disk.
#include <benchmark/benchmark.h>
#include <optional>
#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "playlist/PlaylistEntry.h"
#include "playlist/VXPlayList.h"

namespace {

using namespace qv;

std::vector<std::string> Files(int n) {
    std::vector<std::string> files;
    files.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        files.push_back("/home/user/Music/Artist " + std::to_string(i / 100) + "/Track " +
                        std::to_string(i % 100) + ".mp3");
    return files;
}

bool NoDisk(TMediaInfoRec&, const std::string&) {
    return true;
}

void BM_AddFileWithReplace(benchmark::State& state) {
    const std::vector<std::string> files = Files(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TVXList list;
        list.CollectInfo = NoDisk;
        for (int round = 0; round < 2; ++round)
            for (const std::string& f : files)
                list.AddFile(f, true, false);
        if (list.Count() != static_cast<int>(files.size()))
            state.SkipWithError("entries were lost or doubled");
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
}

// The earlier look-up: the first entry whose path equals the file, ASCII case ignored, found by
// comparing every entry in turn.
int ScanIndexOfPath(const std::vector<std::string>& items, std::string_view path) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (AsciiIEquals(EntryPath(items[i]), path)) return static_cast<int>(i);
    return -1;
}

void BM_AddFileWithReplaceEntryScanReference(benchmark::State& state) {
    const std::vector<std::string> files = Files(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TVXList maker;
        maker.CollectInfo = NoDisk;
        std::vector<std::string> items;
        for (int round = 0; round < 2; ++round) {
            for (const std::string& f : files) {
                std::optional<std::string> entry = maker.MakeFileEntry(f, true);
                if (int at = ScanIndexOfPath(items, f); at >= 0)
                    items[static_cast<std::size_t>(at)] = std::move(*entry);
                else
                    items.push_back(std::move(*entry));
            }
        }
        if (items.size() != files.size()) state.SkipWithError("entries were lost or doubled");
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
}

BENCHMARK(BM_AddFileWithReplace)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_AddFileWithReplaceEntryScanReference)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNSquared);

} // namespace

BENCHMARK_MAIN();
