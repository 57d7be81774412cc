// The walk inside whole runs of the program: the tables a scan leaves, and
// its pictures, the same whatever the number of threads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "app/run_state.h"
#include "diskscan/usage_tables.h"
#include "platform/console.h"
#include "tests/app/program_run.h"
#include "tests/support/random_tree.h"
#include "tests/support/usage_rows.h"
#include "tests/support/walk_tree.h"

namespace {

using walktest::makeRandomTree;
using walktest::TempTree;

// The whole program on a small tree: the scan finds every directory with
// files and ends normally with the year view written.
TEST(WalkTotals, WholeProgramScan) {
    TempTree tree;
    tree.dir("a");
    tree.dir("a/b");
    tree.file("a/b/x.log", 300, 2022);
    tree.file("a/y.log", 20, 2023);
    tree.file("z", 1, 2023);
    std::string png = tree.at("scan.png");
    std::string output;
    setConsoleCapture(&output);
    UsageTables usage;
    int code = runProgram({"vp", "--png", png, tree.root}, [&usage](RunState& ended) { usage = std::move(ended.usage); });
    setConsoleCapture(nullptr);
    EXPECT_EQ(code, 0) << output;
    EXPECT_EQ(access(png.c_str(), R_OK), 0);
    std::map<std::string, std::int64_t> directories;
    for (const auto& [path, bytes] : directoryRows(usage, tree.root)) {
        directories[path] = bytes;
    }
    EXPECT_EQ(directories, (std::map<std::string, std::int64_t>{{"~", 1}, {"~/a", 20}, {"~/a/b", 300}}));
    EXPECT_EQ(yearTotals(usage), (std::map<int, std::int64_t>{{2022, 300}, {2023, 21}}));
}

// The whole program: both views, and the bar chart of the years, pixel for
// pixel the same on 1, 2 and 16 threads.
TEST(WalkThreads, EveryPictureIsTheSameWhateverTheThreadCount) {
    TempTree tree;
    makeRandomTree(tree, 4);
    for (const char* keys : {"", "x", "xB"}) {
        SCOPED_TRACE(std::string("keys ") + keys);
        std::vector<std::uint8_t> first;
        for (const char* threads : {"1", "2", "16"}) {
            RunResult run = runCaptured(
                {"vp", "--png", tree.at("out.png"), "--threads", threads, "--keys", keys, tree.root});
            ASSERT_EQ(run.exitCode, 0) << run.output << run.notes;
            if (first.empty()) {
                first = run.ended.canvas.screen.pixels;
            } else {
                EXPECT_EQ(run.ended.canvas.screen.pixels, first) << "threads " << threads;
            }
            unlink(tree.at("out.png").c_str());
        }
    }
}

}  // namespace
