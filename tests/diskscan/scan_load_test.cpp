// The usage tables from a saved scan: the walk's own export gives back the
// walk's tables, the files ncdu and gdu write give the totals of the tree
// they saved, and a file that is refused leaves nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>

#include "diskscan/scan_load.h"
#include "diskscan/usage_tables.h"
#include "platform/keyboard.h"
#include "platform/text_file.h"
#include "tests/support/scan_export_support.h"
#include "tests/support/usage_rows.h"
#include "tests/support/walk_tree.h"

namespace {

using namespace exporttest;
using walktest::TempTree;

// Files, links, a FIFO, hard links across directories, a read-only
// directory (counted as an entry of its parent besides being walked), an
// empty directory, names that are no UTF-8, dates over several years.
void makeTree(const TempTree& tree) {
    tree.file("a.txt", 5000, 2019);
    tree.file("b.txt", 7, 2020);
    tree.file("noext", 11, 2001);
    tree.file("odd\xff.dat", 1234, 2020);
    tree.dir("sub", 2018);
    // 5 GiB, so a size or total cut to 32 bits would show.
    tree.file("sub/big.img", std::int64_t{5} << 30, 2018);
    tree.file("sub/shared.bin", 70000, 2017);
    // Both names share one file of 70000 bytes in different directories, so its size must be
    // counted once however the two are met.
    tree.hardLink("sub/shared.bin", "shared-again.bin");
    tree.dir("sub/locked", 2016);
    tree.file("sub/locked/inside.c", 3, 2016);
    // The mode is set after inside.c is made, because without write permission an ordinary user
    // could no longer create a file there.
    tree.mode("sub/locked", 0555);
    tree.dir("empty");
    tree.link("a.txt", "link");
    walktest::check(mkfifo(tree.at("pipe").c_str(), 0644) == 0, "mkfifo");
}

// The three views of the usage tables that a test compares at once. The defaulted comparison makes
// two of them equal only if every extension, directory and year agrees.
struct Tables {
    UsageRows extensions;
    UsageRows directories;
    std::map<int, std::int64_t> years;
    bool operator==(const Tables&) const = default;
};

Tables tablesOf(const UsageTables& usage, const std::string& root) {
    return Tables{extensionRows(usage), directoryRows(usage, root), yearTotals(usage)};
}

// Loads an export held in memory. The load is over before this returns, so the text has to live
// only as long as the call. The size kind selects which of the two sizes goes into the tables.
LoadResult loadBytes(const std::string& bytes, UsageTables& usage, SizeKind kind = SizeKind::Apparent) {
    TextFile file;
    openTextMemory(bytes, file);
    LoadControl control;
    control.sizeKind = kind;
    return loadScan(file, usage, control);
}

TEST(ScanLoad, TheWalksExportGivesBackTheWalksTables) {
    TempTree tree;
    makeTree(tree);
    // The sparse file takes 5 GiB in one kind and next to nothing in the other, so the export, the
    // direct walk and the load must all use the same kind to be comparable.
    for (SizeKind kind : {SizeKind::Apparent, SizeKind::Allocated}) {
        WalkResult walked;
        const std::string saved = walkExport(tree.root, kind, walked);
        // walkExport returns the file and the walk's totals but not its tables, so the tree is
        // walked a second time to fill tables for the comparison.
        UsageTables walkedTables;
        fillYearTable(walkedTables);
        resetKeyboard();
        WalkControl control;
        control.sizeKind = kind;
        walkDirectory(tree.root, walkedTables, control);
        UsageTables loadedTables;
        const LoadResult loaded = loadBytes(saved, loadedTables, kind);
        ASSERT_FALSE(loaded.failed) << scanExportFailureText(loaded.failure);
        EXPECT_EQ(tablesOf(loadedTables, tree.root), tablesOf(walkedTables, tree.root));
        EXPECT_EQ(loaded.walked.files, walked.files);
        EXPECT_EQ(loaded.walked.bytes, walked.bytes);
        EXPECT_EQ(loaded.walked.directories, walked.directories);
        EXPECT_EQ(loaded.root, tree.root);
        EXPECT_EQ(loaded.undated, 0);
        // The node count catches extra or lost nodes that the rows and totals would not show.
        EXPECT_EQ(loadedTables.tree.nodes.size(), walkedTables.tree.nodes.size());
    }
    // Write permission has to come back before an ordinary user can delete inside.c along with the
    // tree.
    tree.mode("sub/locked", 0755);
}

// What the tools write of a tree: the totals counted here, unreadable
// directories as the walk counts them, no years without dates.
TEST(ScanLoad, TheToolsExportsGiveTheTreesTotals) {
    ASSERT_TRUE(haveProgram("ncdu") && haveProgram("gdu")) << "sh tools/install-deps.sh --test";
    TempTree tree;
    makeTree(tree);
    tree.mode("sub/locked", 0755);
    const ExportTotals counted = countTree(tree.root);
    struct Tool {
        const char* command;
        bool dates;
        std::int64_t twice;  // gdu's first link is no link: the file counts twice
    };
    for (const Tool& tool : {Tool{"ncdu --ignore-config -o - ", false, 0}, Tool{"ncdu --ignore-config -e -o - ", true, 0},
                             Tool{"gdu -p -o - ", true, 70000}}) {
        int status = 0;
        // Error output is dropped so that the captured text is the export alone.
        const std::string saved = commandOutput(tool.command + shellQuoted(tree.root) + " 2>/dev/null", status);
        ASSERT_EQ(status, 0) << tool.command;
        UsageTables usage;
        const LoadResult loaded = loadBytes(saved, usage);
        ASSERT_FALSE(loaded.failed) << tool.command << scanExportFailureText(loaded.failure);
        EXPECT_EQ(loaded.walked.bytes, counted.apparent + tool.twice) << tool.command;
        EXPECT_EQ(loaded.walked.files, counted.entries) << tool.command;
        EXPECT_EQ(loaded.walked.directories, counted.directories) << tool.command;
        EXPECT_EQ(loaded.dated > 0, tool.dates) << tool.command;
        EXPECT_EQ(loaded.undated > 0, !tool.dates) << tool.command;
        EXPECT_EQ(yearTotals(usage).empty(), !tool.dates) << tool.command;
        std::int64_t directoryTotal = 0;
        // Directory numbers start at 1 and run up to dirCount itself. Each holds only the bytes of
        // its own files, not those below it, so the plain sum must give the whole total without
        // counting anything twice.
        for (int i = 1; i <= dirCount(usage); ++i) {
            directoryTotal += directoryBytes(usage, i);
        }
        EXPECT_EQ(directoryTotal, loaded.walked.bytes) << tool.command;
    }
}

TEST(ScanLoad, ExcludedAndUnreadableEntries) {
    const std::string saved =
        "[1,2,{},[{\"name\":\"/r\"},"
        "{\"name\":\"kept.c\",\"asize\":5,\"mtime\":1700000000},"
        "{\"name\":\"skipped.o\",\"asize\":99,\"excluded\":\"pattern\"},"
        "{\"name\":\"proc\",\"excluded\":\"kernfs\"},"
        "[{\"name\":\"closed\",\"read_error\":true}],"
        "[{\"name\":\"part\",\"read_error\":true},{\"name\":\"x.c\",\"asize\":2}]]]";
    UsageTables usage;
    const LoadResult loaded = loadBytes(saved, usage);
    ASSERT_FALSE(loaded.failed) << scanExportFailureText(loaded.failure);
    // Only the entry excluded by a pattern counts here; the "kernfs" one is taken as an entry
    // instead. The 99 bytes of skipped.o therefore appear in no total, which leaves 5 + 2 = 7.
    EXPECT_EQ(loaded.walked.excluded, 1);
    // Both closed and part carry a read error. What part did list is still loaded, so x.c adds its
    // 2 bytes.
    EXPECT_EQ(loaded.walked.unreadable.count, 2);
    // The path kept is that of the first unreadable directory in file order, built from the root's
    // name.
    EXPECT_EQ(loaded.walked.unreadable.firstPath, "/r/closed");
    EXPECT_FALSE(loaded.walked.unreadable.rootUnreadable);
    EXPECT_EQ(loaded.walked.bytes, 7);
    EXPECT_EQ(loaded.walked.files, 2);
    // The mount point counts as the walk counts one: an entry of 0 bytes.
    EXPECT_EQ(extensionRows(usage), (UsageRows{{"c", 7}, {"   ", 0}}));
    // "~" stands for the root. The directory closed holds no files and so has no row.
    EXPECT_EQ(directoryRows(usage, "/r"), (UsageRows{{"~", 5}, {"~/part", 2}}));
    EXPECT_EQ(loaded.dated, 1);
    EXPECT_EQ(loaded.undated, 2);
}

// A refused file leaves empty tables; one nested 100,000 deep is read.
TEST(ScanLoad, ARefusedFileLeavesNothingAndADeepOneLoads) {
    // The same tables serve all three loads, so the last one also shows that the refused files
    // left nothing that would add to its counts.
    UsageTables usage;
    const LoadResult cut = loadBytes("[1,2,{},[{\"name\":\"/r\"},{\"name\":\"a\",\"asize\":5}", usage);
    ASSERT_TRUE(cut.failed);
    // The text is 45 bytes long and positions count from 1, so 46 is the place just after its end.
    EXPECT_EQ(scanExportFailureText(cut.failure), "byte 46: expected \",\" or \"]\", but the file ends");
    EXPECT_TRUE(usage.tree.nodes.empty());
    EXPECT_EQ(extCount(usage), 0);
    // Sizes each in range that add up past what a total holds.
    const std::string entry = ",{\"name\":\"a\",\"asize\":9223372036854775807}";
    const LoadResult huge = loadBytes("[1,2,{},[{\"name\":\"/r\"}" + entry + entry + "]]", usage);
    ASSERT_TRUE(huge.failed);
    // The text up to the end of the root's record is 22 bytes, so the reported position is the
    // closing brace of the second entry, where the sum fails.
    EXPECT_EQ(scanExportFailureText(huge.failure),
              "byte " + std::to_string(22 + 2 * entry.size()) + ": the sizes add up past 9223372036854775807 bytes");
    constexpr int depth = 100000;
    std::string deep = "[1,2,{},[{\"name\":\"/r\"}";
    for (int i = 0; i < depth; ++i) {
        deep += ",[{\"name\":\"d\"},{\"name\":\"f\",\"asize\":1}";
    }
    // One bracket for each nested directory, then two more for the root and the outer array.
    deep += std::string(depth, ']') + "]]";
    const LoadResult loaded = loadBytes(deep, usage);
    ASSERT_FALSE(loaded.failed) << scanExportFailureText(loaded.failure);
    // The root has no file of its own and is not counted, so this is depth and not depth + 1.
    EXPECT_EQ(dirCount(usage), depth);
    EXPECT_EQ(loaded.walked.bytes, depth);
    // "/r" is 2 characters and each level adds "/d", which makes 200,002 for the deepest
    // directory.
    EXPECT_EQ(directoryPath(usage, dirCount(usage)).size(), 2 + 2 * std::size_t{depth});
}

TEST(ScanLoad, AStopRequestEndsTheLoadWithWholeTables) {
    std::string saved = "[1,2,{},[{\"name\":\"/r\"}";
    // Enough entries that the loader asks about stopping at least twice before the file ends.
    for (int i = 0; i < 20000; ++i) {
        saved += ",{\"name\":\"f" + std::to_string(i) + ".x\",\"asize\":1}";
    }
    saved += "]]";
    TextFile file;
    openTextMemory(saved, file);
    LoadControl control;
    int asked = 0;
    // The first question is answered no, so some files get loaded, and the second yes. Any later
    // one would be answered no again, so the loader has to act on the first yes.
    control.stopRequested = [&asked] { return ++asked == 2; };
    UsageTables usage;
    const LoadResult loaded = loadScan(file, usage, control);
    EXPECT_TRUE(loaded.walked.stopped);
    EXPECT_TRUE(usage.scanAborted);
    EXPECT_GT(loaded.walked.files, 0);
    EXPECT_LT(loaded.walked.files, 20000);
    // All the files lie directly in the root, which is directory 1, so its bytes must match the
    // total at the point where the load stopped.
    EXPECT_EQ(directoryBytes(usage, 1), loaded.walked.bytes);
}

}  // namespace
