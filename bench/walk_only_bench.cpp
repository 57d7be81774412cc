// The directory walk alone, without the screens around it.
//
//   walk_only_bench --walk-once DIR [THREADS]
//                                      walk DIR once (on one thread a core,
//                                      or THREADS) and print the totals
//   VP_WALK_TREE=DIR walk_only_bench   the Google Benchmark cases below
//
// BM_Walk walks the whole tree.  BM_EscStop types Esc and then starts a
// walk, timing until walkDirectory returns: the same work as an Esc typed
// just before the walk reads a directory, the longest wait there is for the
// key to be seen.  Arg 0 starts at the tree's root (a few entries), arg 1 at
// its wide directory (10000 entries, whose read the key cuts short).
//
// Exit status 1 when a case reports an error or --walk-once counts nothing,
// so a script that runs it sees the failure.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/disk_scan_run.h"
#include "diskscan/directory_walk.h"
#include "diskscan/usage_tables.h"
#include "platform/cpu_count.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"

namespace {

std::string benchTree() {
    const char* tree = std::getenv("VP_WALK_TREE");
    return tree ? tree : "";
}

void freshTables() {
    resetUsageTables();
    fillYearTable(usage);
    resetKeyboard();
}

void BM_Walk(benchmark::State& state) {
    std::string tree = benchTree();
    if (tree.empty()) {
        state.SkipWithError("set VP_WALK_TREE to the tree to walk");
        return;
    }
    for (auto _ : state) {
        freshTables();
        walkDirectory(tree, usage);
        benchmark::DoNotOptimize(usage.extensions.data());
    }
    state.counters["directories"] = dirCount(usage);
}
BENCHMARK(BM_Walk)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EscStop(benchmark::State& state) {
    std::string tree = benchTree();
    if (tree.empty()) {
        state.SkipWithError("set VP_WALK_TREE to the tree to walk");
        return;
    }
    std::string start = state.range(0) == 0 ? tree : tree + "/wide";
    WalkControl escControl;
    escControl.stopRequested = escTypedDuringWalk;
    for (auto _ : state) {
        freshTables();
        pushKeyBytes({27});
        try {
            walkDirectory(start, usage, escControl);
        } catch (const ProgramEnd&) {
            state.SkipWithError("reading the key ended the program");
            return;
        }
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
    walkDirectory(dir, usage, control);
    std::int64_t total = 0;
    for (int i = 1; i <= dirCount(usage); ++i) {
        total += directoryEntry(usage, i).bytes;
    }
    std::printf("%lld bytes, %d extensions, %d directories with files\n", static_cast<long long>(total),
                extCount(usage), dirCount(usage));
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
