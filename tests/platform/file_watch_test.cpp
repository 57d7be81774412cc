// Watching a followed file: the bytes appended taken from where the last
// look stopped, a file cut short or replaced under its name, the inotify
// events of the file and of others in its folder, the look four times a
// second, a stream's end, and the idle wait that also wakes on a
// descriptor, its time limit or a signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_watch.h"
#include "platform/keyboard.h"
#include "platform/signals.h"
#include "tests/support/signal_helpers.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path scratchFolder() {
    fs::path folder = fs::temp_directory_path() / ("vp_file_watch_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void append(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << bytes;
}

// True when a wait on the watch's descriptor would return at once.
bool ready(const FileWatch& watch) {
    const auto start = Clock::now();
    waitForInput(watchWaitDescriptor(watch), 200);
    return Clock::now() - start < std::chrono::milliseconds(150);
}

TEST(FileWatch, ARegularFileGivesWhatWasAppendedAndSaysWhenItChanged) {
    for (const WatchMethod method : {WatchMethod::Best, WatchMethod::Poll}) {
        const fs::path folder = scratchFolder();
        const fs::path path = folder / "log";
        append(path, "1\n2\n");
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(descriptor, 0);
        FileWatch watch;
        startFileWatch(watch, path.string(), descriptor, method);
        EXPECT_EQ(watch.kind, method == WatchMethod::Best ? WatchKind::Notified : WatchKind::Polled);
        EXPECT_EQ(watchWaitTimeoutMs(watch), method == WatchMethod::Best ? -1 : PollIntervalMs);
        std::string bytes;
        EXPECT_EQ(takeNewBytes(watch, bytes, 1 << 20), TakenBytes::Some);
        EXPECT_EQ(bytes, "1\n2\n");
        EXPECT_EQ(takeNewBytes(watch, bytes, 1 << 20), TakenBytes::NoneYet);

        if (method == WatchMethod::Best) {
            takeWatchEvents(watch);
            EXPECT_FALSE(ready(watch));
            // Another file in the folder wakes the wait, but concerns it not.
            append(folder / "other", "x\n");
            EXPECT_TRUE(ready(watch));
            EXPECT_FALSE(takeWatchEvents(watch));
        }
        append(path, "3\n");
        if (method == WatchMethod::Best) {
            EXPECT_TRUE(ready(watch));
            EXPECT_TRUE(takeWatchEvents(watch));
            EXPECT_FALSE(ready(watch));
        }
        bytes.clear();
        EXPECT_EQ(takeNewBytes(watch, bytes, 1 << 20), TakenBytes::Some);
        EXPECT_EQ(bytes, "3\n");
        EXPECT_EQ(lookAtFile(watch), FileChange::None);

        fs::resize_file(path, 2);
        EXPECT_EQ(lookAtFile(watch), FileChange::Truncated);
        watch.offset = 0;
        EXPECT_EQ(lookAtFile(watch), FileChange::None);

        // Rotated: the name names a new file; the old one stays readable.
        fs::rename(path, folder / "log.1");
        EXPECT_EQ(lookAtFile(watch), FileChange::None);
        append(path, "new\n");
        if (method == WatchMethod::Best) {
            EXPECT_TRUE(takeWatchEvents(watch));
        }
        EXPECT_EQ(lookAtFile(watch), FileChange::Replaced);
        stopFileWatch(watch);
        ::close(descriptor);
        fs::remove_all(folder);
    }
}

TEST(FileWatch, AStreamIsWaitedOnItselfAndEnds) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    FileWatch watch;
    startFileWatch(watch, "-", ends[0]);
    EXPECT_EQ(watch.kind, WatchKind::Stream);
    EXPECT_EQ(watchWaitDescriptor(watch), ends[0]);
    EXPECT_EQ(lookAtFile(watch), FileChange::None);
    std::string bytes;
    EXPECT_EQ(takeNewBytes(watch, bytes, 1 << 20), TakenBytes::NoneYet);
    EXPECT_FALSE(ready(watch));
    ASSERT_EQ(::write(ends[1], "12", 2), 2);
    EXPECT_TRUE(ready(watch));
    EXPECT_EQ(takeNewBytes(watch, bytes, 1), TakenBytes::Some);
    EXPECT_EQ(bytes, "1");
    ::close(ends[1]);
    EXPECT_EQ(takeNewBytes(watch, bytes, 1 << 20), TakenBytes::Some);
    EXPECT_EQ(bytes, "12");
    EXPECT_EQ(takeNewBytes(watch, bytes, 1 << 20), TakenBytes::Ended);
    ::close(ends[0]);
}

TEST(FileWatch, TheWaitEndsAtItsTimeLimitOrAtASignal) {
    auto start = Clock::now();
    waitForInput(-1, 60);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(60));
    SignalHandlers handlers;
    DelayedSignal signal(SIGTERM, std::chrono::milliseconds(50));
    start = Clock::now();
    waitForInput(-1, -1);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(pendingSignal(), SIGTERM);
    // One recorded already: the wait does not begin.
    start = Clock::now();
    waitForInput(-1, 2000);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
}

}  // namespace
