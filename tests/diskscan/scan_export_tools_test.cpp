// Scan exports shared with ncdu and gdu, through the tools themselves: our
// export of a made tree opened by each with the same totals, and their own
// exports of that tree (with and without mtime, hard links, a directory
// that cannot be read) read by our reader with the totals counted here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "tests/support/scan_export_support.h"
#include "tests/support/walk_tree.h"

namespace {

using namespace exporttest;
using walktest::TempTree;

constexpr const char* BadName = "bad\xff\xfe.dat";  // not UTF-8
constexpr const char* OddName = "we\"ird\\na\nme\t.x";

// A tree with the awkward entries: names that are not UTF-8 or hold quotes
// and line ends, a file of three links, a sparse file past 4 GiB, a link,
// a FIFO, an empty directory and nesting.
void makeTree(const TempTree& tree) {
    tree.file("a.txt", 5000, 2019);
    tree.file("plain", 0, 2001);
    tree.file(BadName, 1234, 2020);
    tree.file(OddName, 77, 2020);
    tree.file("caf\xc3\xa9.txt", 9, 2020);
    tree.dir("empty");
    tree.dir("sub");
    tree.file("sub/huge.img", std::int64_t{5} << 30, 2018);
    tree.file("sub/shared.bin", 70000, 2017);
    tree.dir("sub/deeper");
    tree.hardLink("sub/shared.bin", "sub/deeper/second.bin");
    tree.hardLink("sub/shared.bin", "third.bin");
    tree.dir("sub/deeper/deepest");
    tree.file("sub/deeper/deepest/leaf.c", 3, 2016);
    tree.link("a.txt", "link-to-a");
    walktest::check(mkfifo(tree.at("pipe").c_str(), 0644) == 0, "mkfifo");
}

// The first number of gdu's summary line ("  9249 /path").
std::int64_t leadingNumber(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

void requireTools() {
    ASSERT_TRUE(haveProgram("ncdu") && haveProgram("gdu"))
        << "ncdu and gdu are needed: sh tools/install-deps.sh --test";
}

// gdu counts every directory it loads as 4096 bytes of its own, whatever
// the file says.
constexpr std::int64_t GduDirectoryBytes = 4096;

TEST(ScanExportTools, OurExportReadsBackWithTheTreesTotals) {
    TempTree tree;
    makeTree(tree);
    const ExportTotals counted = countTree(tree.root);
    const ReadOutcome read = readTotals(exportOfTree(tree.root, 1798900000));
    ASSERT_TRUE(read.ok) << read.failure;
    EXPECT_EQ(read.totals.apparent, counted.apparent);
    EXPECT_EQ(read.totals.disk, counted.disk);
    EXPECT_EQ(read.totals.entries, counted.entries);
    EXPECT_EQ(read.totals.directories, counted.directories);
    EXPECT_EQ(read.totals.maxDepth, counted.maxDepth);
    EXPECT_EQ(read.totals.root, tree.root);
    EXPECT_TRUE(read.totals.names.count(BadName));
    EXPECT_TRUE(read.totals.names.count(OddName));
    EXPECT_EQ(read.info.progname, "vp");
    EXPECT_EQ(read.info.minor, 2);
    EXPECT_EQ(read.info.timestamp, 1798900000);
}

TEST(ScanExportTools, NcduReadsOurExportWithTheSameTotalsAndNames) {
    requireTools();
    TempTree tree;
    makeTree(tree);
    const std::string ours = exportOfTree(tree.root);
    const std::string file = tree.root + ".json";
    writeFile(file, ours);
    int status = 0;
    // ncdu writes what it read back out: its totals and names are ours.
    const std::string again =
        commandOutput("ncdu --ignore-config -f " + shellQuoted(file) + " -o - 2>&1", status);
    std::remove(file.c_str());
    ASSERT_EQ(status, 0) << again;
    const ReadOutcome read = readTotals(again);
    ASSERT_TRUE(read.ok) << read.failure;
    const ReadOutcome original = readTotals(ours);
    EXPECT_EQ(read.info.progname, "ncdu");
    EXPECT_EQ(read.totals.apparent, countTree(tree.root).apparent);
    EXPECT_EQ(read.totals.disk, original.totals.disk);
    EXPECT_EQ(read.totals.entries, original.totals.entries);
    EXPECT_EQ(read.totals.directories, original.totals.directories);
    // The names come back byte for byte, the one that is not UTF-8 too.
    EXPECT_EQ(read.totals.names, original.totals.names);
}

TEST(ScanExportTools, GduReadsOurExportWithTheSameTotals) {
    requireTools();
    TempTree tree;
    makeTree(tree);
    const ExportTotals counted = countTree(tree.root);
    const std::string file = tree.root + ".json";
    writeFile(file, exportOfTree(tree.root));
    int status = 0;
    const std::string apparent =
        commandOutput("gdu -f " + shellQuoted(file) + " -n -p --no-prefix -s -a 2>&1", status);
    ASSERT_EQ(status, 0) << apparent;
    const std::string disk = commandOutput("gdu -f " + shellQuoted(file) + " -n -p --no-prefix -s 2>&1", status);
    std::remove(file.c_str());
    ASSERT_EQ(status, 0) << disk;
    EXPECT_EQ(leadingNumber(apparent), counted.apparent + GduDirectoryBytes * counted.directories) << apparent;
    EXPECT_EQ(leadingNumber(disk), counted.disk + GduDirectoryBytes * counted.directories) << disk;
}

// What the walk itself writes, with the walk's own totals: ncdu and gdu
// read the same bytes from it as the walk counted, the names as they are.
TEST(ScanExportTools, TheWalksExportOpensInNcduAndGduWithTheWalksTotals) {
    requireTools();
    TempTree tree;
    makeTree(tree);
    WalkResult apparent;
    WalkResult allocated;
    const std::string ours = walkExport(tree.root, SizeKind::Apparent, apparent);
    walkExport(tree.root, SizeKind::Allocated, allocated);
    const ReadOutcome original = readTotals(ours);
    ASSERT_TRUE(original.ok) << original.failure;
    EXPECT_EQ(original.totals.apparent, apparent.bytes);
    EXPECT_EQ(original.totals.disk, allocated.bytes);
    EXPECT_EQ(original.totals.directories, apparent.directories);
    EXPECT_EQ(original.totals.root, tree.root);
    const std::string file = tree.root + ".json";
    writeFile(file, ours);
    int status = 0;
    const std::string again = commandOutput("ncdu --ignore-config -f " + shellQuoted(file) + " -o - 2>&1", status);
    ASSERT_EQ(status, 0) << again;
    const ReadOutcome read = readTotals(again);
    ASSERT_TRUE(read.ok) << read.failure;
    EXPECT_EQ(read.totals.apparent, apparent.bytes);
    EXPECT_EQ(read.totals.disk, allocated.bytes);
    EXPECT_EQ(read.totals.names, original.totals.names);
    const std::string gduApparent =
        commandOutput("gdu -f " + shellQuoted(file) + " -n -p --no-prefix -s -a 2>&1", status);
    ASSERT_EQ(status, 0) << gduApparent;
    const std::string gduDisk = commandOutput("gdu -f " + shellQuoted(file) + " -n -p --no-prefix -s 2>&1", status);
    std::remove(file.c_str());
    ASSERT_EQ(status, 0) << gduDisk;
    EXPECT_EQ(leadingNumber(gduApparent), apparent.bytes + GduDirectoryBytes * apparent.directories) << gduApparent;
    EXPECT_EQ(leadingNumber(gduDisk), allocated.bytes + GduDirectoryBytes * apparent.directories) << gduDisk;
}

// The tree with a directory that cannot be read by whoever runs the tool:
// as root the tools run as nobody (setpriv), so mode 0 keeps them out.
struct ClosedTree {
    TempTree tree;
    std::string runAs;  // the command's prefix
    std::int64_t closedBytes = 1111;

    ClosedTree() {
        makeTree(tree);
        tree.dir("closed");
        tree.file("closed/hidden.txt", closedBytes, 2020);
        tree.mode("closed", 0);
        walktest::check(chmod(tree.root.c_str(), 0755) == 0, "chmod root");
        if (geteuid() == 0) {
            runAs = "HOME=/ setpriv --reuid=65534 --regid=65534 --clear-groups ";
        }
    }
    // What a reader of the tree sees: all but the closed directory's file.
    ExportTotals expected() const {
        ExportTotals totals = countTree(tree.root);
        totals.apparent -= closedBytes;
        totals.disk -= 0;  // the file is a hole
        totals.entries -= 1;
        return totals;
    }
};

struct RealExport {
    const char* what;
    const char* command;  // %s: the tree
    bool mtimes;
    bool marksReadErrors;
    // gdu leaves the first link of a file out of its hard links (no hlnkc,
    // no ino): that file then counts twice, once unmarked and once for the
    // marked links, as gdu counts it when it loads the export itself.
    bool firstLinkUnmarked;
    bool keepsNameBytes;  // gdu writes U+FFFD for bytes that are not UTF-8
};

// A case is named by its tool and options, so that its test's name stays the
// same from one build to the next (the bytes of the record hold pointers).
void PrintTo(const RealExport& real, std::ostream* out) { *out << real.what; }

class ScanExportRealExports : public ::testing::TestWithParam<RealExport> {};

TEST_P(ScanExportRealExports, ReadWithTheTotalsCountedHere) {
    requireTools();
    const RealExport& real = GetParam();
    if (geteuid() == 0 && !haveProgram("setpriv")) {
        GTEST_SKIP() << "no setpriv to run the tools without the right to read every directory";
    }
    ClosedTree closed;
    const std::string file = closed.tree.root + ".json";
    std::string command = real.command;
    command.replace(command.find("%s"), 2, shellQuoted(closed.tree.root));
    int status = 0;
    const std::string said =
        commandOutput(closed.runAs + command + " >" + shellQuoted(file) + " 2>/dev/null", status);
    ASSERT_EQ(status, 0) << said;
    const ReadOutcome read = readTotalsOfFile(file);
    std::remove(file.c_str());
    ASSERT_TRUE(read.ok) << real.what << ": " << read.failure;
    const ExportTotals expected = closed.expected();
    const std::int64_t twice = real.firstLinkUnmarked ? 70000 : 0;
    EXPECT_EQ(read.totals.apparent, expected.apparent + twice) << real.what;
    EXPECT_EQ(read.totals.disk, expected.disk) << real.what;  // the linked file is a hole
    EXPECT_EQ(read.totals.entries, expected.entries) << real.what;
    EXPECT_EQ(read.totals.directories, expected.directories) << real.what;
    EXPECT_EQ(read.totals.root, closed.tree.root) << real.what;
    EXPECT_EQ(read.totals.readErrors, real.marksReadErrors ? 1 : 0) << real.what;
    EXPECT_EQ(read.totals.withMtime, real.mtimes ? expected.entries + expected.directories : 0) << real.what;
    EXPECT_EQ(read.totals.names.count(BadName), real.keepsNameBytes ? 1u : 0u) << real.what;
    EXPECT_TRUE(read.totals.names.count(OddName)) << real.what;
}

INSTANTIATE_TEST_SUITE_P(Tools, ScanExportRealExports,
                         ::testing::Values(
                             RealExport{"ncdu -o", "ncdu --ignore-config -o - %s", false, true, false, true},
                             RealExport{"ncdu -e -o", "ncdu --ignore-config -e -o - %s", true, true, false, true},
                             RealExport{"gdu -o", "gdu -p -o - %s", true, false, true, false}));

}  // namespace
