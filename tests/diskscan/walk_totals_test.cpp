#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "diskscan/directory_summary.h"
#include "diskscan/directory_walk.h"
#include "diskscan/usage_tables.h"
#include "platform/keyboard.h"
#include "tests/support/usage_rows.h"
#include "tests/support/walk_tree.h"

namespace {

using walktest::TempTree;
using Rows = UsageRows;
using ::directoryRows;
using ::extensionRows;
using ::yearTotals;

// The tables of the last walk, and what it said.
UsageTables usage;
WalkResult lastWalk;

void walkFresh(const std::string& root) {
    usage = UsageTables{};
    fillYearTable(usage);
    resetKeyboard();
    lastWalk = walkDirectory(root, usage);
}

Rows extensionRows() { return extensionRows(usage); }
Rows directoryRows(const std::string& root) { return directoryRows(usage, root); }
std::map<int, std::int64_t> yearTotals() { return yearTotals(usage); }

TEST(WalkTotals, ByExtensionDirectoryAndYearDepthFirst) {
    TempTree tree;
    tree.file("notes.txt", 100, 2001);
    tree.file("README", 7, 2001);
    tree.file("archive.tar.gz", 1000, 2015);
    tree.file(".bashrc", 3, 2015);
    tree.file("odd.", 5, 2020);
    tree.dir("src");
    tree.file("src/main.c", 50, 2020);
    tree.file("src/util.c", 60, 2001);
    tree.file("src/a.TXT", 9, 2020);
    tree.dir("src/deep");
    tree.file("src/deep/x.txt", 11, 2020);
    tree.dir(".git");
    tree.file(".git/HEAD", 41, 2020);
    tree.dir("only-dirs");
    tree.dir("only-dirs/empty");

    walkFresh(tree.root);
    // Files first, in name order, then the subdirectories one after the other.
    Rows extensions = {{"   ", 51}, {"gz", 1000}, {"txt", 111}, {"", 5}, {"TXT", 9}, {"c", 110}};
    Rows directories = {{"~", 1115}, {"~/.git", 41}, {"~/src", 119}, {"~/src/deep", 11}};
    std::map<int, std::int64_t> years = {{2001, 167}, {2015, 1003}, {2020, 116}};
    EXPECT_EQ(extensionRows(), extensions);
    EXPECT_EQ(directoryRows(tree.root), directories);
    EXPECT_EQ(yearTotals(), years);
    EXPECT_FALSE(usage.scanAborted);
}

TEST(WalkTotals, RootWithOrWithoutTrailingSlashIsRecordedAsPassed) {
    TempTree tree;
    tree.dir("d");
    tree.file("d/f.x", 2);
    tree.file("g.x", 3);
    walkFresh(tree.root + "/");
    EXPECT_EQ(directoryRows(tree.root), (Rows{{"~/", 3}, {"~/d", 2}}));
    walkFresh(tree.root);
    EXPECT_EQ(directoryRows(tree.root), (Rows{{"~", 3}, {"~/d", 2}}));
    ASSERT_EQ(chdir(tree.root.c_str()), 0);
    walkFresh("d");
    EXPECT_EQ(directoryRows(tree.root), (Rows{{"d", 2}}));
    ASSERT_EQ(chdir("/"), 0);
}

// Each directory is opened below the one read before it when it lies
// there; names that merely start alike must not be taken for children.
TEST(WalkTotals, DirectoriesWhoseNamesStartAlike) {
    TempTree tree;
    for (const char* name : {"a", "abc", "abc/x", "q", "q/b", "q/bxy", "q/b/c"}) {
        tree.dir(name);
    }
    const std::pair<const char*, std::int64_t> files[] = {
        {"a/1", 1}, {"abc/2", 2}, {"abc/x/3", 4}, {"q/b/4", 8}, {"q/bxy/5", 16}, {"q/b/c/6", 32},
    };
    for (const auto& [name, size] : files) {
        tree.file(name, size);
    }
    walkFresh(tree.root);
    Rows directories = {{"~/a", 1},     {"~/abc", 2},    {"~/abc/x", 4},
                        {"~/q/b", 8}, {"~/q/b/c", 32}, {"~/q/bxy", 16}};
    EXPECT_EQ(directoryRows(tree.root), directories);
}

TEST(WalkTotals, TreeWithoutFilesLeavesTheTablesEmpty) {
    TempTree tree;
    tree.dir("a");
    tree.dir("a/b");
    walkFresh(tree.root);
    EXPECT_EQ(extCount(usage), 0);
    EXPECT_EQ(dirCount(usage), 0);
    EXPECT_TRUE(yearTotals().empty());
    walkFresh(tree.at("missing"));
    EXPECT_EQ(extCount(usage), 0);
    EXPECT_EQ(dirCount(usage), 0);
}

// A read-only directory is walked and is also an entry of size 0 in its
// parent; symbolic links count their own size and are never followed.
TEST(WalkTotals, ReadOnlyDirectoriesAndSymbolicLinks) {
    TempTree tree;
    tree.dir("ro.d");
    tree.file("ro.d/in.dat", 30);
    tree.mode("ro.d", 0555);
    tree.dir("real");
    tree.file("real/big.bin", 500);
    tree.link("real", "alias");
    tree.link(".", "real/loop");
    tree.link("../..", "real/up");

    walkFresh(tree.root);
    // Link sizes are the lengths of their targets: "real" 4, "." 1, "../.." 5.
    Rows extensions = {{"   ", 4 + 1 + 5}, {"d", 0}, {"bin", 500}, {"dat", 30}};
    Rows directories = {{"~", 4}, {"~/real", 500 + 1 + 5}, {"~/ro.d", 30}};
    EXPECT_EQ(extensionRows(), extensions);
    EXPECT_EQ(directoryRows(tree.root), directories);
}

// Unreadable directories are skipped, and counted with the first of them
// and its reason.
TEST(WalkTotals, UnreadableDirectoryIsSkippedAndTheRestCounted) {
    TempTree tree;
    tree.mode("", 0755);
    for (const char* name : {"closed", "open", "open/shut", "open/zzz"}) {
        tree.dir(name);
    }
    tree.file("closed/secret.key", 1000);
    tree.file("open/a.txt", 10);
    tree.file("open/shut/x", 20);
    tree.file("open/zzz/y", 40);
    tree.mode("closed", 0);
    tree.mode("open/shut", 0);
    {
        walktest::WithoutReadRights rights(tree.at("closed"));
        if (rights.stillReadable()) {
            GTEST_SKIP() << "running with the right to read any directory";
        }
        walkFresh(tree.root);
    }
    tree.mode("closed", 0755);
    tree.mode("open/shut", 0755);
    // The closed directories themselves are read-only entries of size 0.
    EXPECT_EQ(extensionRows(), (Rows{{"   ", 40}, {"txt", 10}}));
    EXPECT_EQ(directoryRows(tree.root), (Rows{{"~", 0}, {"~/open", 10}, {"~/open/zzz", 40}}));
    EXPECT_EQ(lastWalk.unreadable.count, 2);
    EXPECT_EQ(lastWalk.unreadable.firstPath, tree.at("closed"));
    EXPECT_EQ(lastWalk.unreadable.firstError, EACCES);
    EXPECT_FALSE(lastWalk.unreadable.rootUnreadable);
    EXPECT_EQ(lastWalk.unreadable.resourceError, 0);
}

// A root that cannot be read is the one unreadable directory, with its
// reason; a readable tree leaves the record empty.
TEST(WalkTotals, UnreadableOrMissingRoot) {
    TempTree tree;
    tree.mode("", 0755);
    tree.dir("closed");
    tree.file("closed/f", 5);
    tree.mode("closed", 0);
    {
        walktest::WithoutReadRights rights(tree.at("closed"));
        if (rights.stillReadable()) {
            GTEST_SKIP() << "running with the right to read any directory";
        }
        walkFresh(tree.at("closed"));
    }
    tree.mode("closed", 0755);
    EXPECT_EQ(dirCount(usage), 0);
    EXPECT_EQ(lastWalk.unreadable.count, 1);
    EXPECT_TRUE(lastWalk.unreadable.rootUnreadable);
    EXPECT_EQ(lastWalk.unreadable.firstPath, tree.at("closed"));
    EXPECT_EQ(lastWalk.unreadable.firstError, EACCES);

    walkFresh(tree.at("missing/"));
    EXPECT_EQ(lastWalk.unreadable.count, 1);
    EXPECT_TRUE(lastWalk.unreadable.rootUnreadable);
    EXPECT_EQ(lastWalk.unreadable.firstPath, tree.at("missing/"));
    EXPECT_EQ(lastWalk.unreadable.firstError, ENOENT);

    walkFresh(tree.root);
    EXPECT_EQ(lastWalk.unreadable.count, 0);
    EXPECT_EQ(lastWalk.unreadable.firstPath, "");
}

// With no descriptor to spare beyond the one the root takes, no
// subdirectory opens: each is counted as unreadable for want of
// descriptors, never taken for an empty directory.
TEST(WalkTotals, RunningOutOfDescriptorsIsRecorded) {
    TempTree tree;
    tree.file("top.dat", 1);
    tree.dir("a");
    tree.file("a/f", 2);
    tree.dir("b");
    tree.file("b/g", 4);
    tzset();  // the time zone is read before no descriptor is left for it
    int lowestFree = dup(0);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(lowestFree) + 1;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    walkFresh(tree.root);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);

