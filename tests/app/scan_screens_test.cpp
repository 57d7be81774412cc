/*
 * Runs the whole program in-process over small directory trees built on disk, then checks the
 * records, pixels, output and notes each run leaves behind. The fixture makes an empty root and a
 * picture path beside it; a test fills the tree with files of chosen size and year, calls the
 * fixture's run, and reads the results from its members. Each run overwrites those members, so
 * anything compared across runs must be copied first. The wording of the notes is also checked
 * without a scan, from hand-made records. Tests that take away permissions or descriptors give
 * them back before checking the notes and before the tree is removed.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/disk_scan_run.h"
#include "app/program.h"
#include "data/data_sets.h"
#include "diskscan/usage_tables.h"
#include "platform/console.h"
#include "platform/presenter.h"
#include "platform/screen.h"
#include "tests/app/program_run.h"
#include "tests/support/walk_tree.h"

namespace fs = std::filesystem;

namespace {

// A tree made for the test, removed afterwards.
class ScanTree : public ::testing::Test {
protected:
    // The process id and the test's name make the root unique, so tests running at the same time
    // in several processes do not share a tree. Whatever an interrupted run left under the same
    // name is cleared first.
    void SetUp() override {
        root = fs::temp_directory_path() /
               (std::string("vp_scan_") += std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        // The picture lies beside the root, not in it: a second run in the same test would
        // otherwise count the first run's picture as a file.
        png = root.string() + ".png";
    }
    // Directories must have their permissions back by now, or their contents could not be removed.
    // Removing a picture that was never written is no error.
    void TearDown() override {
        fs::remove_all(root);
        fs::remove(png);
    }

    // A file of `size` bytes dated in the middle of `year`, local time.
    void makeFile(const std::string& relative, std::size_t size, int year) {
        fs::path path = root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        // tm_year counts from 1900 and tm_mon from 0, so month 5 is June; -1 lets mktime work out
        // daylight saving. Noon in mid-June is far from either end of the year, so no time zone
        // shift can move the file into another year.
        std::tm when{};
        when.tm_year = year - 1900;
        when.tm_mon = 5;
        when.tm_mday = 15;
        when.tm_hour = 12;
        when.tm_isdst = -1;
        timeval times[2];
        times[0].tv_sec = times[1].tv_sec = std::mktime(&when);
        times[0].tv_usec = times[1].tv_usec = 0;
        // An ASSERT returns only from this helper, which must therefore stay void; the calling
        // test goes on, marked as failed.
        ASSERT_EQ(::utimes(path.c_str(), times), 0);
    }

    // The usual fixture: three extensions (one of them none), two
    // directories, three years.
    void makeUsualTree() {
        // By extension this gives txt 100 + 50 + 10 = 160, exe 1000 and none 5; by directory,
        // files directly inside only, root 1150 and sub 15; by year, 1999 has 1000, 2020 has 150
        // and 2024 has 15. The tests below rely on these sums.
        makeFile("a.txt", 100, 2020);
        makeFile("b.txt", 50, 2020);
        makeFile("c.exe", 1000, 1999);
        makeFile("sub/d.txt", 10, 2024);
        makeFile("sub/noext", 5, 2024);
    }

    // The keys are passed on only when withKeys is true, so run("x") alone would drop them without
    // a word.
    int run(const std::string& keys = "", bool withKeys = false) {
        std::vector<std::string> args = {"vp", "--png", png};
        if (withKeys) {
            args.push_back("--keys");
            args.push_back(keys);
        }
        args.push_back(root.string());
        RunResult result = runCaptured(args);
        output = result.output;
        notes = result.notes;
        view = result.ended.view;
        // The large records are moved out of the result, which is discarded; only the exit code is
        // returned.
        dataSets = std::move(result.ended.sets);
        usage = std::move(result.ended.usage);
        canvas = std::move(result.ended.canvas);
        return result.exitCode;
    }

    // The leading :: is needed: inside the class the member's name hides the free function of the
    // same name.
    bool pointPresent(int s, int p) const { return ::pointPresent(dataSets, s, p); }
    double pointValue(int s, int p) const { return ::pointValue(dataSets, s, p); }

    // An absent point is given as -1, which no total of sizes can be, so it stays distinct from a
    // present point of 0.
    std::vector<double> setValues(int s) {
        std::vector<double> values;
        for (int p = 1; p <= dataSets.pointCount; ++p) {
            values.push_back(pointPresent(s, p) ? pointValue(s, p) : -1.0);
        }
        return values;
    }

    fs::path root;
    std::string png;
    std::string output;
    std::string notes;
    // The records of the last run, as it left them.
    ViewState view;
    DataSets dataSets;
    UsageTables usage;
    Canvas canvas;
};

TEST_F(ScanTree, FirstViewHoldsExtensionAndDirectoryTotalsAscending) {
    makeUsualTree();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(output, "");
    EXPECT_TRUE(fs::exists(png));
    EXPECT_TRUE(view.diskMode);
    EXPECT_EQ(view.plotType, PlotType::Pie);
    EXPECT_EQ(dataSets.setCount, 2);
    // Both sets share one point count, the larger of three extensions and two directories; set 2
    // therefore has no third point.
    EXPECT_EQ(dataSets.pointCount, 3);
    EXPECT_EQ(setValues(1), (std::vector<double>{5, 160, 1000}));
    EXPECT_EQ(setValues(2), (std::vector<double>{15, 1150, -1}));
    ASSERT_EQ(extCount(usage), 3);
    // Files without an extension are gathered under a name of three blanks.
    EXPECT_EQ(extensionEntry(usage, 1).name, "   ");
    EXPECT_EQ(extensionEntry(usage, 2).name, "txt");
    EXPECT_EQ(extensionEntry(usage, 3).name, "exe");
    ASSERT_EQ(dirCount(usage), 2);
    EXPECT_EQ(directoryPath(usage, 1), root.string() + "/sub");
    EXPECT_EQ(directoryPath(usage, 2), root.string());
    // Two pies side by side, in the disk view's places.
    EXPECT_NE(getPixel(canvas, 159, 201), 0);
    EXPECT_NE(getPixel(canvas, 477, 201), 0);
    EXPECT_EQ(getPixel(canvas, 319, 201), 0);
}

TEST_F(ScanTree, AnyKeyButCodeTwentyFiveGoesOnToTheYearView) {
    makeUsualTree();
    for (const char* keys : {"x", "{Esc}", "{AltX}", "{Enter}"}) {
        EXPECT_EQ(run(keys, true), 0) << keys;
        EXPECT_EQ(dataSets.setCount, 1) << keys;
        EXPECT_EQ(dataSets.pointCount, 81) << keys;
    }
    // These are the values of the loop's last run. The vector counts from 0 and points from 1, so
    // years[80] is point 81, which matches entry 81 of the year table.
    std::vector<double> years = setValues(1);
    ASSERT_EQ(years.size(), 81u);
    EXPECT_TRUE(std::is_sorted(years.begin(), years.end()));
    EXPECT_EQ(years[80], 1000);
    EXPECT_EQ(years[79], 150);
    EXPECT_EQ(years[78], 15);
    EXPECT_EQ(years[77], 0);
    EXPECT_EQ(yearEntry(usage, 81).year, 1999);
    EXPECT_EQ(yearEntry(usage, 80).year, 2020);
    EXPECT_EQ(yearEntry(usage, 79).year, 2024);
    // The directory totals stay in set 2, unseen.
    EXPECT_EQ(pointValue(2, 2), 1150);
    EXPECT_TRUE(fs::exists(png));
    // One pie in the middle.
    EXPECT_NE(getPixel(canvas, 319, 239), 0);
    EXPECT_EQ(getPixel(canvas, 159, 201), 0);
}

// Both keys carry the code 25: Ctrl+Y as a control character, Alt+P as the PC scan code of P.
// Pressing them repeatedly changes nothing, and a later ordinary key still moves on.
TEST_F(ScanTree, CtrlYAndAltPKeepTheFirstView) {
    makeUsualTree();
    for (const char* keys : {"{CtrlY}", "{AltP}", "{CtrlY}{AltP}{CtrlY}"}) {
        EXPECT_EQ(run(keys, true), 0) << keys;
        EXPECT_EQ(dataSets.setCount, 2) << keys;
        EXPECT_EQ(dataSets.pointCount, 3) << keys;
    }
    EXPECT_EQ(run("{CtrlY}{AltP}x", true), 0);
    EXPECT_EQ(dataSets.setCount, 1);
}

TEST_F(ScanTree, BarsOfTheYearTotalsAfterTheYearView) {
    makeUsualTree();
    EXPECT_EQ(run("x", true), 0);
    // A copy is needed because the next run replaces the canvas.
    Screen yearView = canvas.screen;
    EXPECT_EQ(run("xB", true), 0);
    EXPECT_EQ(view.plotType, PlotType::Bar);
    EXPECT_EQ(dataSets.setCount, 1);
    EXPECT_EQ(dataSets.pointCount, 81);
    EXPECT_NE(canvas.screen.pixels, yearView.pixels);
    // Set 1's bars are yellow; the three non-zero years are the last three
    // points, at the right of the plot.
    int yellowLeft = 640;
    // Finds the leftmost yellow pixel. The starting value 640 survives if there is none, and the
    // last check then fails; a result above 400 shows that the left of the plot has no bar.
    for (int y = 0; y < canvas.screen.height; ++y) {
        for (int x = 0; x < canvas.screen.width; ++x) {
            if (getPixel(canvas, x, y) == 14) {
                yellowLeft = std::min(yellowLeft, x);
            }
        }
    }
    EXPECT_GT(yellowLeft, 400);
    EXPECT_LT(yellowLeft, 640);
}

// One file means one extension and one directory, each the whole of its pie. Three points around
// each centre must then have the same colour, with no second slice between them.
TEST_F(ScanTree, ASingleFileGivesTwoFullDiscs) {
    makeFile("only.bin", 4096, 2020);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(dataSets.pointCount, 1);
    for (int x : {159, 477}) {
        EXPECT_EQ(getPixel(canvas, x - 60, 201), 1) << x;
        EXPECT_EQ(getPixel(canvas, x + 60, 201 + 40), 1) << x;
        EXPECT_EQ(getPixel(canvas, x, 201 - 60), 1) << x;
    }
}

TEST_F(ScanTree, MoreDirectoriesThanExtensions) {
    makeFile("a/x.txt", 1, 2020);
    makeFile("b/y.txt", 2, 2020);
    makeFile("c/z.txt", 3, 2020);
    EXPECT_EQ(run(), 0);
    // The root holds no file directly, so it is not among the directories: a, b and c make three.
    // The single extension totals 1 + 2 + 3 = 6, and set 1 has no points 2 and 3.
    EXPECT_EQ(extCount(usage), 1);
    EXPECT_EQ(dirCount(usage), 3);
    EXPECT_EQ(dataSets.pointCount, 3);
    EXPECT_EQ(setValues(1), (std::vector<double>{6, -1, -1}));
    EXPECT_EQ(setValues(2), (std::vector<double>{1, 2, 3}));
}

// Directories alone do not count as something to show: the run fails and writes no picture.
TEST_F(ScanTree, EmptyTreeEndsWithNoFilesFound) {
    fs::create_directories(root / "empty" / "deeper");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(output, "No files found\n");
    EXPECT_FALSE(fs::exists(png));
}

// What counts is that files were found, not that they hold bytes: with all totals 0, both views
// are still reached.
TEST_F(ScanTree, FilesOfSizeZeroStillGiveTheViews) {
    makeFile("zero.dat", 0, 2020);
    makeFile("sub/zero", 0, 2020);
    EXPECT_EQ(run("x", true), 0);
    EXPECT_EQ(output, "");
    EXPECT_EQ(dataSets.setCount, 1);
    EXPECT_EQ(extCount(usage), 2);
    EXPECT_EQ(dirCount(usage), 2);
}

// The tables have no caps: more extensions than a data file has points.
TEST_F(ScanTree, MoreEntriesThanADataFileHolds) {
    // Each number after the dot is an extension of its own, while all files share one directory.
    // Set 1 is thus full to the last point and set 2 has only its first.
    for (int i = 0; i < MaxPoints + 72; ++i) {
        std::ofstream(root / (std::string("f.") += std::to_string(i))) << "y";
    }
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(extCount(usage), MaxPoints + 72);
    EXPECT_EQ(dataSets.pointCount, MaxPoints + 72);
    EXPECT_TRUE(pointPresent(1, MaxPoints + 72));
    EXPECT_FALSE(pointPresent(2, MaxPoints + 72));
    EXPECT_TRUE(pointPresent(2, 1));
}

// The notes about unreadable directories, as the walk left its record.
TEST(WalkNotes, WordingOfTheNotes) {
    struct Row {
        const char* what;
        UnreadableDirectories unreadable;
        const char* notes;
    };
    // The record holds, in order, the count, the first path and its errno, whether that is the
    // root, then the count, first path and errno of those lacking descriptors. The second note
    // names its path only when it differs from the one already given.
    const Row rows[] = {
        {"all read", {}, ""},
        {"one", {1, "/x/y", EACCES, false, 0, "", 0},
         "vp: 1 directory could not be read (first: /x/y: Permission denied)\n"},
        {"three", {3, "/x/y", EACCES, false, 0, "", 0},
         "vp: 3 directories could not be read (first: /x/y: Permission denied)\n"},
        {"the root", {1, "/root", EACCES, true, 0, "", 0}, "vp: /root: Permission denied\n"},
        {"the root, lacking descriptors", {1, "/r/", EMFILE, true, 1, "/r/", EMFILE},
         "vp: /r/: Too many open files\n"
         "vp: the scan is partial: 1 directory not read for want of file descriptors\n"},
        {"first lacking descriptors", {2, "/a", EMFILE, false, 2, "/a", EMFILE},
         "vp: 2 directories could not be read (first: /a: Too many open files)\n"
         "vp: the scan is partial: 2 directories not read for want of file descriptors\n"},
        {"later lacking descriptors", {4, "/a", EACCES, false, 1, "/a/b", ENFILE},
         "vp: 4 directories could not be read (first: /a: Permission denied)\n"
         "vp: the scan is partial: 1 directory not read for want of file descriptors"
         " (first: /a/b: Too many open files in system)\n"},
    };
    for (const Row& row : rows) {
        // Each row gets a fresh string, and the capture is taken off before that string goes out
        // of scope.
        std::string notes;
        setNoteCapture(&notes);
        noteUnreadableDirectories(row.unreadable);
        setNoteCapture(nullptr);
        EXPECT_EQ(notes, row.notes) << row.what;
    }
}

TEST_F(ScanTree, UnreadableDirectoriesAreNotedAfterTheScan) {
    makeFile("a.txt", 10, 2020);
    for (const char* name : {"closed1/f", "open/closed2/f", "open/closed3/f", "open/g"}) {
        makeFile(name, 1, 2020);
    }
    for (const char* name : {"closed1", "open/closed2", "open/closed3"}) {
        fs::permissions(root / name, fs::perms::none);
    }
    {
        // Permission bits do not stop a privileged user, so the test is skipped when the directory
        // can be read regardless.
        walktest::WithoutReadRights rights((root / "closed1").string());
        if (rights.stillReadable()) {
            GTEST_SKIP() << "running with the right to read any directory";
        }
        EXPECT_EQ(run(), 0);
    }
    for (const char* name : {"closed1", "open/closed2", "open/closed3"}) {
        fs::permissions(root / name, fs::perms::owner_all);
    }
    EXPECT_EQ(output, "");
    EXPECT_EQ(notes, "vp: 3 directories could not be read (first: " + (root / "closed1").string() +
                         ": Permission denied)\n");
    // Only the root, with a.txt, and open, with g, have files that could be counted; the three
    // closed directories are left out of the table.
    EXPECT_EQ(dirCount(usage), 2);
}

TEST_F(ScanTree, UnreadableRootGivesItsReasonWithNoFilesFound) {
    makeFile("f.txt", 10, 2020);
    fs::permissions(root, fs::perms::none);
    // Declared outside the block so that the checks come after the permissions are restored.
    int code = 0;
    {
        walktest::WithoutReadRights rights(root.string());
        if (rights.stillReadable()) {
            // GTEST_SKIP returns at once, so the permissions must be restored before it.
            fs::permissions(root, fs::perms::owner_all);
            GTEST_SKIP() << "running with the right to read any directory";
        }
        code = run();
    }
    fs::permissions(root, fs::perms::owner_all);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(output, "No files found\n");
    EXPECT_EQ(notes, "vp: " + root.string() + ": Permission denied\n");
    EXPECT_FALSE(fs::exists(png));
}

// Out of descriptors, the one subdirectory holding files cannot be opened:
// that is said, not just "No files found".
TEST_F(ScanTree, RunningOutOfDescriptorsIsNoted) {
    makeFile("sub/f.txt", 10, 2020);
    tzset();  // the time zone is read before no descriptor is left for it
    // dup returns the lowest free descriptor, which is closed again at once; only its number is
    // wanted.
    int lowestFree = dup(0);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    // The limit is one more than the highest number allowed: if 3 is free, a limit of 4 leaves
    // just descriptor 3. The root takes it, and opening sub fails. Only the soft limit is lowered,
    // so it can be raised again.
    tight.rlim_cur = static_cast<rlim_t>(lowestFree) + 1;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    // One thread: starting threads with no descriptor left trips the
    // sanitizers' own checks (they need a pipe); the walk itself fares the
    // same on any number (WalkThreads.NoThreadHoldsMoreThanTwoDirectoriesOpen).
    RunResult result = runCaptured({"vp", "--png", png, "--threads", "1", root.string()});
    // Restored before the checks, as the tests and the clean-up need descriptors themselves.
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "No files found\n");
    EXPECT_EQ(result.notes, "vp: 1 directory could not be read (first: " + (root / "sub").string() +
                                ": Too many open files)\n"
                                "vp: the scan is partial: 1 directory not read for want of file descriptors\n");
    EXPECT_EQ(presenterTitle(), "Vantplot - " + root.string() + " (1 unreadable, partial totals)");
}

}  // namespace
