// The disk scan's work after the walk, on usage tables shaped like those of
// the synthetic benchmark tree (bench/walk_tree_gen.cpp): 20,001 directories
// of ten files each, mostly small files and one in a thousand of up to 8 GB,
// 39 extensions, years 1995 to 2026.  Most directories hold a tiny share of
// the bytes, so the directory pie is some 19,800 slices that round to no
// width and a couple of hundred wide ones.
//
//   disk_scan_bench                     the cases below
//   VP_WALK_TREE=DIR disk_scan_bench    also BM_WholeScan: vp --png on DIR,
//                                       and the folder keys on its scan:
//                                       BM_FolderView (F at the root),
//                                       BM_OpenFolder (a digit: the largest
//                                       folder's first view drawn) and
//                                       BM_FolderUp (U back to the root's
//                                       folder view)
//
// BM_SortTables sorts the extension and directory tables, BM_FirstView and
// BM_YearView draw the two screens, BM_DirectoryPie only the slices of the
// directory pie, BM_WritePng writes the first screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/run_scene.h"
#include "app/disk_scan_run.h"
#include "app/disk_views.h"
#include "app/program.h"
#include "app/run_state.h"
#include "chart/chart_driver.h"
#include "chart/pie.h"
#include "chart/plot_frame.h"
#include "data/data_sets.h"
#include "diskscan/usage_sort.h"
#include "diskscan/usage_tables.h"
#include "platform/graphics.h"
#include "platform/png_writer.h"
#include "platform/screen.h"
#include "tests/support/usage_rows.h"

