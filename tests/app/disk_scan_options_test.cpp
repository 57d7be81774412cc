// What the options of a disk scan change, and what the scan shows around
// the walk: --report, --disk-usage, the progress under the wait message and
// the window title after a stopped or incomplete walk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_scene.h"
#include "app/disk_scan_run.h"
#include "app/program.h"
#include "app/run_state.h"
#include "app/scan_progress.h"
#include "chart/chart_driver.h"
#include "diskscan/usage_sort.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/presenter.h"
#include "platform/screen.h"
#include "tests/app/driven_run.h"
#include "tests/app/program_run.h"
#include "tests/support/walk_tree.h"

namespace {

using walktest::TempTree;

// The whole report of a small tree: every table largest first, the real
// paths, the years that hold bytes, the totals.
TEST(Report, TheSortedTablesLargestFirst) {
    TempTree tree;
    tree.file("a.txt", 100, 2020);
    tree.file("b.txt", 50, 2020);
    tree.file("c.exe", 1000, 1999);
    tree.dir("Sub");
    tree.file("Sub/d.txt", 10, 2024);
    tree.file("Sub/noext", 5, 2024);
    tree.dir("we\tird\ndir");
    tree.file("we\tird\ndir/x.a\\b", 7, 2024);
    const std::string report = tree.at("report.tsv");
    RunResult run = runCaptured({"vp", "--png", "/dev/null", "--report", report, tree.root});
    ASSERT_EQ(run.exitCode, 0) << run.output << run.notes;
    EXPECT_EQ(fileBytes(report),
              "extension\texe\t1000\n"
              "extension\ttxt\t160\n"
              "extension\ta\\\\b\t7\n"
              "extension\t   \t5\n"
              "directory\t" + tree.root + "\t1150\n"
              "directory\t" + tree.root + "/Sub\t15\n"
              "directory\t" + tree.root + "/we\\tird\\ndir\t7\n"
              "year\t1999\t1000\n"
              "year\t2020\t150\n"
              "year\t2024\t22\n"
              "file\t" + tree.root + "/c.exe\t1000\n"
              "file\t" + tree.root + "/a.txt\t100\n"
              "file\t" + tree.root + "/b.txt\t50\n"
              "file\t" + tree.root + "/Sub/d.txt\t10\n"
              "file\t" + tree.root + "/we\\tird\\ndir/x.a\\\\b\t7\n"
              "file\t" + tree.root + "/Sub/noext\t5\n"
              "total\tfiles\t6\n"
              "total\tbytes\t1172\n"
              "total\tunreadable\t0\n");
    // The report file is not part of the walk that wrote it.
    EXPECT_EQ(run.output, "");
}

// "-" is standard output; the report comes before the picture is written
// and does not change it.
TEST(Report, ToStandardOutputBesideThePicture) {
    TempTree tree;
    TempTree pictures;
    tree.file("only.bin", 4096, 2020);
    const std::string withReport = pictures.at("with.png");
    const std::string without = pictures.at("without.png");
    RunResult run = runCaptured({"vp", "--png", withReport, "--report", "-", tree.root});
    ASSERT_EQ(run.exitCode, 0) << run.notes;
    EXPECT_EQ(run.output, "extension\tbin\t4096\ndirectory\t" + tree.root + "\t4096\nyear\t2020\t4096\nfile\t" +
                              tree.root + "/only.bin\t4096\ntotal\tfiles\t1\ntotal\tbytes\t4096\ntotal\tunreadable\t0\n");
    ASSERT_EQ(runCaptured({"vp", "--png", without, tree.root}).exitCode, 0);
    EXPECT_TRUE(fileBytes(withReport) == fileBytes(without));
}

// A report that cannot be written is said on standard error; the scan goes
// on and the run ends with 1.  A report over an existing file replaces it
// whole.
TEST(Report, WrittenSafely) {
    TempTree tree;
    tree.file("f.x", 3, 2020);
    RunResult run = runCaptured({"vp", "--png", "/dev/null", "--report", tree.at("missing/r.tsv"), tree.root});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.notes, "vp: cannot write the report " + tree.at("missing/r.tsv") +
                             ": No such file or directory\n");
    tree.dir("empty");
    std::ofstream(tree.at("old.tsv")) << std::string(10000, 'z');
    // A tree without files: "No files found", after the report.
    run = runCaptured({"vp", "--png", "/dev/null", "--report", tree.at("old.tsv"), tree.at("empty")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "No files found\n");
    EXPECT_EQ(fileBytes(tree.at("old.tsv")), "total\tfiles\t0\ntotal\tbytes\t0\ntotal\tunreadable\t0\n");
}

// Excluded entries are not counted and not entered; the report says how
// many were left out.  A patterns file that cannot be read ends the run.
TEST(Exclude, LeftOutOfTheTablesAndNumberedInTheReport) {
    TempTree tree;
    tree.file("a.txt", 100, 2020);
    tree.file("b.o", 50, 2020);
    tree.dir("build");
    tree.file("build/c.o", 1000, 2020);
    tree.file("build/d.txt", 7, 2020);
    std::ofstream(tree.at("patterns")) << "build\npatterns\n";
    RunResult run = runCaptured({"vp", "--png", "/dev/null", "--report", "-", "--exclude", "*.o", "--exclude-from",
                                 tree.at("patterns"), tree.root});
    ASSERT_EQ(run.exitCode, 0) << run.notes;
    EXPECT_EQ(run.output, "extension\ttxt\t100\ndirectory\t" + tree.root + "\t100\nyear\t2020\t100\nfile\t" +
                              tree.root + "/a.txt\t100\ntotal\tfiles\t1\ntotal\tbytes\t100\ntotal\tunreadable\t0\n"
                              "total\texcluded\t3\n");
    run = runCaptured({"vp", "--png", "/dev/null", "--exclude-from", tree.at("none"), tree.root});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.notes, "vp: --exclude-from " + tree.at("none") + ": No such file or directory\n");
}

