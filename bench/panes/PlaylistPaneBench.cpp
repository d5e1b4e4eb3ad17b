// The playlist pane of the main window (offscreen) with a playlist of 100 000 entries:
//  - BM_LoadAndFirstPaint: the list read from its CRV file, the pane refilled by the list's
//    change notification and the list box painted for the first time;
//  - BM_RefillAndPaint: the refill and the paint alone, with the rows the view read per paint
//    (rows_read: a view that loaded every row would read 100 000), the heap the entries take
//    (list_MiB) and what the pane takes over them (view_MiB), and the process's resident size;
//  - BM_ScrollPage: a page further down (round the list) and its paint, with the rows read;
//  - BM_PaneAddFiles: the pane adding 10 000 and 30 000 files (the change notification detached,
//    one refill at the end, a progress window beside it); Google Benchmark fits the growth, which
//    is O(N) when adding costs the same for every file.
// Run: build with -DQV_BUILD_BENCH=ON, then bench/panes/bench_playlist_pane.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTreeView>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "config/PluginSettPath.h"
#include "config/Settings.h"
#include "platform/ModulePath.h"
#include "windows/main/MainPanes.h"
#include "windows/main/PlaylistModel.h"
#include "windows/main/PlaylistPane.h"
#include "windows/main/QuorvistaForm.h"

namespace {

using namespace qv;

constexpr int kEntries = 100000;

double ResidentMiB() {
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The heap in use: the resident size cannot tell what a step took once freed memory is reused.
double HeapMiB() {
    return static_cast<double>(::mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// The pane's model, counting the texts the view asks for.
class CountingModel final : public PlaylistModel {
public:
    using PlaylistModel::PlaylistModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole) ++reads;
        return PlaylistModel::data(index, role);
    }
    mutable long long reads = 0;
};

// A window of its own in a settings world of its own, and the playlist file.
struct World {
    std::string root, crv;
    std::unique_ptr<ZIDezeZeva> form;
    std::unique_ptr<CountingModel> counting;
    TVXList bare;
    double listMiB = 0, viewMiB = 0, residentMiB = 0;

    World() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qv-bench-pane-XXXXXX").string();
        root = ::mkdtemp(tmpl.data());
        ::setenv("HOME", root.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        std::filesystem::create_directories(root + "/plugin");
        SetModuleDirOverride(root + "/plugin/");
        ComputeSettingsPaths();
        LoadSettings();
        crv = root + "/list.crv";
        std::ofstream out(crv, std::ios::binary);
        for (int i = 0; i < kEntries; ++i)
            out << "/home/user/Music/Artist " << i / 100 << "/Track " << i % 100 << ".mp3|Artist " << i / 100
                << " - Song number " << i % 100 << "|" << 60 + i % 600 << "\r\n";
        out.close();

        form = std::make_unique<ZIDezeZeva>(nullptr);
        form->resize(900, 700);
        form->show();
        QApplication::processEvents();
        // The entries alone, in a list of their own that stays while the pane's is measured.
        const double start = HeapMiB();
        bare.LoadFromFile(crv);
        listMiB = HeapMiB() - start;
        // The window's list with the pane over it, painted once.
        const double before = HeapMiB();
        form->List().LoadFromFile(crv);
        QTreeView* view = ListBox();
        view->viewport()->repaint();
        QApplication::processEvents();
        viewMiB = HeapMiB() - before - listMiB;
        residentMiB = ResidentMiB();

        counting = std::make_unique<CountingModel>(form->List());
        view->setModel(counting.get());
        view->viewport()->repaint();
    }
    QTreeView* ListBox() const { return form->findChild<QTreeView*>(QStringLiteral("aPlayListBox")); }
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_LoadAndFirstPaint(benchmark::State& state) {
    World& w = TheWorld();
    QTreeView* view = w.ListBox();
    // The pane's own model for this one.
    view->setModel(&w.form->Panes().Playlist().Model());
    for (auto _ : state) {
        w.form->List().LoadFromFile(w.crv);
        view->viewport()->repaint();
    }
    view->setModel(w.counting.get());
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_RefillAndPaint(benchmark::State& state) {
    World& w = TheWorld();
    QTreeView* view = w.ListBox();
    w.counting->reads = 0;
    for (auto _ : state) {
        w.counting->Refill();
        view->viewport()->repaint();
    }
    state.counters["rows_read"] = static_cast<double>(w.counting->reads) /
                                  double{PlaylistModel::ColumnCount} /
                                  static_cast<double>(state.iterations());
    state.counters["list_MiB"] = w.listMiB;
    state.counters["view_MiB"] = w.viewMiB;
    state.counters["resident_MiB"] = w.residentMiB;
}

void BM_ScrollPage(benchmark::State& state) {
    World& w = TheWorld();
    QTreeView* view = w.ListBox();
    QScrollBar* bar = view->verticalScrollBar();
    w.counting->Refill();
    view->viewport()->repaint();
    w.counting->reads = 0;
    for (auto _ : state) {
        bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
        view->viewport()->repaint();
    }
    state.counters["rows_read"] = static_cast<double>(w.counting->reads) /
                                  double{PlaylistModel::ColumnCount} /
                                  static_cast<double>(state.iterations());
    state.counters["rows"] = w.counting->rowCount();
}

void BM_PaneAddFiles(benchmark::State& state) {
    World& w = TheWorld();
    const auto n = static_cast<int>(state.range(0));
    std::vector<std::string> files;
    files.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        files.push_back("/home/user/Added/Artist " + std::to_string(i / 100) + "/Track " +
                        std::to_string(i % 100) + ".mp3");
    TVXList& list = w.form->List();
    list.CollectInfo = [](TMediaInfoRec& rec, const std::string&) {
        rec.StreamCount = 1;
        rec.Streams[0].Kind = skAudio;
        rec.Streams[0].Duration = 200;
        return true;
    };
    for (auto _ : state) {
        state.PauseTiming();
        list.Clear();
        state.ResumeTiming();
        if (!w.form->Panes().Playlist().Ops().AddFiles(files)) state.SkipWithError("the adding stopped");
        if (list.Count() != n) state.SkipWithError("entries were lost or doubled");
    }
    list.CollectInfo = nullptr;
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_LoadAndFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefillAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaneAddFiles)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    World& w = TheWorld();
    w.ListBox()->setModel(nullptr);
    w.form.reset();
    w.counting.reset();
    std::filesystem::remove_all(w.root);
    return 0;
}
