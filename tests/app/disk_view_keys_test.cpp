// The keys of the disk views: the folder view of a disk scan and the
// folders opened from it (a folder opened by its key shows what a scan of
// that folder alone shows), and the years in calendar order.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/run_scene.h"
#include "chart/chart_driver.h"
#include "chart/x_labels.h"
#include "chart/x_readout.h"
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

std::string upperCased(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// The year labels the x axis shows when the run's sets are drawn as `kind`.
std::vector<std::string> axisLabels(RunState& run, PlotType kind) {
    run.view.plotType = kind;
    drawChart(kind, chartScene(run));
    const ChartScene scene = chartScene(run);
    int nameLeft = -1;
    std::vector<std::string> texts;
    for (const XLabel& label : xLabels(scene, xLabelRow(scene, "", nameLeft))) {
        texts.push_back(label.text);
    }
    return texts;
}

// Y puts the year view's totals in calendar order, from the first year
// holding bytes to the last, each point labelled with its year, and back in
// order by size.
TEST(Years, InCalendarOrderAndBack) {
    TempTree tree;
    makeTree(tree);
    RunResult calendar = runCaptured({"vp", "--png", "/dev/null", "--keys", " YB", tree.root});
    ASSERT_EQ(calendar.exitCode, 0) << calendar.notes;
    // 2015 tiny, 2016 d.h, 2017 m.c, 2018 x.img, 2019 b.c, 2020 a.txt, 2021 y.txt.
    EXPECT_EQ(setOne(calendar.ended), (std::vector<double>{10, 500, 3000, 6000, 200, 1000, 1000}));
    EXPECT_EQ(labelTexts(calendar.ended.sets.x.labels),
              (std::vector<std::string>{"", "2015", "2016", "2017", "2018", "2019", "2020", "2021"}));
    EXPECT_EQ(chartTitle(calendar.ended), "DISK SCAN FROM " + upperCased(tree.root) + ", YEARS 2015 TO 2021");
    const DiskLegends legends = diskLegends(calendar.ended);
    ASSERT_GE(legends.years.size(), 2u);
    EXPECT_EQ(legends.years[0].entry, 4);  // 2018, the largest, is the fourth point
    const RunResult back = runCaptured({"vp", "--png", "/dev/null", "--keys", " YYB", tree.root});
    EXPECT_EQ(back.ended.sets.pointCount, YearCount);
    EXPECT_FALSE(hasLabels(back.ended.sets.x));
    TempTree out;
    // Back in order by size, every chart of the years is the one it was.
    const std::pair<const char*, const char*> same[] = {
        {" YY", " "}, {" YYL", " L"}, {" YLY", " L"}, {" YBYS", " S"}, {" YCY", " C"}, {" YLYN", " LN"},
        // The crosshair on a pie after the labels went: as if they never came.
        {" YLIYH", " LIH"}, {" YLIY{Right 2}H", " LI{Right 2}H"},
    };
    for (const auto& [keys, plain] : same) {
        EXPECT_TRUE(picture(out, {"--keys", keys, tree.root}) == picture(out, {"--keys", plain, tree.root})) << keys;
    }
    // Only in the year view; the order stays for a folder opened later.
    EXPECT_TRUE(picture(out, {"--keys", " FY", tree.root}) == picture(out, {"--keys", " F", tree.root}));
    const RunResult opened = runCaptured({"vp", "--png", "/dev/null", "--keys", " YF2 ", tree.root});
    EXPECT_EQ(setOne(opened.ended), (std::vector<double>{500, 3000}));
    EXPECT_EQ(labelTexts(opened.ended.sets.x.labels), (std::vector<std::string>{"", "2016", "2017"}));
}

// The years stand under the points of every chart that has an x axis, and
// the crosshair's readout names the year it is on.
TEST(Years, TheAxisAndTheReadoutNameTheYears) {
    TempTree tree;
    makeTree(tree);
    RunResult run = runCaptured({"vp", "--png", "/dev/null", "--keys", " Y", tree.root});
    ASSERT_EQ(run.exitCode, 0) << run.notes;
    const std::vector<std::string> all = {"2015", "2016", "2017", "2018", "2019", "2020", "2021"};
    for (const PlotType kind : {PlotType::Bar, PlotType::Line, PlotType::Curve, PlotType::Stacked}) {
        EXPECT_EQ(axisLabels(run.ended, kind), all) << static_cast<int>(kind);
    }
    axisLabels(run.ended, PlotType::Line);
    EXPECT_EQ(xReadoutText(run.ended.frame, pointToX(run.ended.frame, 4)), "x: 2018");
    // Over 48 years the labels are thinned to every few years, none touching.
    TempTree wide;
    for (int year = 1980; year <= 2027; year += 47) {
        wide.file("f" + std::to_string(year), 100, year);
    }
    RunResult spanned = runCaptured({"vp", "--png", "/dev/null", "--keys", " Y", wide.root});
    ASSERT_EQ(spanned.ended.sets.pointCount, 48);
    for (const PlotType kind : {PlotType::Bar, PlotType::Line}) {
        const std::vector<std::string> texts = axisLabels(spanned.ended, kind);
        ASSERT_GE(texts.size(), 5u) << static_cast<int>(kind);
        EXPECT_EQ(texts.front(), "1980");
        const int step = std::stoi(texts[1]) - std::stoi(texts[0]);
        EXPECT_GT(step, 1);
        for (std::size_t k = 1; k < texts.size(); ++k) {
            EXPECT_EQ(std::stoi(texts[k]) - std::stoi(texts[k - 1]), step) << texts[k];
        }
    }
}

// A folder opened from the folder view shows its years as a scan of that
// folder alone does, by size or in calendar order.
TEST(Years, InAnOpenedFolder) {
    TempTree tree;
    TempTree out;
    makeTree(tree);
    const std::pair<const char*, const char*> cases[] = {
        {" F2 Y", " Y"}, {" F2 YL", " YL"}, {" F2 YB{Right}", " YB{Right}"}, {" YF2 ", " Y"},
        {" YF2 L", " YL"}, {" YF2 Y", " YY"}, {" F1 F1 YS", " YS"},
    };
    for (const auto& [keys, own] : cases) {
        const std::string folder = std::string(keys).starts_with(" F1 F1") ? "big/inner" : "mid";
        EXPECT_TRUE(picture(out, {"--keys", keys, tree.root}) == picture(out, {"--keys", own, tree.at(folder)}))
            << keys;
    }
}

}  // namespace
