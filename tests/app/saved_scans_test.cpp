// Saved scans in whole runs: --export beside the views and the report,
// --load in place of a walk, --compare with an earlier scan.
#include <gtest/gtest.h>
#include <dirent.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/run_scene.h"
#include "app/scan_source.h"
#include "data/data_sets.h"
#include "tests/app/program_run.h"
#include "tests/support/scan_export_support.h"
#include "tests/support/walk_tree.h"

namespace {

using walktest::TempTree;

std::vector<std::string> namesIn(const std::string& dir) { return exporttest::sortedNames(dir); }

void makeTree(const TempTree& tree) {
    tree.file("a.txt", 100, 2020);
    tree.file("b.c", 50, 2019);
    tree.dir("sub");
    tree.file("sub/d.txt", 10, 2024);
    tree.hardLink("sub/d.txt", "sub/e.txt");
    tree.dir("sub/empty");
}

// The export written inside the tree it saves is no part of it: the
// report and the picture are those of the tree without it, and the file
// holds what the walk counted, with no temporary file left beside it.
TEST(Export, WrittenInsideTheTreeItSavesAndLeftOutOfIt) {
    TempTree tree;
    TempTree out;
    makeTree(tree);
    ASSERT_EQ(runCaptured({"vp", "--png", out.at("plain.png"), "--report", out.at("plain.tsv"), tree.root}).exitCode,
              0);
    const RunResult run = runCaptured({"vp", "--png", out.at("export.png"), "--report", out.at("export.tsv"),
                                       "--export", tree.at("scan.json"), tree.root});
    ASSERT_EQ(run.exitCode, 0) << run.notes;
    EXPECT_EQ(run.notes, "");
    EXPECT_EQ(fileBytes(out.at("export.tsv")), fileBytes(out.at("plain.tsv")));
    EXPECT_TRUE(fileBytes(out.at("export.png")) == fileBytes(out.at("plain.png")));
    EXPECT_EQ(namesIn(tree.root), (std::vector<std::string>{"a.txt", "b.c", "scan.json", "sub"}));
    const exporttest::ReadOutcome read = exporttest::readTotalsOfFile(tree.at("scan.json"));
    ASSERT_TRUE(read.ok) << read.failure;
    EXPECT_EQ(read.totals.apparent, 160);
    EXPECT_EQ(read.totals.entries, 4);
    EXPECT_EQ(read.totals.directories, 3);
    EXPECT_EQ(read.totals.root, tree.root);
    EXPECT_EQ(read.info.progname, "vp");
}

// "-" is standard output; a file that cannot be written is a note, the
// views are shown all the same and the run ends with 1.
TEST(Export, ToStandardOutputOrNotAtAll) {
    TempTree tree;
    makeTree(tree);
    RunResult run = runCaptured({"vp", "--png", "/dev/null", "--export", "-", tree.root});
    ASSERT_EQ(run.exitCode, 0) << run.notes;
    const exporttest::ReadOutcome read = exporttest::readTotals(run.output);
    ASSERT_TRUE(read.ok) << read.failure;
    EXPECT_EQ(read.totals.apparent, 160);
    run = runCaptured({"vp", "--png", "/dev/null", "--export", tree.at("missing/scan.json"), tree.root});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.notes, "vp: cannot write the export " + tree.at("missing/scan.json") +
                             ": No such file or directory\n");
    EXPECT_EQ(run.ended.usage.tree.nodes.size(), 3u);
}

// A relative root is saved under its full path.
TEST(Export, TheRootIsNamedByItsFullPath) {
    EXPECT_EQ(absoluteRoot("src", "/home/me"), "/home/me/src");
    EXPECT_EQ(absoluteRoot("/srv/www", "/home/me"), "/srv/www");
    EXPECT_EQ(absoluteRoot("src", "/"), "/src");
}

// A scan saved by --export and loaded shows the very pictures and report
// of a walk of that tree, the title naming the scanned root.
TEST(Load, AnExportShowsWhatTheWalkShowed) {
    TempTree tree;
    TempTree out;
    makeTree(tree);
    const std::string saved = out.at("scan.json");
    ASSERT_EQ(runCaptured({"vp", "--png", "/dev/null", "--export", saved, tree.root}).exitCode, 0);
    for (const std::string keys : {"", " ", " B", " L{Right 3}", " F", " F1", " F2 "}) {
        const RunResult walked =
            runCaptured({"vp", "--png", out.at("walked.png"), "--keys", keys, "--report", "-", tree.root});
        const RunResult loaded =
            runCaptured({"vp", "--png", out.at("loaded.png"), "--keys", keys, "--report", "-", "--load", saved});
        ASSERT_EQ(loaded.exitCode, 0) << loaded.notes;
        EXPECT_EQ(loaded.notes, "");
        EXPECT_EQ(loaded.output, walked.output) << "keys \"" << keys << "\"";
        EXPECT_TRUE(fileBytes(out.at("loaded.png")) == fileBytes(out.at("walked.png"))) << "keys \"" << keys << "\"";
    }
}