    EXPECT_EQ(directoryRows(tree.root), (Rows{{"~", 1}}));
    EXPECT_EQ(lastWalk.unreadable.count, 2);
    EXPECT_EQ(lastWalk.unreadable.firstPath, tree.at("a"));
    EXPECT_EQ(lastWalk.unreadable.firstError, EMFILE);
    EXPECT_EQ(lastWalk.unreadable.resourcePath, tree.at("a"));
    EXPECT_EQ(lastWalk.unreadable.resourceError, EMFILE);
    // With the descriptors back, the same tree is read whole.
    walkFresh(tree.root);
    EXPECT_EQ(lastWalk.unreadable.count, 0);
    EXPECT_EQ(dirCount(usage), 3);
}

TEST(WalkTotals, SparseFileOverFourGibibytesIsCountedExactly) {
    TempTree tree;
    constexpr std::int64_t size = 5LL << 30;
    tree.file("huge.img", size, 2024);
    tree.file("small.img", 1, 2024);
    walkFresh(tree.root);
    EXPECT_EQ(extensionRows(), (Rows{{"img", size + 1}}));
    EXPECT_EQ(directoryRows(tree.root), (Rows{{"~", size + 1}}));
    EXPECT_EQ(yearTotals(), (std::map<int, std::int64_t>{{2024, size + 1}}));
}

