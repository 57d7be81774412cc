/*
 * Checks how text files are opened and read byte by byte, from disk, pipes, a device and memory.
 * Each read gives a byte or a negative code, TextFileEnd or TextFileError, and the tests ask again
 * afterwards to see that the code stays. A failed open leaves its errno in openError; a wait that
 * was cut short is told by interrupted, as a signal or as the caller's poll. The tests that wait
 * use a pipe or FIFO that stays silent, so only the interruption can end them.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/signals.h"
#include "platform/text_file.h"
#include "tests/support/signal_helpers.h"

namespace {

// Collects bytes until the first negative result and hands that code back in last, so the caller
// can tell a proper end from an error.
std::string readAll(TextFile& file, int& last) {
    std::string bytes;
    for (;;) {
        int c = readTextByte(file);
        if (c < 0) {
            last = c;
            return bytes;
        }
        bytes.push_back(static_cast<char>(c));
    }
}

// The process id keeps test processes that run at once out of each other's folder. Within one
// process the path is the same each time, so it is emptied first.
std::filesystem::path scratchFolder() {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vp_text_file_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(TextFile, ReadsAFileLargerThanOneBlockInOrder) {
    std::filesystem::path folder = scratchFolder();
    std::string content;
    for (int i = 0; content.size() < 200000; ++i) {
        // The numbers do not repeat over this length, so a block that is lost, doubled or out of
        // place changes the text. It begins "0\r\n7919 15838 23757\r\n", and the line ends must
        // come through unchanged.
        content += std::to_string(i * 7919 % 100003) + (i % 3 == 0 ? "\r\n" : " ");
    }
    // As a signed char this byte is -1. It must arrive as 255 and not be taken for the end of the
    // file.
    content.push_back('\xff');
    {
        // The inner block closes the stream, and so flushes it, before the file is opened for
        // reading.
        std::ofstream out(folder / "big.txt", std::ios::binary);
        out << content;
    }
    TextFile file;
    ASSERT_TRUE(openTextFile((folder / "big.txt").string(), file));
    int last = 0;
    EXPECT_EQ(readAll(file, last), content);
    EXPECT_EQ(last, TextFileEnd);
    EXPECT_EQ(readTextByte(file), TextFileEnd);
    closeTextFile(file);
    // Closing a file that is already closed must do no harm.
    closeTextFile(file);
    std::filesystem::remove_all(folder);
}

TEST(TextFile, DirectoriesAndMissingFilesDoNotOpenAndSayWhy) {
    std::filesystem::path folder = scratchFolder();
    { std::ofstream out(folder / "plain"); out << "1\n"; }
    // POSIX lets a directory be opened for reading, so EISDIR takes more than passing on the
    // result of open().
    const struct {
        std::string name;
        int reason;
    } cases[] = {
        {folder.string(), EISDIR},
        {".", EISDIR},
        {(folder / "absent").string(), ENOENT},
        {"", ENOENT},
        {(folder / "plain" / "below").string(), ENOTDIR},
    };
    for (const auto& c : cases) {
        TextFile file;
        EXPECT_FALSE(openTextFile(c.name, file)) << c.name;
        EXPECT_EQ(file.openError, c.reason) << c.name;
    }
    std::filesystem::remove_all(folder);
}

TEST(TextFile, AFileWithoutReadPermissionDoesNotOpen) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser reads every file";
    }
    std::filesystem::path folder = scratchFolder();
    std::filesystem::path locked = folder / "locked.txt";
    { std::ofstream out(locked); out << "1\n"; }
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    TextFile file;
    EXPECT_FALSE(openTextFile(locked.string(), file));
    EXPECT_EQ(file.openError, EACCES);
    // Removing the locked file needs write permission on the folder, not on the file, so its mode
    // need not be restored.
    std::filesystem::remove_all(folder);
}

TEST(TextFile, APipeOpensByName) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string sent = "1 2\n3 4\n";
    // These few bytes fit in the pipe's buffer, so the write does not wait for a reader. The write
    // end is closed next, because the reader sees the end of a pipe only when no writer is left.
    ASSERT_EQ(::write(ends[1], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
    ::close(ends[1]);
    TextFile file;
    ASSERT_TRUE(openTextFile("/dev/fd/" + std::to_string(ends[0]), file));
    int last = 0;
    EXPECT_EQ(readAll(file, last), sent);
    EXPECT_EQ(last, TextFileEnd);
    closeTextFile(file);
    ::close(ends[0]);
}

TEST(TextFile, ADeviceErrorIsReportedAndStays) {
    // The first page of the process's own memory is never mapped, so reading
    // it fails with an I/O error.
    TextFile file;
    if (!openTextFile("/proc/self/mem", file)) {
        GTEST_SKIP() << "no /proc/self/mem";
    }
    EXPECT_EQ(readTextByte(file), TextFileError);
    EXPECT_EQ(readTextByte(file), TextFileError);
    closeTextFile(file);
}


TEST(TextFile, ASignalInterruptsAReadThatWaitsForBytes) {
    // The writer stays, silent: without the signal the read would wait for
    // ever.  The read gives up as a read error and says why; the program's
    // top decides what the signal means.
    for (int signalNumber : {SIGINT, SIGTERM}) {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        // Must be in place before the signal comes: by default SIGINT and SIGTERM would end the
        // test process.
        SignalHandlers handlers;
        TextFile file;
        ASSERT_TRUE(openTextFile("/dev/fd/" + std::to_string(ends[0]), file));
        {
            // The delay gives the read below time to start and block, so that the signal finds it
            // waiting.
            DelayedSignal signal(signalNumber, std::chrono::milliseconds(50));
            EXPECT_EQ(readTextByte(file), TextFileError);
        }
        EXPECT_EQ(file.interrupted, ReadInterruption::Signal);
        EXPECT_EQ(pendingSignal(), signalNumber);
        // The pipe is still open and silent, so this returns only because the error stays; a fresh
        // read would block.
        EXPECT_EQ(readTextByte(file), TextFileError);
        closeTextFile(file);
        ::close(ends[0]);
        ::close(ends[1]);
    }
}

// Opening a FIFO for reading blocks until someone opens it for writing, so here the signal has to
// break the open itself, not a read.
TEST(TextFile, ASignalInterruptsTheOpenOfAFifoWithoutWriter) {
    std::filesystem::path folder = scratchFolder();
    std::filesystem::path fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    SignalHandlers handlers;
    TextFile file;
    bool opened = true;
    {
        DelayedSignal signal(SIGTERM, std::chrono::milliseconds(50));
        opened = openTextFile(fifo.string(), file);
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(file.openError, EINTR);
    EXPECT_EQ(file.interrupted, ReadInterruption::Signal);
    EXPECT_EQ(pendingSignal(), SIGTERM);
    // Closing is allowed after an open that failed.
    closeTextFile(file);
    std::filesystem::remove_all(folder);
}

TEST(TextFile, ThePollStopsAReadThatWaitsForBytes) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    int asked = 0;
    TextFile file;
    // The poll answers false twice and true the third time. The count of exactly 3 covers the open
    // and the read, and shows that the poll is not asked again once it has said stop.
    ASSERT_TRUE(openTextFile("/dev/fd/" + std::to_string(ends[0]), file, [&asked] { return ++asked >= 3; }));
    EXPECT_EQ(readTextByte(file), TextFileError);
    EXPECT_EQ(file.interrupted, ReadInterruption::Polled);
    EXPECT_EQ(asked, 3);
    closeTextFile(file);
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(TextFile, MemoryFilesEndAsAsked) {
    TextFile file;
    int last = 0;
    // The length is given because a view made from the bare literal would end at the NUL and hold
    // only "a".
    openTextMemory(std::string_view("a\0b", 3), file);
    EXPECT_EQ(readAll(file, last), std::string("a\0b", 3));
    EXPECT_EQ(last, TextFileEnd);
    // The same TextFile is opened again without a close. With this ending the bytes still come
    // first and the error takes the place of the end.
    openTextMemory("xy", file, MemoryEnd::ReadError);
    EXPECT_EQ(readAll(file, last), "xy");
    EXPECT_EQ(last, TextFileError);
    EXPECT_EQ(readTextByte(file), TextFileError);
}

}  // namespace
