#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "diskscan/directory_walk.h"
#include "diskscan/usage_tables.h"
#include "platform/keyboard.h"
#include "tests/support/walk_tree.h"

namespace {

using walktest::TempTree;

void addFile(int dirFd, const char* name, off_t size) {
    int fd = openat(dirFd, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
}

// 5000 nested directories, paths far over PATH_MAX, each level with one
// file; with a descriptor limit far below the depth, so that a walk holding
// one descriptor a level fails.
TEST(WalkDeep, FiveThousandLevels) {
    constexpr int depth = 5000;
    TempTree tree;
    int fd = open(tree.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int level = 1; level <= depth; ++level) {
        ASSERT_EQ(mkdirat(fd, "d", 0755), 0);
        int next = openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        ASSERT_GE(next, 0);
        fd = next;
        addFile(fd, "f.x", level);
    }
    close(fd);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    UsageTables usage;
    fillYearTable(usage);
    resetKeyboard();
    walkDirectory(tree.root, usage);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);

    ASSERT_EQ(dirCount(usage), depth);
    ASSERT_EQ(extCount(usage), 1);
    EXPECT_EQ(extensionEntry(usage, 1).bytes, static_cast<std::int64_t>(depth) * (depth + 1) / 2);
    const std::string& deepest = directoryPath(usage, depth);
    EXPECT_EQ(deepest.size(), tree.root.size() + 2 * depth);
    EXPECT_EQ(directoryBytes(usage, depth), depth);
    EXPECT_EQ(directoryPath(usage, 1), tree.root + "/d");
    EXPECT_EQ(directoryBytes(usage, 1), 1);
}

// 10000 nested directories with one file at the bottom, whose path is
// 20000 characters long.  A walk that kept each level's whole path would
// hold over a hundred megabytes of paths at the bottom; one that shares one
// path between its levels grows with the depth alone.  The peak is the
// process's own, so a run after other tests can only show less growth,
// never more.
TEST(WalkDeep, MemoryGrowsWithTheDepthNotItsSquare) {
    constexpr int depth = 10000;
    TempTree tree;
    int fd = open(tree.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int level = 1; level <= depth; ++level) {
        ASSERT_EQ(mkdirat(fd, "d", 0755), 0);
        int next = openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        ASSERT_GE(next, 0);
        fd = next;
    }
    addFile(fd, "bottom.x", 77);
    close(fd);

    rusage before{};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &before), 0);
    UsageTables usage;
    fillYearTable(usage);
    resetKeyboard();
    walkDirectory(tree.root, usage);
    rusage after{};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &after), 0);

    ASSERT_EQ(dirCount(usage), 1);
    EXPECT_EQ(directoryPath(usage, 1).size(), tree.root.size() + 2 * depth);
    EXPECT_EQ(directoryBytes(usage, 1), 77);
    long grownKilobytes = after.ru_maxrss - before.ru_maxrss;
    EXPECT_LT(grownKilobytes, 48 * 1024) << "the walk's peak grew by " << grownKilobytes << " KB";
}

}  // namespace