// Every link of a file is an entry, but its bytes count once, at the first
// link the walk meets.
TEST(WalkTotals, HardLinkedFileIsCountedOnce) {
    TempTree tree;
    tree.dir("a");
    tree.dir("b");
    tree.file("a/data.bin", 4096);
    tree.hardLink("a/data.bin", "b/copy.bin");
    tree.hardLink("a/data.bin", "b/other.dat");
    tree.file("b/own.bin", 1);
    walkFresh(tree.root);
    EXPECT_EQ(extensionRows(), (Rows{{"bin", 4097}, {"dat", 0}}));
    EXPECT_EQ(directoryRows(tree.root), (Rows{{"~/a", 4096}, {"~/b", 1}}));
    // A second walk counts the file again: the links seen belong to one walk.
    walkFresh(tree.at("b"));
    EXPECT_EQ(extensionRows(), (Rows{{"bin", 4097}, {"dat", 0}}));
}

// The largest files, largest first, whatever the thread count: the first
// link of a file of several links only, equal sizes in the order met, no
// empty file, no directory.
TEST(WalkTotals, TheLargestFilesLargestFirst) {
    TempTree tree;
    std::vector<std::pair<std::string, std::int64_t>> expected;
    for (int d = 0; d < 6; ++d) {
        const std::string dir = "d" + std::to_string(d);
        tree.dir(dir);
        for (int f = 0; f < 6; ++f) {
            const std::string name = dir + "/f" + std::to_string(f);
            const std::int64_t size = 1000 + 37 * ((d * 6 + f) * 11 % 36);
            tree.file(name, size, 2020);
            expected.emplace_back(tree.at(name), size);
        }
        if (d == 0) {
            tree.file("d0/same-a", 2295, 2020);  // as large as d2/f1, met before it
            expected.emplace_back(tree.at("d0/same-a"), 2295);
        }
    }
    tree.file("huge.img", std::int64_t{5} << 30, 2020);
    tree.hardLink("huge.img", "d5/again.img");
    tree.file("empty", 0, 2020);
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    expected.insert(expected.begin(), {tree.at("huge.img"), std::int64_t{5} << 30});
    expected.resize(20);
    for (int threads : {1, 4}) {
        UsageTables tables;
        fillYearTable(tables);
        WalkControl control;
        control.threads = threads;
        control.largestFiles = 20;
        const WalkResult walked = walkDirectory(tree.root, tables, control);
        std::vector<std::pair<std::string, std::int64_t>> listed;
        for (const LargeFile& file : walked.largestFiles) {
            listed.emplace_back(file.path, file.bytes);
        }
        EXPECT_EQ(listed, expected) << threads << " threads";
    }
}

TEST(WalkTotals, YearTableCoversNineteenSeventyToTwentyFifty) {
    TempTree tree;
    const std::pair<int, std::int64_t> files[] = {{1969, 1}, {1970, 10}, {2050, 100}, {2051, 1000}};
    for (const auto& [year, size] : files) {
        tree.file(std::string("f").append(std::to_string(year)), size, year);
    }
    walkFresh(tree.root);
    EXPECT_EQ(yearTotals(), (std::map<int, std::int64_t>{{1970, 10}, {2050, 100}}));
    EXPECT_EQ(yearEntry(usage, 1).bytes, 10);
    EXPECT_EQ(yearEntry(usage, YearCount).bytes, 100);
    // Files outside the years still count by extension and directory.
    EXPECT_EQ(directoryRows(tree.root), (Rows{{"~", 1111}}));
}

TEST(WalkTotals, ExtensionsLongerThanTwelveShareOneEntry) {
    TempTree tree;
    tree.file("a.verylongextension", 4);
    tree.file("b.verylongextensionTWO", 5);
    tree.file("c.verylongexte", 6);
    walkFresh(tree.root);
    EXPECT_EQ(extensionRows(), (Rows{{"verylongexte", 15}}));
}

TEST(WalkTotals, ExtensionOfAName) {
    const std::pair<const char*, const char*> rows[] = {
        {"file.txt", "txt"},     {"archive.tar.gz", "gz"}, {"README", "   "},
        {".bashrc", "   "},      {".config.old", "old"},   {"name.", ""},
        {"..double", "double"},  {"a..b", "b"},            {".", "   "},
        {"x.tooLongForTheTable", "tooLongForTheTable"},
    };
    for (const auto& [name, extension] : rows) {
        EXPECT_EQ(extensionOf(name), extension) << name;
    }
}

}  // namespace
