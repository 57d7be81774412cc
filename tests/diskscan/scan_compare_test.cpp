// The change between an earlier scan and one of now, for the tree and for a
// folder in it, against totals counted here from what the test changed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "diskscan/scan_compare.h"
#include "diskscan/scan_load.h"
#include "platform/text_file.h"
#include "tests/support/scan_export_support.h"
#include "tests/support/walk_tree.h"

namespace {

using walktest::TempTree;

using ChangeRows = std::map<std::string, std::pair<std::int64_t, std::int64_t>>;

// Keyed by name, the rows compare equal whatever order the changes come in. Two rows of one name
// would leave only the later.
ChangeRows rowsOf(const std::vector<Change>& changes) {
    ChangeRows rows;
    for (const Change& change : changes) {
        rows[change.name] = {change.before, change.after};
    }
    return rows;
}

// The earlier tree: docs/a.pdf 30000 (2019), src/m.c 5000 (2020), old/gone.log
// 7000 (2021), top.txt 100 (2020).  Then: old/ removed, docs/b.pdf 90000
// (2024) added, src/m.c grown to 6000 (now 2024), new/n.txt 12000 (2024).
struct TwoScans {
    TempTree tree;
    UsageTables earlier;
    UsageTables later;

    TwoScans() {
        tree.dir("docs");
        tree.dir("src");
        tree.dir("old");
        tree.file("docs/a.pdf", 30000, 2019);
        tree.file("src/m.c", 5000, 2020);
        tree.file("old/gone.log", 7000, 2021);
        tree.file("top.txt", 100, 2020);
        WalkResult walked;
        // The earlier tables come from an export read back and the later ones from a direct walk.
        // Both look at the same place on disk, so the export must be taken before the tree is
        // changed.
        const std::string saved = exporttest::walkExport(tree.root, SizeKind::Apparent, walked);
        TextFile file;
        openTextMemory(saved, file);
        // A constructor cannot use the ASSERT forms, which return from the function, so a failed
        // load is recorded and the setup goes on.
        EXPECT_FALSE(loadScan(file, earlier).failed);
        walktest::removeTree(tree.at("old"));
        tree.file("docs/b.pdf", 90000, 2024);
        tree.file("src/m.c", 6000, 2024);
        tree.dir("new");
        tree.file("new/n.txt", 12000, 2024);
        fillYearTable(later);
        walkDirectory(tree.root, later);
    }
};

TEST(ScanCompare, TheChangeOfTheWholeTree) {
    TwoScans scans;
    const ChangeTables changes = changeTables(scans.earlier.tree, scans.later.tree,
                                              comparedRoot(scans.earlier.tree, scans.later.tree));
    // The txt row joins two files: top.txt is 100 in both scans and new/n.txt adds 12000, which
    // gives 12100 after.
    EXPECT_EQ(rowsOf(changes.extensions), (ChangeRows{{"pdf", {30000, 120000}}, {"c", {5000, 6000}},
                                                      {"txt", {100, 12100}}, {"log", {7000, 0}}}));
    // The empty name stands for the files directly in the compared folder, here top.txt. Its row
    // is present although nothing changed, and a folder missing from one scan counts 0 there.
    EXPECT_EQ(rowsOf(changes.directories), (ChangeRows{{"", {100, 100}}, {"docs", {30000, 120000}},
                                                       {"src", {5000, 6000}}, {"old", {7000, 0}}, {"new", {0, 12000}}}));
    // 30000 + 5000 + 7000 + 100 before; 120000 + 6000 + 12000 + 100 after.
    EXPECT_EQ(changes.beforeBytes, 42100);
    EXPECT_EQ(changes.afterBytes, 138100);
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> years;
    for (const Change& year : sortedYearChanges(changes)) {
        years[year.name] = {year.before, year.after};
    }
    // A rewritten file changes year: src/m.c takes its 5000 bytes out of 2020 and brings 6000 to
    // 2024, where 90000 + 6000 + 12000 make 108000. The year 2019 keeps its 30000 and so has no
    // row.
    EXPECT_EQ(years, (ChangeRows{{"2020", {5100, 100}}, {"2021", {7000, 0}}, {"2024", {0, 108000}}}));
    // Largest change first, unchanged ones left out.
    std::vector<Change> directories = changes.directories;
    sortChanges(directories);
    std::vector<std::string> order;
    for (const Change& change : directories) {
        order.push_back(change.name);
    }
    // The changes are +90000, +12000, -7000 and +1000: old comes before src because the sign does
    // not count.
    EXPECT_EQ(order, (std::vector<std::string>{"docs", "new", "old", "src"}));
}

TEST(ScanCompare, TheChangeInsideAFolderAndOfTheFolders) {
    TwoScans scans;
    const DirectoryTree& before = scans.earlier.tree;
    const DirectoryTree& after = scans.later.tree;
    const ComparedFolder root = comparedRoot(before, after);
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> folders;
    ComparedFolder gone;
    for (const FolderChange& change : folderChanges(before, after, root)) {
        // The row of the folder's own files is told by its flag, so it gets a key no folder here
        // has.
        folders[change.files ? "(files)" : change.name] = {change.before, change.after};
        if (change.name == "old") {
            gone = change.folder;
        }
    }
    EXPECT_EQ(folders, (ChangeRows{{"(files)", {100, 100}}, {"docs", {30000, 120000}}, {"src", {5000, 6000}},
                                   {"old", {7000, 0}}, {"new", {0, 12000}}}));
    // A removed folder has no index in the later tree, but still has its index in the earlier one
    // and its path below the root.
    EXPECT_EQ(gone.after, NoDirectory);
    EXPECT_EQ(gone.before, directoryAt(before, "old"));
    EXPECT_EQ(gone.below, "old");
    const ChangeTables inside = changeTables(before, after, gone);
    EXPECT_EQ(rowsOf(inside.extensions), (ChangeRows{{"log", {7000, 0}}}));
    EXPECT_EQ(rowsOf(inside.directories), (ChangeRows{{"", {7000, 0}}}));
    // Each tree is asked for its own index, since one path may have different indexes in the two.
    const ChangeTables docs =
        changeTables(before, after, ComparedFolder{directoryAt(before, "docs"), directoryAt(after, "docs"), "docs"});
    EXPECT_EQ(rowsOf(docs.extensions), (ChangeRows{{"pdf", {30000, 120000}}}));
    EXPECT_EQ(directoryAt(after, "docs/none"), NoDirectory);
    EXPECT_EQ(directoryAt(after, ""), 0u);
}

}  // namespace