TEST(Load, BadFilesEndTheRunWithOneLine) {
    TempTree out;
    std::ofstream(out.at("cut.json")) << "[1,2,{},[{\"name\":\"/r\"},{\"name\":\"a\"";
    RunResult run = runCaptured({"vp", "--png", "/dev/null", "--load", out.at("cut.json")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.notes, "vp: " + out.at("cut.json") + ": byte 35: expected \",\" or \"}\", but the file ends\n");
    run = runCaptured({"vp", "--png", "/dev/null", "--load", out.at("none.json")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.notes, "vp: cannot read " + out.at("none.json") + ": No such file or directory\n");
    run = runCaptured({"vp", "--png", "/dev/null", "--load", out.at("none.json"), out.root});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.notes,
              "vp: --load takes the place of the DIRECTORY argument: give one or the other\n"
              "Try 'vp --help' for more information.\n");
}

// ncdu without -e saves no dates: the year view says so, and so does a note.
TEST(Load, AScanWithoutDatesSaysSoInTheYearView) {
    TempTree tree;
    TempTree out;
    makeTree(tree);
    int status = 0;
    exporttest::commandOutput("ncdu --ignore-config -o " + exporttest::shellQuoted(out.at("n.json")) + " " +
                                  exporttest::shellQuoted(tree.root) + " 2>/dev/null",
                              status);
    ASSERT_EQ(status, 0) << "ncdu is needed: sh tools/install-deps.sh --test";
    const RunResult run = runCaptured({"vp", "--png", "/dev/null", "--keys", " ", "--load", out.at("n.json")});
    ASSERT_EQ(run.exitCode, 0) << run.notes;
    EXPECT_EQ(run.notes, "vp: " + out.at("n.json") +
                             " holds no dates (saved without them, as ncdu -o does without -e): the year view has "
                             "none\n");
    EXPECT_EQ(diskLegends(run.ended).yearNote, "No dates are known: the scan was saved without them");
    EXPECT_EQ(run.ended.scanRoot, tree.root);
}

// An earlier scan of a tree saved, then the tree changed: docs grew,
// old/ went, new/ came.
struct ChangedTree {
    TempTree tree;
    TempTree out;
    std::string saved;
    ChangedTree() {
        tree.dir("docs");
        tree.dir("old");
        tree.file("docs/a.pdf", 30000, 2019);
        tree.file("old/gone.log", 7000, 2021);
        saved = out.at("old.json");
        EXPECT_EQ(runCaptured({"vp", "--png", "/dev/null", "--export", saved, tree.root}).exitCode, 0);
        walktest::removeTree(tree.at("old"));
        tree.file("docs/b.pdf", 90000, 2024);
        tree.dir("new");
        tree.file("new/n.txt", 12000, 2024);
    }
};

TEST(Compare, TheReportListsTheChangesLargestFirst) {
    ChangedTree changed;
    const std::string& root = changed.tree.root;
    const RunResult run =
        runCaptured({"vp", "--png", "/dev/null", "--report", "-", "--compare", changed.saved, root});
    ASSERT_EQ(run.exitCode, 0) << run.notes;
    EXPECT_EQ(run.output,
              "change\textension\tpdf\t30000\t120000\n"
              "change\textension\ttxt\t0\t12000\n"
              "change\textension\tlog\t7000\t0\n"
              "change\tdirectory\t" + root + "/docs\t30000\t120000\n"
              "change\tdirectory\t" + root + "/new\t0\t12000\n"
              "change\tdirectory\t" + root + "/old\t7000\t0\n"
              "change\tyear\t2024\t0\t102000\n"
              "change\tyear\t2021\t7000\t0\n"
              "change\ttotal\tbytes\t37000\t132000\n");
    // The same with the scan of now saved and loaded.
    const std::string now = changed.out.at("now.json");
    ASSERT_EQ(runCaptured({"vp", "--png", "/dev/null", "--export", now, root}).exitCode, 0);
    const RunResult loaded =
        runCaptured({"vp", "--png", "/dev/null", "--report", "-", "--compare", changed.saved, "--load", now});
    EXPECT_EQ(loaded.output, run.output);
}

// The views: the title says since when; the year changes are bars, which
// the key loop draws as Line or Bar but not as Stacked or Pie.
TEST(Compare, TheViewsHoldTheChanges) {
    ChangedTree changed;
    const std::string& root = changed.tree.root;
    const RunResult first = runCaptured({"vp", "--png", "/dev/null", "--compare", changed.saved, root});
    ASSERT_EQ(first.exitCode, 0) << first.notes;
    const std::string title = chartTitle(first.ended);
    EXPECT_NE(title.find(" SINCE 20"), std::string::npos) << title;
    const RunResult years = runCaptured({"vp", "--png", "/dev/null", "--keys", " ", "--compare", changed.saved, root});
    EXPECT_EQ(years.ended.view.plotType, PlotType::Bar);
    EXPECT_TRUE(years.ended.view.hasNegative);
    std::vector<double> values;
    for (int i = 1; i <= years.ended.sets.pointCount; ++i) {
        values.push_back(pointValue(years.ended.sets, 1, i));
    }
    EXPECT_EQ(values.front(), -7000);
    EXPECT_EQ(values.back(), 102000);
    TempTree pictures;
    auto shot = [&](const std::string& keys) {
        runCaptured({"vp", "--png", pictures.at("p.png"), "--keys", keys, "--compare", changed.saved, root});
        return fileBytes(pictures.at("p.png"));
    };
    EXPECT_TRUE(shot(" S") == shot(" "));
    EXPECT_TRUE(shot(" I") == shot(" "));
    EXPECT_FALSE(shot(" L") == shot(" "));
    // A folder gone since: opened from the folder view, its change is all loss.
    const RunResult gone =
        runCaptured({"vp", "--png", "/dev/null", "--keys", " F3", "--compare", changed.saved, root});
    ASSERT_EQ(gone.ended.disk.changes.extensions.size(), 1u);
    EXPECT_EQ(gone.ended.disk.changes.extensions[0].before, 7000);
    EXPECT_EQ(gone.ended.disk.changes.extensions[0].after, 0);
    EXPECT_EQ(gone.ended.disk.compared.below, "old");
    EXPECT_TRUE(shot(" F3 U") == shot(" F"));
}

// Y puts the year changes in calendar order, from the first year that
// changed to the last, each labelled with its year, and back; a folder
// opened keeps the order.
TEST(Compare, TheYearChangesInCalendarOrder) {
    ChangedTree changed;
    const std::string& root = changed.tree.root;
    const RunResult run =
        runCaptured({"vp", "--png", "/dev/null", "--keys", " Y", "--compare", changed.saved, root});
    ASSERT_EQ(run.exitCode, 0) << run.notes;
    std::vector<double> values;
    for (int i = 1; i <= run.ended.sets.pointCount; ++i) {
        values.push_back(pointValue(run.ended.sets, 1, i));
    }
    EXPECT_EQ(values, (std::vector<double>{-7000, 0, 0, 102000}));
    EXPECT_EQ(labelTexts(run.ended.sets.x.labels), (std::vector<std::string>{"", "2021", "2022", "2023", "2024"}));
    const std::string title = chartTitle(run.ended);
    EXPECT_TRUE(title.ends_with(", YEARS 2021 TO 2024")) << title;
    TempTree pictures;
    auto shot = [&](const std::string& keys) {
        runCaptured({"vp", "--png", pictures.at("p.png"), "--keys", keys, "--compare", changed.saved, root});
        return fileBytes(pictures.at("p.png"));
    };
    EXPECT_FALSE(shot(" Y") == shot(" "));
    EXPECT_TRUE(shot(" YY") == shot(" "));
    EXPECT_TRUE(shot(" YLY") == shot(" L"));
    EXPECT_TRUE(shot(" YLYH") == shot(" LH"));
    // docs/ opened: only its 2024 grew.
    const RunResult opened =
        runCaptured({"vp", "--png", "/dev/null", "--keys", " YF1 ", "--compare", changed.saved, root});
    EXPECT_EQ(opened.ended.disk.compared.below, "docs");
    EXPECT_EQ(labelTexts(opened.ended.sets.x.labels), (std::vector<std::string>{"", "2024"}));
}

TEST(Compare, ABadEarlierScanEndsTheRun) {
    TempTree out;
    std::ofstream(out.at("bad.json")) << "[1,2,{}";
    const RunResult run = runCaptured({"vp", "--png", "/dev/null", "--compare", out.at("bad.json"), out.root});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.notes, "vp: " + out.at("bad.json") + ": byte 8: expected \",\", but the file ends\n");
}

}  // namespace
