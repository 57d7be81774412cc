// The keys of the disk views: the folder view of a disk scan and the
// folders opened from it (a folder opened by its key shows what a scan of
// that folder alone shows), and the years in calendar order.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "app/run_scene.h"
#include "data/data_sets.h"
#include "diskscan/usage_tables.h"
#include "tests/app/program_run.h"
#include "tests/support/walk_tree.h"

namespace {

using walktest::TempTree;

// By whole size: big (7000 below it, none of its own), mid (3000 of its
// own and 500 below), the root's own files (1200), tiny (10).
void makeTree(const TempTree& tree) {
    tree.file("a.txt", 1000, 2020);
    tree.file("b.c", 200, 2019);
    tree.dir("big");
    tree.dir("big/inner");
    tree.file("big/inner/x.img", 6000, 2018);
    tree.file("big/inner/y.txt", 1000, 2021);
    tree.dir("mid");
    tree.file("mid/m.c", 3000, 2017);
    tree.dir("mid/deeper");
    tree.file("mid/deeper/d.h", 500, 2016);
    tree.dir("tiny");
    tree.file("tiny/t", 10, 2015);
    tree.dir("empty");
}

std::string picture(const TempTree& out, const std::vector<std::string>& args) {
    std::vector<std::string> command = {"vp", "--png", out.at("shot.png")};
    command.insert(command.end(), args.begin(), args.end());
    const RunResult run = runCaptured(command);
    EXPECT_EQ(run.exitCode, 0) << run.notes;
    return fileBytes(out.at("shot.png"));
}

TEST(Folders, TheFolderViewRanksTheSubfoldersByTheirWholeSize) {
    TempTree tree;
    makeTree(tree);
    const RunResult run = runCaptured({"vp", "--png", "/dev/null", "--keys", " F", tree.root});
    ASSERT_EQ(run.exitCode, 0) << run.notes;
    const DiskLegends legends = diskLegends(run.ended);
    EXPECT_EQ(legends.onePieTitle, "Disk space usage by folder");
    std::vector<std::string> rows;
    for (const LegendRow& row : legends.years) {
        rows.push_back(row.text + " | " + row.rightText);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{" 1 BIG | 7,000", " 2 MID | 3,500", "   (files in this folder) | 1,200",
                                              " 4 TINY | 10", " 5 EMPTY | 0"}));
    EXPECT_EQ(run.ended.sets.setCount, 1);
    EXPECT_EQ(run.ended.sets.pointCount, 5);
}

// Opening a folder shows the first view and the year view of a scan of that
// folder alone, pixel for pixel; U goes back to the folder view it came from.
TEST(Folders, AnOpenedFolderShowsWhatItsOwnScanShows) {
    TempTree tree;
    TempTree out;
    makeTree(tree);
    struct Case {
        std::string keys;     // on the whole tree
        std::string folder;   // the scan of the folder alone
        std::string ownKeys;  // and its keys
    };
    const Case cases[] = {
        {" F1", "big", ""},
        {" F2", "mid", ""},
        {" F2 ", "mid", " "},
        {" F2{CtrlY}", "mid", "{CtrlY}"},
        {" F2 B", "mid", " B"},
        {" F1 F1", "big/inner", ""},
        {" F1 F1 U1", "big/inner", ""},
        {" F4 ", "tiny", " "},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(picture(out, {"--keys", c.keys, tree.root}) ==
                    picture(out, {"--keys", c.ownKeys, tree.at(c.folder)}))
            << c.keys;
    }
    EXPECT_TRUE(picture(out, {"--keys", " F1 U", tree.root}) == picture(out, {"--keys", " F", tree.root}));
    // The row of the files here, a row past the last and U at the root do nothing.
    for (const char* keys : {" F3", " F7", " FU", " F9"}) {
        EXPECT_TRUE(picture(out, {"--keys", keys, tree.root}) == picture(out, {"--keys", " F", tree.root})) << keys;
    }
    // An empty folder opens too.
    EXPECT_EQ(runCaptured({"vp", "--png", "/dev/null", "--keys", " F5 B", tree.root}).exitCode, 0);
}

// The folder keys are the disk views' own: on a data file, and before the
// year view, they do nothing.
TEST(Folders, TheKeysDoNothingElsewhere) {
    TempTree out;
    std::ofstream(out.at("data.txt")) << "1 2\n3 4\n";
    EXPECT_TRUE(picture(out, {"--keys", "F1U", out.at("data.txt")}) == picture(out, {out.at("data.txt")}));
    TempTree tree;
    makeTree(tree);
    // At the first view's wait F only moves on to the year view, as any key does.
    EXPECT_TRUE(picture(out, {"--keys", "F", tree.root}) == picture(out, {"--keys", " ", tree.root}));
    EXPECT_TRUE(picture(out, {"--keys", " 1", tree.root}) == picture(out, {"--keys", " ", tree.root}));
}

std::vector<double> setOne(const RunState& run) {
    std::vector<double> values;
    for (int i = 1; i <= run.sets.pointCount; ++i) {
        values.push_back(pointValue(run.sets, 1, i));
    }
    return values;
}

// Y puts the year view's totals in calendar order, from the first year
// holding bytes to the last, and back in order by size.
TEST(Years, InCalendarOrderAndBack) {
    TempTree tree;
    makeTree(tree);
    const RunResult calendar = runCaptured({"vp", "--png", "/dev/null", "--keys", " YB", tree.root});
    ASSERT_EQ(calendar.exitCode, 0) << calendar.notes;
    // 2015 tiny, 2016 d.h, 2017 m.c, 2018 x.img, 2019 b.c, 2020 a.txt, 2021 y.txt.
    EXPECT_EQ(setOne(calendar.ended), (std::vector<double>{10, 500, 3000, 6000, 200, 1000, 1000}));
    std::string root = tree.root;
    for (char& c : root) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(chartTitle(calendar.ended), "DISK SCAN FROM " + root + ", YEARS 2015 TO 2021 FROM POINT 1");
    const DiskLegends legends = diskLegends(calendar.ended);
    ASSERT_GE(legends.years.size(), 2u);
    EXPECT_EQ(legends.years[0].entry, 4);  // 2018, the largest, is the fourth point
    const RunResult back = runCaptured({"vp", "--png", "/dev/null", "--keys", " YYB", tree.root});
    EXPECT_EQ(back.ended.sets.pointCount, YearCount);
    TempTree out;
    EXPECT_TRUE(picture(out, {"--keys", " YY", tree.root}) == picture(out, {"--keys", " ", tree.root}));
    EXPECT_TRUE(picture(out, {"--keys", " YYL", tree.root}) == picture(out, {"--keys", " L", tree.root}));
    // Only in the year view; the order stays for a folder opened later.
    EXPECT_TRUE(picture(out, {"--keys", " FY", tree.root}) == picture(out, {"--keys", " F", tree.root}));
    const RunResult opened = runCaptured({"vp", "--png", "/dev/null", "--keys", " YF2 ", tree.root});
    EXPECT_EQ(setOne(opened.ended), (std::vector<double>{500, 3000}));
}

}  // namespace
