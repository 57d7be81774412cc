// The walk gives the same tables, in the same order, whatever the number of
// threads that read the directories, and a stopped walk leaves whole
// directories only.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "diskscan/directory_walk.h"
#include "diskscan/usage_sort.h"
#include "diskscan/usage_tables.h"
#include "platform/screen.h"
#include "tests/support/random_tree.h"
#include "tests/support/walk_stop.h"
#include "tests/support/walk_tree.h"

namespace {

using walktest::TempTree;

struct TableRows {
    std::vector<std::pair<std::string, std::int64_t>> extensions;
    std::vector<std::pair<std::string, std::int64_t>> directories;
    std::vector<std::pair<int, std::int64_t>> years;
    bool operator==(const TableRows&) const = default;
};

TableRows rowsOf(const UsageTables& tables) {
    TableRows rows;
    for (int i = 1; i <= extCount(tables); ++i) {
        rows.extensions.emplace_back(extensionEntry(tables, i).name, extensionEntry(tables, i).bytes);
    }
    for (int i = 1; i <= dirCount(tables); ++i) {
        rows.directories.emplace_back(directoryPath(tables, i), directoryBytes(tables, i));
    }
    for (int i = 1; i <= YearCount; ++i) {
        rows.years.emplace_back(yearEntry(tables, i).year, yearEntry(tables, i).bytes);
    }
    return rows;
}

using walktest::extensions;
using walktest::makeRandomTree;

TableRows walkWith(const std::string& root, int threads, bool sorted) {
    UsageTables tables;
    fillYearTable(tables);
    WalkControl control;
    control.threads = threads;
    walkDirectory(root, tables, control);
    if (sorted) {
        sortExtensions(tables);
        sortDirectories(tables);
        sortYears(tables);
    }
    return rowsOf(tables);
}

TEST(WalkThreads, EveryTableIsTheSameWhateverTheThreadCount) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TempTree tree;
        makeRandomTree(tree, seed);
        const TableRows asMet = walkWith(tree.root, 1, false);
        const TableRows sorted = walkWith(tree.root, 1, true);
        ASSERT_GT(asMet.directories.size(), 50u);
        for (int threads : {2, 16}) {
            SCOPED_TRACE("threads " + std::to_string(threads));
            EXPECT_EQ(walkWith(tree.root, threads, false), asMet);
            EXPECT_EQ(walkWith(tree.root, threads, true), sorted);
        }
        for (int r = 0; r < 120; ++r) {
            fchmodat(AT_FDCWD, tree.at("d" + std::to_string(r)).c_str(), 0755, 0);
        }
    }
}

// A directory large enough for its entries to be looked up by several
// threads at once: the same tables, in the same order, as one thread reads.
TEST(WalkThreads, ALargeDirectoryLookedUpTogether) {
    TempTree tree;
    tree.dir("big");
    const int dirFd = open(tree.at("big").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dirFd, 0);
    std::mt19937 random(7);
    for (int i = 0; i < 12000; ++i) {
        const std::string name = std::to_string(random() % 100000) + "." + extensions[i % std::size(extensions)];
        const int fd = openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, static_cast<off_t>(random() % 4000)), 0);
        close(fd);
        walktest::setYear(dirFd, name, 1990 + static_cast<int>(random() % 40));
        if (i % 997 == 0) {
            mkdirat(dirFd, ("sub" + std::to_string(i)).c_str(), 0755);
            linkat(dirFd, name.c_str(), dirFd, ("sub" + std::to_string(i) + "/hard").c_str(), 0);
        }
    }
    close(dirFd);
    const TableRows one = walkWith(tree.root, 1, false);
    ASSERT_GT(one.directories.size(), 10u);
    for (int threads : {2, 16}) {
        EXPECT_EQ(walkWith(tree.root, threads, false), one) << threads << " threads";
    }
}

