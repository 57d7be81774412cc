#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/walk_stop_keys.h"
#include "app/program.h"
#include "app/run_state.h"
#include "diskscan/directory_walk.h"
#include "diskscan/usage_tables.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/presenter.h"
#include "platform/screen.h"
#include "tests/app/driven_run.h"
#include "tests/support/walk_stop.h"
#include "tests/support/walk_tree.h"

namespace {

using walktest::TempTree;

struct KeyCase {
    const char* what;
    std::vector<std::uint8_t> typed;
    bool closeWindow;
    bool stops;
};

// Files a, b, c (1, 2, 4 bytes) and a subdirectory with 8 more.
void makeTree(const TempTree& tree) {
    tree.file("a", 1);
    tree.file("b", 2);
    tree.file("c", 4);
    tree.dir("sub");
    tree.file("sub/d", 8);
}

// The walk's stop request as the disk scan hands it down, over a screen that
// no window shows.
bool escTyped() {
    static const Screen shown;
    return escTypedDuringWalk(shown);
}

std::int64_t countedBytes(const UsageTables& usage) {
    std::int64_t total = 0;
    for (int i = 1; i <= dirCount(usage); ++i) {
        total += directoryBytes(usage, i);
    }
    return total;
}

// Keys typed before the walk are read once the root directory is counted:
// Esc among them (or a closed window) stops the walk there, with the root
// counted whole; any other key is dropped and the walk goes on.  The same
// whatever the number of threads reading ahead.
TEST(WalkEsc, KeysTypedBeforeTheWalk) {
    const KeyCase cases[] = {
        {"Esc", {27}, false, true},
        {"extended key with scan code 27", {0, 27}, false, true},
        {"closed window", {}, true, true},
        {"other key", {'x'}, false, false},
        {"other keys, then Esc", {'x', 'y', 27}, false, true},
    };
    TempTree tree;
    makeTree(tree);
    for (int threads : {1, 4}) {
        for (const KeyCase& row : cases) {
            SCOPED_TRACE(std::string(row.what) + ", threads " + std::to_string(threads));
            RunState run;
            UsageTables& usage = run.usage;
            ASSERT_TRUE(startDrivenRun(run));
            pushKeyBytes(row.typed);
            if (row.closeWindow) {
                requestQuit();
            }
            WalkResult result = walkDirectory(tree.root, usage, walktest::stopWhen(escTyped, threads));
            EXPECT_EQ(result.stopped, row.stops);
            EXPECT_EQ(usage.scanAborted, row.stops);
            if (row.stops) {
                EXPECT_EQ(countedBytes(usage), 1 + 2 + 4);
                EXPECT_EQ(dirCount(usage), 1);
            } else {
                EXPECT_EQ(countedBytes(usage), 15);
            }
            if (!row.closeWindow) {
                EXPECT_FALSE(keyWaiting());
            }
            closeGraphics();
        }
    }
}

// In a directory of many thousand entries Esc is seen before the whole
// directory is read, and nothing of it is counted; any other key is dropped
// and the directory is read and counted whole.
TEST(WalkEsc, LargeDirectoryReadIsCutShortByAKey) {
    constexpr int files = 5000;
    TempTree tree;
    tree.dir("big");
    int dirFd = open(tree.at("big").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dirFd, 0);
    for (int i = 0; i < files; ++i) {
        int fd = openat(dirFd, std::to_string(i).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, 3), 0);
        close(fd);
    }
    close(dirFd);
    const KeyCase cases[] = {
        {"Esc", {27}, false, true},
        {"other key", {'x'}, false, false},
    };
    for (const KeyCase& row : cases) {
        SCOPED_TRACE(row.what);
        RunState run;
        UsageTables& usage = run.usage;
        ASSERT_TRUE(startDrivenRun(run));
        pushKeyBytes(row.typed);
        walkDirectory(tree.at("big"), usage, walktest::stopWhen(escTyped, 3));
        EXPECT_EQ(usage.scanAborted, row.stops);
        EXPECT_EQ(countedBytes(usage), row.stops ? 0 : 3 * files);
        EXPECT_FALSE(keyWaiting());
        closeGraphics();
    }
}

// Keys given for the screens are not taken by the walk's polls.
TEST(WalkEsc, ScriptedKeysAreLeftForTheScreens) {
    TempTree tree;
    makeTree(tree);
    RunState run;
    UsageTables& usage = run.usage;
    ASSERT_TRUE(startDrivenRun(run));
    setScriptedKeys({'q', 27});
    walkDirectory(tree.root, usage, walktest::stopWhen(escTyped));
    EXPECT_FALSE(usage.scanAborted);
    EXPECT_EQ(countedBytes(usage), 15);
    pushKeyBytes({27});
    usage = UsageTables{};
    walkDirectory(tree.root, usage, walktest::stopWhen(escTyped));
    EXPECT_TRUE(usage.scanAborted);
    EXPECT_EQ(countedBytes(usage), 1 + 2 + 4);
    EXPECT_TRUE(scriptedKeysLeft());
    EXPECT_EQ(readScriptedByte(), 'q');
    closeGraphics();
}

}  // namespace
