// Saved scans in whole runs: --export beside the views and the report.
#include <gtest/gtest.h>
#include <dirent.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/scan_source.h"
#include "tests/app/program_run.h"
#include "tests/support/scan_export_support.h"
#include "tests/support/walk_tree.h"

namespace {

using walktest::TempTree;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    EXPECT_EQ(readFile(out.at("export.tsv")), readFile(out.at("plain.tsv")));
    EXPECT_TRUE(readFile(out.at("export.png")) == readFile(out.at("plain.png")));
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

}  // namespace
