// The directory walk alone, without the screens around it.
//
//   walk_only_bench --walk-once DIR [THREADS]
//                                      walk DIR once (on one thread a core,
//                                      or THREADS) and print the totals
//   VP_WALK_TREE=DIR walk_only_bench   the Google Benchmark cases below
//
// BM_Walk walks the whole tree, with or without the progress drawn.
// BM_StopLatency stops a walk under way.  BM_EscStop types Esc and then starts a
// walk, timing until walkDirectory returns: the same work as an Esc typed
// just before the walk reads a directory, the longest wait there is for the
// key to be seen.  Arg 0 starts at the tree's root (a few entries), arg 1 at
// its wide directory (10000 entries, whose read the key cuts short).
//
// Exit status 1 when a case reports an error or --walk-once counts nothing,
// so a script that runs it sees the failure.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/walk_stop_keys.h"
#include "app/scan_progress.h"
#include "diskscan/directory_walk.h"
#include "diskscan/usage_tables.h"
#include "platform/cpu_count.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace {

std::size_t heapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

std::string benchTree() {
    const char* tree = std::getenv("VP_WALK_TREE");
    return tree ? tree : "";
}

// The tables the walks fill.
UsageTables usage;

void freshTables() {
    usage = UsageTables{};
    fillYearTable(usage);
    resetKeyboard();
}

int threadsArg(const benchmark::State& state, int index) {
    return state.range(index) == 0 ? availableCores() : static_cast<int>(state.range(index));
}

// Arg 0: the threads (0 for one a core).  Arg 1: 1 draws the progress as
// the program does (at most ten times a second, offscreen), 0 draws none.
void BM_Walk(benchmark::State& state) {
    std::string tree = benchTree();
    if (tree.empty()) {
        state.SkipWithError("set VP_WALK_TREE to the tree to walk");
        return;
    }
    Canvas canvas;
    initGraphics(canvas, screenSizeFor(Mode640x480), PresenterOptions{});
    for (auto _ : state) {
        freshTables();
        WalkControl control;
        control.threads = threadsArg(state, 0);
        ProgressPace pace;
        if (state.range(1) == 1) {
            control.progress = [&pace, &canvas](const WalkProgress& progress) {
                if (pace.due()) {
                    drawScanProgress(canvas, progress, screenSizeFor(Mode640x480));
                }
            };
        }
        walkDirectory(tree, usage, control);
        benchmark::DoNotOptimize(usage.extensions.data());
    }
    closeGraphics();
    state.counters["directories"] = dirCount(usage);
}
BENCHMARK(BM_Walk)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// How long a walk under way takes to end once a stop is asked for: the stop
// request starts saying yes a set time into the walk, as if Esc were typed
// then, and the time from that moment to the walk's return is the latency
// (the wait until it is next asked included).  Arg 0: the threads (0 for
// one a core); arg 1: the moment, in milliseconds.
void BM_StopLatency(benchmark::State& state) {
    std::string tree = benchTree();
    if (tree.empty()) {
        state.SkipWithError("set VP_WALK_TREE to the tree to walk");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double worst = 0;
    double total = 0;
    for (auto _ : state) {
        freshTables();
        const Clock::time_point stopAt = Clock::now() + std::chrono::milliseconds(state.range(1));
        WalkControl control;
        control.threads = threadsArg(state, 0);
        control.stopRequested = [stopAt] { return Clock::now() >= stopAt; };
        WalkResult result = walkDirectory(tree, usage, control);
        const double latency = std::chrono::duration<double, std::milli>(Clock::now() - stopAt).count();
        if (!result.stopped) {
            state.SkipWithError("the walk ended before the stop: take a larger tree or an earlier moment");
            return;
        }
        worst = std::max(worst, latency);
        total += latency;
        state.SetIterationTime(latency / 1000);
    }
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StopLatency)
    ->Args({1, 20})
    ->Args({0, 20})
    ->Args({0, 60})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_EscStop(benchmark::State& state) {
    std::string tree = benchTree();
    if (tree.empty()) {
        state.SkipWithError("set VP_WALK_TREE to the tree to walk");
        return;
    }
    std::string start = state.range(0) == 0 ? tree : tree + "/wide";
    WalkControl escControl;
    const Screen shown;
    escControl.stopRequested = [&shown] { return escTypedDuringWalk(shown); };
    for (auto _ : state) {
        freshTables();
        pushKeyBytes({27});
        walkDirectory(start, usage, escControl);
        if (!usage.scanAborted) {
            state.SkipWithError("the walk did not see Esc");
            return;
        }
    }
}
BENCHMARK(BM_EscStop)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int walkOnce(const char* dir, int threads) {
    struct stat info {};
    if (::stat(dir, &info) != 0 || !S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "walk_only_bench: %s is not a directory\n", dir);
        return 1;
    }
    freshTables();
    WalkControl control;
    control.threads = threads;
    const std::size_t heapBefore = heapInUse();
    WalkResult walked = walkDirectory(dir, usage, control);
    const std::size_t heapAfter = heapInUse();
    std::int64_t total = 0;
    for (int i = 1; i <= dirCount(usage); ++i) {
        total += directoryBytes(usage, i);
    }
    std::printf("%lld bytes, %d extensions, %d directories with files\n", static_cast<long long>(total),
                extCount(usage), dirCount(usage));
    // What the tables hold once the walk is over (its own buffers freed).
    const double tableBytes = static_cast<double>(heapAfter > heapBefore ? heapAfter - heapBefore : 0);
    std::printf("tables: %.0f bytes, %.1f a directory with files, %.1f a file (%lld files, %lld directories)\n",
                tableBytes, tableBytes / std::max(1, dirCount(usage)),
                tableBytes / static_cast<double>(std::max<std::int64_t>(1, walked.files)),
                static_cast<long long>(walked.files), static_cast<long long>(walked.directories));
    if (dirCount(usage) == 0) {
        std::fprintf(stderr, "walk_only_bench: no file counted under %s\n", dir);
        return 1;
    }
    return 0;
}

// The console's report, counting the runs that ended in an error.
class CountingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) ++errors;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    int errors = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--walk-once") == 0) {
        return walkOnce(argv[2], argc == 4 ? std::atoi(argv[3]) : availableCores());
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CountingReporter reporter;
    std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return ran > 0 && reporter.errors == 0 ? 0 : 1;
}
