/*
 * Checks how per-extension, per-directory and per-year totals are gathered, first by adding
 * extensions straight to the tables, then by filling the tables from a directory tree. The row
 * helpers turn the tables into plain vectors and a map, so one comparison covers names, totals
 * and, for extensions and directories, order. A small made tree serves the tests of paths, subtree
 * ranges and folder tables. Its directories are entered and left in walk order, which the expected
 * numbers and rows depend on.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "diskscan/usage_tables.h"

namespace {

std::vector<std::pair<std::string, std::int64_t>> extensionRows(const UsageTables& usage) {
    std::vector<std::pair<std::string, std::int64_t>> rows;
    for (int i = 1; i <= extCount(usage); ++i) {
        rows.emplace_back(extensionEntry(usage, i).name, extensionEntry(usage, i).bytes);
    }
    return rows;
}

std::vector<std::pair<std::string, std::int64_t>> directoryRows(const UsageTables& usage) {
    std::vector<std::pair<std::string, std::int64_t>> rows;
    for (int i = 1; i <= dirCount(usage); ++i) {
        rows.emplace_back(directoryPath(usage, i), directoryBytes(usage, i));
    }
    return rows;
}

// Years with no bytes are left out, so an expected map names only the years that hold something.
// Being keyed by year, the map says nothing of the order of the table.
std::map<int, std::int64_t> yearTotals(const UsageTables& usage) {
    std::map<int, std::int64_t> totals;
    for (int i = 1; i <= YearCount; ++i) {
        if (yearEntry(usage, i).bytes != 0) {
            totals[yearEntry(usage, i).year] = yearEntry(usage, i).bytes;
        }
    }
    return totals;
}

using UsageRows = std::vector<std::pair<std::string, std::int64_t>>;

TEST(UsageTables, ExtensionsInFirstMetOrderWithLongNamesSharingAfterTheCut) {
    UsageTables usage;
    const std::pair<const char*, std::int64_t> added[] = {
        {"txt", 10}, {"   ", 1}, {"TXT", 2}, {"txt", 5}, {"", 7},
        {"abcdefghijklmnop", 100}, {"abcdefghijklXYZ", 20}, {"abcdefghijkl", 3},
        {"big", 5'000'000'000LL}, {"big", 5'000'000'000LL},
    };
    for (const auto& [name, size] : added) {
        addExtension(usage, name, size);
    }
    // Each name stands where it was first met: "txt" is 10 + 5. The three long names agree in
    // their first 12 bytes and share 100 + 20 + 3 = 123. Case counts, and three spaces are not the
    // empty name. The total of "big" is beyond 32 bits.
    std::vector<std::pair<std::string, std::int64_t>> expected = {
        {"txt", 15}, {"   ", 1}, {"TXT", 2}, {"", 7}, {"abcdefghijkl", 123}, {"big", 10'000'000'000LL},
    };
    EXPECT_EQ(extensionRows(usage), expected);
}

// Callers empty the tables before a walk; a stale index must not lead an
// add to an entry that no longer exists or holds another name.
TEST(UsageTables, EmptiedTablesAreNotMisreadThroughTheIndex) {
    UsageTables usage;
    addExtension(usage, "c", 3);
    addExtension(usage, "h", 4);
    // Only the entries are cleared. "h" was the second entry and must now become the first, with 6
    // and not 4 + 6.
    usage.extensions.clear();
    addExtension(usage, "h", 6);
    std::vector<std::pair<std::string, std::int64_t>> exts = {{"h", 6}};
    EXPECT_EQ(extensionRows(usage), exts);
}

// A made tree:            bytes of its own files
//   /top                   txt 10, (none) 1
//     a                    (nothing)
//       deep               c 5,000,000,000 in 1999
//     b                    txt 2, c 3 in 2024, 1970
//   (a, b and deep as walked, in that order)
struct MadeTree {
    UsageTables usage;
    std::uint32_t top, a, deep, b;
    MadeTree() {
        fillYearTable(usage);
        DirectoryTree& tree = usage.tree;
        const std::uint32_t txt = extensionNumber(tree, "txt");
        const std::uint32_t none = extensionNumber(tree, "   ");
        const std::uint32_t c = extensionNumber(tree, "c");
        top = enterDirectory(tree, "/top");
        const ExtensionBytes topShares[] = {{txt, 10}, {none, 1}};
        // Years are given by their place in the year table, counted from 1 for 1970: 2 is 1971, 30
        // is 1999 and 55 is 2024. The 11 bytes are the same 10 + 1 as in the extension shares.
        const YearBytes topYears[] = {{2, 11}};
        setDirectoryTotals(tree, top, topShares, topYears, true);
        a = enterDirectory(tree, "a");
        deep = enterDirectory(tree, "deep");
        const ExtensionBytes deepShares[] = {{c, 5'000'000'000LL}};
        const YearBytes deepYears[] = {{30, 5'000'000'000LL}};
        setDirectoryTotals(tree, deep, deepShares, deepYears, true);
        // Leaves deep and then a, so that b is entered below top and not below either of them.
        leaveDirectory(tree);
        leaveDirectory(tree);
        b = enterDirectory(tree, "b");
        // Here c comes before txt although txt got its number first, so the tables of b alone can
        // show that rows follow the order met, not the extension numbers.
        const ExtensionBytes bShares[] = {{c, 3}, {txt, 2}};
        const YearBytes bYears[] = {{55, 3}, {1, 2}};
        setDirectoryTotals(tree, b, bShares, bYears, true);
        leaveDirectory(tree);
        leaveDirectory(tree);
    }
};

TEST(DirectoryTree, PathsAreMadeFromTheNamesAboveThem) {
    MadeTree made;
    const DirectoryTree& tree = made.usage.tree;
    EXPECT_EQ(directoryPath(tree, made.top), "/top");
    EXPECT_EQ(directoryPath(tree, made.deep), "/top/a/deep");
    EXPECT_EQ(directoryPath(tree, made.b), "/top/b");
    DirectoryTree rooted;
    enterDirectory(rooted, "/");
    const std::uint32_t etc = enterDirectory(rooted, "etc");
    // The root's name already ends in a slash, so no second one is put before "etc".
    EXPECT_EQ(directoryPath(rooted, etc), "/etc");
}

TEST(DirectoryTree, SubtreesAreRangesWithTheirWholeTotals) {
    MadeTree made;
    const DirectoryTree& tree = made.usage.tree;
    // The directories are numbered as entered: top 0, a 1, deep 2, b 3. The end is one past the
    // last number in the subtree, hence 4 for top and 3 for a.
    EXPECT_EQ(tree.nodes[made.top].end, 4u);
    EXPECT_EQ(tree.nodes[made.a].end, 3u);
    // 11 of top's own, 5,000,000,000 in deep and 5 in b.
    EXPECT_EQ(subtreeBytes(tree, made.top), 5'000'000'016LL);
    EXPECT_EQ(subtreeBytes(tree, made.a), 5'000'000'000LL);
    EXPECT_EQ(tree.nodes[made.a].bytes, 0);
    EXPECT_EQ(subdirectoriesOf(tree, made.top), (std::vector<std::uint32_t>{made.a, made.b}));
    EXPECT_EQ(subdirectoryNamed(tree, made.top, "b"), made.b);
    // deep lies within top's range but is not directly below it, so a search by name must not find
    // it.
    EXPECT_EQ(subdirectoryNamed(tree, made.top, "deep"), NoDirectory);
}

// Extensions are numbered in the order first met, through the growth of
// their index, and told apart by every one of their (up to 12) bytes: ones
// that share their first 8 bytes, a prefix, or differ in the last byte.
TEST(DirectoryTree, ExtensionsKeepTheirNumbers) {
    DirectoryTree tree;
    std::vector<std::string> names = {"   ", "", "a", "abcdefgh", "abcdefghi", "abcdefghij", "abcdefghijkl",
                                      "abcdefghijkm", "abcdefgh\x01", std::string("ab\0", 3)};
    for (int i = 0; i < 300; ++i) {
        names.push_back("x" + std::to_string(i * 7919));
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(extensionNumber(tree, names[i]), i) << names[i];
    }
    // The second pass must find every name under its old number, now that all the others have been
    // added.
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(extensionNumber(tree, names[i]), i) << names[i];
        EXPECT_EQ(tree.extensionNames[i], names[i]);
    }
    // Cut to 12 bytes: the same extension as its first 12.
    EXPECT_EQ(extensionNumber(tree, "abcdefghijklmnop"), 6u);
    // Looking up known names, the cut one included, has added nothing.
    EXPECT_EQ(tree.extensionNames.size(), names.size());
}

TEST(UsageTables, AFoldersTablesAreThoseOfItsSubtreeInWalkOrder) {
    MadeTree made;
    UsageTables& usage = made.usage;
    fillFolderTables(usage, made.top);
    EXPECT_EQ(extensionRows(usage), (UsageRows{{"txt", 12}, {"   ", 1}, {"c", 5'000'000'003LL}}));
    // Each row holds a directory's own bytes, not its subtree's, so /top has 11 and /top/a, with
    // none, has no row.
    EXPECT_EQ(directoryRows(usage), (UsageRows{{"/top", 11}, {"/top/a/deep", 5'000'000'000LL}, {"/top/b", 5}}));
    EXPECT_EQ(yearTotals(usage), (std::map<int, std::int64_t>{{1970, 2}, {1971, 11}, {1999, 5'000'000'000LL},
                                                               {2024, 3}}));
    // Filling again replaces the earlier rows: c is 3 here, with nothing left of the total for
    // top.
    fillFolderTables(usage, made.b);
    EXPECT_EQ(extensionRows(usage), (UsageRows{{"c", 3}, {"txt", 2}}));
    EXPECT_EQ(directoryRows(usage), (UsageRows{{"/top/b", 5}}));
    EXPECT_EQ(yearTotals(usage), (std::map<int, std::int64_t>{{1970, 2}, {2024, 3}}));
    // A folder with nothing of its own but below it.
    fillFolderTables(usage, made.a);
    EXPECT_EQ(directoryRows(usage), (UsageRows{{"/top/a/deep", 5'000'000'000LL}}));
}

}  // namespace