namespace {

constexpr int Directories = 20001;
constexpr int FilesPerDirectory = 10;

const char* const extensions[] = {
    "C",  "H",   "CPP", "HPP",  "TXT", "MD",  "PNG",  "JPG",  "O",   "A",   "SO",   "PY",  "JS",
    "JSON", "HTML", "CSS", "GZ", "XZ", "TAR", "LOG", "DAT", "BIN", "PDF", "SVG", "RS",  "GO",
    "JAVA", "CLASS", "SH", "MK", "IN",  "AM",  "CFG",  "INI",  "XML", "YML", "TOML", "LOCK", "",
};

// The run the benchmarks draw from, and its records by short names.
RunState run;
UsageTables& usage = run.usage;
ProgramRecord& program = run.program;
ViewState& view = run.view;
DataSets& dataSets = run.sets;

void prepareSet(int s, int capacity) { prepareSet(dataSets, s, capacity); }
void setPoint(int s, int p, double v) { setPoint(dataSets, s, p, v); }
double pointValue(int s, int p) { return pointValue(dataSets, s, p); }

// The tables as the walk leaves them, unsorted; the years added to the
// buckets start-up made.
void fillTables() {
    run = RunState{};
    forgetEarlierRuns();
    enterGraphicsMode(run, Mode640x480, PresenterOptions{});
    initialiseState(run);
    usage = UsageTables{};
    fillYearTable(usage);
    std::mt19937_64 random(20261230);
    for (int d = 0; d < Directories; ++d) {
        const std::string path = "/TMP/TREE/DIR" + std::to_string(d % 12) + "/DIR" + std::to_string(d);
        std::int64_t directoryTotal = 0;
        for (int f = 0; f < FilesPerDirectory; ++f) {
            auto size = static_cast<std::int64_t>(random() % 65536);
            if (random() % 1000 == 0) {
                size = static_cast<std::int64_t>(random() % (8ULL << 30));
            }
            directoryTotal += size;
            addExtension(usage, extensions[random() % std::size(extensions)], size);
            usage.years[1995 - FirstYear + 1 + static_cast<int>(random() % 32)].bytes += size;
        }
        addListedDirectory(usage, path, directoryTotal);
    }
    view.diskMode = true;
    view.plotType = PlotType::Pie;
}

// Set 1 the extension totals, set 2 the directory totals, both ascending.
void fillFirstView() {
    sortExtensions(usage);
    sortDirectories(usage);
    const int capacity = std::max({MaxPoints, extCount(usage), dirCount(usage)});
    dataSets.setCount = 2;
    prepareSet(1, capacity);
    prepareSet(2, capacity);
    dataSets.pointCount = std::max(extCount(usage), dirCount(usage));
    for (int i = 1; i <= extCount(usage); ++i) {
        setPoint(1, i, static_cast<double>(extensionEntry(usage, i).bytes));
    }
    for (int i = 1; i <= dirCount(usage); ++i) {
        setPoint(2, i, static_cast<double>(directoryBytes(usage, i)));
    }
}

void fillYearView() {
    sortYears(usage);
    dataSets.setCount = 1;
    dataSets.pointCount = YearCount;
    clearSet(dataSets, 1);
    for (int i = 1; i <= YearCount; ++i) {
        setPoint(1, i, static_cast<double>(yearEntry(usage, i).bytes));
    }
}

void BM_SortTables(benchmark::State& state) {
    fillTables();
    const std::vector<ExtensionEntry> extensionsAsWalked = usage.extensions;
    const std::vector<std::uint32_t> directoriesAsWalked = usage.directories;
    for (auto _ : state) {
        state.PauseTiming();
        usage.extensions = extensionsAsWalked;
        usage.directories = directoriesAsWalked;
        state.ResumeTiming();
        sortExtensions(usage);
        sortDirectories(usage);
        benchmark::DoNotOptimize(usage.directories.data());
    }
}

void BM_FirstView(benchmark::State& state) {
    fillTables();
    fillFirstView();
    const ChartScene scene = chartScene(run);
    for (auto _ : state) {
        drawChart(PlotType::Pie, scene);
        benchmark::ClobberMemory();
    }
}

void BM_YearView(benchmark::State& state) {
    fillTables();
    fillFirstView();
    fillYearView();
    const ChartScene scene = chartScene(run);
    for (auto _ : state) {
        drawChart(PlotType::Pie, scene);
        benchmark::ClobberMemory();
    }
}

// The directory pie's slices alone, with the angles the pie gives them.
void BM_DirectoryPie(benchmark::State& state) {
    fillTables();
    fillFirstView();
    const PiePlace place = piePlace(2, 2, program.screen.maxX, program.screen.maxY, true);
    double total = 0;
    for (int i = 1; i <= dirCount(usage); ++i) {
        total += pointValue(2, i);
    }
    struct Angles {
        int start;
        int end;
    };
    std::vector<Angles> slices;
    double start = 0;
    for (int i = 1; i <= dirCount(usage); ++i) {
        double end = i == dirCount(usage) ? 360.0 : std::min(360.0, start + pointValue(2, i) / total * 360.0);
        slices.push_back({roundHalfAway(start), roundHalfAway(end)});
        start = end;
    }
    int zeroWidth = 0;
    for (const Angles& a : slices) {
        zeroWidth += a.start == a.end ? 1 : 0;
    }
    Canvas& canvas = run.canvas;
    setColour(canvas, 15);
    for (auto _ : state) {
        for (std::size_t i = 0; i < slices.size(); ++i) {
            setFillColour(canvas, static_cast<int>(i + 1) % 16);
            drawPieSlice(canvas, place.centreX, place.centreY, slices[i].start, slices[i].end, place.radius);
        }
        benchmark::ClobberMemory();
    }
    state.counters["slices"] = static_cast<double>(slices.size());
    state.counters["zero_width"] = zeroWidth;
}

void BM_WritePng(benchmark::State& state) {
    fillTables();
    fillFirstView();
    drawChart(PlotType::Pie, chartScene(run));
    const std::string path = (std::filesystem::temp_directory_path() / "vp_disk_scan_bench.png").string();
    std::string error;
    for (auto _ : state) {
        writeScreenPng(run.canvas.screen, path, error);
    }
}

void BM_WholeScan(benchmark::State& state) {
    const char* tree = std::getenv("VP_WALK_TREE");
    if (tree == nullptr) {
        state.SkipWithError("set VP_WALK_TREE to the tree to scan");
        return;
    }
    const std::string png = (std::filesystem::temp_directory_path() / "vp_disk_scan_bench.png").string();
    for (auto _ : state) {
        runProgram({"vp", "--png", png, tree});
    }
}

// The scan of VP_WALK_TREE as a run leaves it, at the root's folder view.
RunState* folderScan(benchmark::State& state) {
    static RunState* scanned = nullptr;
    const char* tree = std::getenv("VP_WALK_TREE");
    if (tree == nullptr) {
        state.SkipWithError("set VP_WALK_TREE to the tree to scan");
        return nullptr;
    }
    if (scanned == nullptr) {
        scanned = new RunState;
        runProgram({"vp", "--png", "/dev/null", "--keys", " F", tree},
                   [](RunState& ended) { *scanned = std::move(ended); });
    }
    return scanned;
}

void BM_FolderView(benchmark::State& state) {
    RunState* scanned = folderScan(state);
    if (scanned == nullptr) {
        return;
    }
    for (auto _ : state) {
        showFolderView(*scanned);
    }
    state.counters["directories"] = static_cast<double>(scanned->usage.tree.nodes.size());
}

void BM_OpenFolder(benchmark::State& state) {
    RunState* scanned = folderScan(state);
    if (scanned == nullptr) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        fillFolderTables(scanned->usage, 0);
        showFolderView(*scanned);
        state.ResumeTiming();
        openFolderOfRow(*scanned, 1);
    }
    state.counters["directories_opened"] = static_cast<double>(dirCount(scanned->usage));
    showParentFolder(*scanned);
}

void BM_FolderUp(benchmark::State& state) {
    RunState* scanned = folderScan(state);
    if (scanned == nullptr) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        fillFolderTables(scanned->usage, 0);
        showFolderView(*scanned);
        openFolderOfRow(*scanned, 1);
        state.ResumeTiming();
        showParentFolder(*scanned);
    }
}

}  // namespace

BENCHMARK(BM_SortTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectoryPie)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeScan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FolderView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderUp)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