// A sparse file of 5 GiB counts as its length by default and as the blocks
// it has with --disk-usage.
TEST(DiskUsage, ASparseFileCountsItsBlocks) {
    TempTree tree;
    constexpr std::int64_t length = 5LL << 30;
    tree.file("sparse.img", length, 2020);
    {
        std::ofstream(tree.at("dense.dat"), std::ios::binary) << std::string(10000, 'd');
    }
    struct stat sparse {};
    struct stat dense {};
    ASSERT_EQ(stat(tree.at("sparse.img").c_str(), &sparse), 0);
    ASSERT_EQ(stat(tree.at("dense.dat").c_str(), &dense), 0);
    ASSERT_LT(sparse.st_blocks * 512, length) << "the file system keeps no sparse files";
    const std::string report = tree.at("r.tsv");
    ASSERT_EQ(runCaptured({"vp", "--png", "/dev/null", "--report", report, tree.root}).exitCode, 0);
    EXPECT_NE(fileBytes(report).find("extension\timg\t" + std::to_string(length) + "\n"), std::string::npos);
    ASSERT_EQ(runCaptured({"vp", "--png", "/dev/null", "--disk-usage", "--report", report, tree.root}).exitCode, 0);
    const std::string allocated = fileBytes(report);
    EXPECT_NE(allocated.find("extension\timg\t" + std::to_string(sparse.st_blocks * 512) + "\n"), std::string::npos)
        << allocated;
    EXPECT_NE(allocated.find("extension\tdat\t" + std::to_string(dense.st_blocks * 512) + "\n"), std::string::npos)
        << allocated;
}

TEST(ScanProgress, CountsInWords) {
    EXPECT_EQ(progressCounts(WalkProgress{1, 1, 0, {}}), "1 file in 1 directory, 0 bytes");
    EXPECT_EQ(progressCounts(WalkProgress{12345, 678, 1234567890, {}}),
              "12,345 files in 678 directories, 1,234,567,890 bytes");
}

// The progress stands below the wait message, and the first view, drawn
// over it, is the same as the one drawn over the message alone.
TEST(ScanProgress, DrawnBelowTheMessageAndGoneInTheFirstView) {
    TempTree tree;
    tree.file("a.txt", 100, 2020);
    tree.dir("sub");
    tree.file("sub/b.c", 30, 2021);
    RunResult ran = runCaptured({"vp", "--png", "/dev/null", tree.root});
    ASSERT_EQ(ran.exitCode, 0);
    // The run's records stay as the first view left them.
    RunState& run = ran.ended;
    const std::vector<std::uint8_t> firstView = run.canvas.screen.pixels;

    clearViewport(run.canvas);
    drawScanProgress(run.canvas, WalkProgress{12345, 678, 1234567890, "/some/very/long/path/of/directories/below"}, screenSizeFor(Mode640x480));
    int lit = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (getPixel(run.canvas, x, y) != 0) {
                ++lit;
                EXPECT_GE(y, 479 / 2 - 2);
                EXPECT_LE(y, 479 / 2 + 25);
            }
        }
    }
    EXPECT_GT(lit, 200);
    drawChart(PlotType::Pie, chartScene(run));
    EXPECT_EQ(run.canvas.screen.pixels, firstView);
}

// The title says when the totals are partial or incomplete; a complete
// walk leaves it as it was.
TEST(ScanTitle, StoppedOrUnreadable) {
    TempTree tree;
    tree.mode("", 0755);
    tree.file("a.txt", 10, 2020);
    tree.dir("open");
    tree.file("open/b.txt", 5, 2020);
    RunResult run = runCaptured({"vp", "--png", "/dev/null", tree.root});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(presenterTitle(), "Vantplot - " + tree.root);

    for (const char* name : {"x", "y", "z"}) {
        tree.dir(name);
        tree.file(std::string(name) + "/f", 1, 2020);
        tree.mode(name, 0);
    }
    {
        walktest::WithoutReadRights rights(tree.at("x"));
        if (rights.stillReadable()) {
            for (const char* name : {"x", "y", "z"}) {
                tree.mode(name, 0755);
            }
            GTEST_SKIP() << "running with the right to read any directory";
        }
        run = runCaptured({"vp", "--png", "/dev/null", tree.root});
    }
    for (const char* name : {"x", "y", "z"}) {
        tree.mode(name, 0755);
    }
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(presenterTitle(), "Vantplot - " + tree.root + " (3 unreadable)");
}

// Esc typed before the walk (the typed keys are not the --keys script)
// stops it after the root directory.
TEST(ScanTitle, StoppedWalk) {
    TempTree tree;
    tree.file("a.txt", 10, 2020);
    tree.dir("sub");
    tree.file("sub/b.txt", 5, 2020);
    RunState run;
    PresenterOptions options;
    options.title = "Vantplot - /usr";
    ASSERT_TRUE(startDrivenRun(run, options));
    pushKeyBytes({27});
    // Offscreen, no key comes at the wait after the first view: the scan
    // returns with the first view shown, for the run's normal end.
    run.scanRoot = tree.root;
    EXPECT_NO_THROW(runDiskScan(run));
    EXPECT_EQ(run.sets.setCount, 2);
    EXPECT_TRUE(run.usage.scanAborted);
    EXPECT_EQ(presenterTitle(), "Vantplot - /usr (stopped, partial totals)");
    EXPECT_EQ(dirCount(run.usage), 1);
    closeGraphics();
}

}  // namespace