// Stopped after any number of questions, the tables hold a first part of
// the directories of the whole walk, each with all its bytes.
TEST(WalkThreads, AStoppedWalkLeavesWholeDirectories) {
    TempTree tree;
    makeRandomTree(tree, 5);
    const TableRows whole = walkWith(tree.root, 1, false);
    for (int threads : {1, 2, 16}) {
        for (int questions : {1, 2, 7, 30, 90}) {
            SCOPED_TRACE("threads " + std::to_string(threads) + ", stopped at question " + std::to_string(questions));
            UsageTables tables;
            fillYearTable(tables);
            int asked = 0;
            WalkResult result = walkDirectory(tree.root, tables,
                                              walktest::stopWhen([&] { return ++asked >= questions; }, threads));
            EXPECT_TRUE(result.stopped);
            const TableRows part = rowsOf(tables);
            ASSERT_LE(part.directories.size(), whole.directories.size());
            EXPECT_TRUE(std::equal(part.directories.begin(), part.directories.end(), whole.directories.begin()));
            std::int64_t bytes = 0;
            for (const auto& row : part.directories) {
                bytes += row.second;
            }
            EXPECT_EQ(result.bytes, bytes);
        }
    }
}

// With descriptors for two directories a thread (and the ones open before
// the walk, and the root's), sixteen threads read a deep and wide tree whole,
// none of them short of one.
TEST(WalkThreads, NoThreadHoldsMoreThanTwoDirectoriesOpen) {
    TempTree tree;
    std::string path;
    for (int level = 0; level < 60; ++level) {
        path += (path.empty() ? "" : "/") + std::string("level") + std::to_string(level);
        tree.dir(path);
        for (int side = 0; side < 3; ++side) {
            tree.dir(path + "/side" + std::to_string(side));
            tree.file(path + "/side" + std::to_string(side) + "/f.x", 1);
        }
    }
    const TableRows whole = walkWith(tree.root, 1, false);
    tzset();  // the time zone is read before no descriptor is left for it
    int lowestFree = dup(0);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    constexpr int threads = 16;
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    // The walking thread reads too, so it has its two as well.
    tight.rlim_cur = static_cast<rlim_t>(lowestFree) + 1 + 2 * (threads + 1);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    UsageTables tables;
    fillYearTable(tables);
    WalkControl control;
    control.threads = threads;
    WalkResult result = walkDirectory(tree.root, tables, control);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_EQ(result.unreadable.count, 0) << result.unreadable.firstPath;
    EXPECT_EQ(result.threadsShed, 0);
    EXPECT_EQ(rowsOf(tables), whole);
}

// With fewer descriptors than the threads need, threads end one by one
// until the rest have what they need (how many end depends on how they
// meet): the tree is still read whole.
TEST(WalkThreads, ThreadsShortOfDescriptorsEndAndTheRestReadOn) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' own checks open a pipe as threads start; with no
    // descriptor left for it they report a fault that is theirs.
    GTEST_SKIP() << "the sanitizers need descriptors of their own to start threads";
#endif
    TempTree tree;
    makeRandomTree(tree, 6);
    const TableRows whole = walkWith(tree.root, 1, false);
    tzset();
    int lowestFree = dup(0);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    for (int spare : {3, 4, 9}) {
        SCOPED_TRACE("descriptors beyond those open: " + std::to_string(spare));
        rlimit tight = saved;
        tight.rlim_cur = static_cast<rlim_t>(lowestFree + spare);
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
        UsageTables tables;
        fillYearTable(tables);
        WalkControl control;
        control.threads = 16;
        WalkResult result = walkDirectory(tree.root, tables, control);
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
        EXPECT_EQ(result.unreadable.count, 0) << result.unreadable.firstPath;
        EXPECT_EQ(rowsOf(tables), whole);
    }
    for (int r = 0; r < 120; ++r) {
        fchmodat(AT_FDCWD, tree.at("d" + std::to_string(r)).c_str(), 0755, 0);
    }
}

}  // namespace
