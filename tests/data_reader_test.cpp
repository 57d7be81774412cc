/*
 * Tests the data reader at three levels: readDataText on bytes in memory, pipes and files;
 * endOnReadFailure, loadDataText and loadArgument, which end the program by throwing ProgramEnd;
 * and whole program runs through runCaptured. readBytes refills the shared sets and setsText
 * prints them, so an expected table is one short string and holds only until the next read.
 * Graphics, console capture, keyboard and signal state outlive a test, so tests that change them
 * put them back. The last tests compare the reader with referenceRead on fixed and random input.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <random>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/data_argument.h"
#include "app/program.h"
#include "app/program_end.h"
#include "app/scan_root.h"
#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "platform/console.h"
#include "platform/current_dir.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "platform/text_file.h"
#include "tests/program_run.h"
#include "tests/reader_reference.h"

namespace {

// The sets of the last read, fresh for each.
DataSets sets;
// The canvas the reading message is drawn on.
Canvas canvas;

struct ReadOutcome {
    ReadFailureKind failure = ReadFailureKind::None;
    std::string output;  // what the program writes to standard output for the failure
};

// Replaces the shared sets before reading, so nothing of an earlier case can show up in setsText.
// The end argument chooses whether the bytes run out as a normal end of file or as a failing
// device.
ReadOutcome readBytes(std::string_view bytes, MemoryEnd end = MemoryEnd::EndOfFile) {
    sets = DataSets{};
    TextFile file;
    openTextMemory(bytes, file, end);
    ReadFailure failure = readDataText(file, sets);
    closeTextFile(file);
    ReadOutcome outcome;
    outcome.failure = failure.kind;
    if (failure.kind != ReadFailureKind::None) {
        outcome.output = readFailureLine(failure) + "\n" + failure.field;
    }
    return outcome;
}

std::string shortest(double value) {
    char text[64];
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // double, so 1500.0 becomes "1500" and 12.5 stays "12.5". It adds no terminating zero, which
    // is why the string is built up to result.ptr.
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The data sets as text: points separated by "|", each point's sets 1 to
// setCount separated by blanks, "_" for an absent value.
std::string setsText() {
    std::string text;
    for (int p = 1; p <= sets.pointCount; ++p) {
        if (p > 1) {
            text += "|";
        }
        for (int s = 1; s <= sets.setCount; ++s) {
            if (s > 1) {
                text += " ";
            }
            // Presence is asked first, so an absent value prints as "_" and can't be mistaken for
            // a zero. Lines "1" and "2 3 4" give "1 _ _|2 3 4".
            text += pointPresent(sets, s, p) ? shortest(pointValue(sets, s, p)) : "_";
        }
    }
    return text;
}

std::string repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// head, then that many blanks, then tail.
std::string spaced(std::string_view head, std::size_t blanks, std::string_view tail) {
    std::string text(head);
    text.append(blanks, ' ');
    text.append(tail);
    return text;
}

struct ReadCase {
    std::string bytes;
    std::string sets;
};

TEST(DataFileReader, ReadsTheFormat) {
    // "$", "," and "%" vanish without splitting a field, so "5,6" is the one number 56, while the
    // blanks around a lone "$" still separate. CR, LF and CR LF each end a line, and a Ctrl+Z ends
    // the data even in the middle of one. Literals such as "\x1a" "2" are written in two pieces
    // because a hex escape would otherwise take the following digits as its own.
    const ReadCase cases[] = {
        {"10 20 30", "10 20 30"},
        {"1.5e3 -2", "1500 -2"},
        {"$12.50  12%", "12.5 12"},
        {"5,6", "56"},
        {"1,5 $2,50", "15 250"},
        {"1 $ 2 , 3 % 4", "1 2 3 4"},
        {"5 $", "5"},
        {"1 2   ", "1 2"},
        {"1     2", "1 2"},
        {"1 2 3 4 5 6", "1 2 3 4 5 6"},
        {"\t\t 7 8", "7 8"},
        {"10 20 30\r\n1.5e3 -2\r\n", "10 20 30|1500 -2 _"},
        {"1\r2\r3", "1|2|3"},
        {"1 2\n3 4\n", "1 2|3 4"},
        {"1\n\r2\r\n\n3", "1|2|3"},
        {"1\r\n2", "1|2"},
        {"\r\n\r\n1\r\n  \t \r\n\n2\r\n\r\n", "1|2"},
        {"1\n2 3 4\n5 6", "1 _ _|2 3 4|5 6 _"},
        {"1 2 3\n4\n5 6 7", "1 2 3|4 _ _|5 6 7"},
        {"1\r\n\x1a" "2\r\n", "1"},
        {"1 2\x1a" "3\r\n4", "1 2"},
        {"1\r\n  \x1a 2", "1"},
        // a byte order mark at the very start is skipped
        {"\xEF\xBB\xBF" "1 2\r\n3", "1 2|3 _"},
        {"\xEF\xBB\xBF\r\n\r\n  4\n", "4"},
    };
    for (const ReadCase& c : cases) {
        ReadOutcome outcome = readBytes(c.bytes);
        EXPECT_EQ(outcome.failure, ReadFailureKind::None) << c.bytes << "\n" << outcome.output;
        EXPECT_EQ(setsText(), c.sets) << c.bytes;
    }
}

TEST(DataFileReader, UsesOnlyTheFirst255CharactersOfALine) {
    // In the first row "1" and 250 blanks take 251 characters, "2345" fills up to 255 and the 6 is
    // lost. The second row shows that leading blanks don't count: after 254 of them, "1" and 252
    // blanks make 253, so "23" still fits and the 4 is cut.
    const ReadCase cases[] = {
        // A number that runs over the 255th character is taken as cut.
        {spaced("1", 250, "23456\n9"), "1 2345|9 _"},
        {spaced("", 254, spaced("1", 252, "234\r\n5")), "1 23|5 _"},
        // Everything after the cut is skipped, up to the line end.
        {spaced("7", 254, "x y z\n8"), "7|8"},
        // A Ctrl+Z in the skipped part still ends the file.
        {spaced("7", 300, "\x1a\n8"), "7"},
        // A byte order mark in front is no part of the line.
        {"\xEF\xBB\xBF" + spaced("1", 250, "23456\n9"), "1 2345|9 _"},
    };
    for (const ReadCase& c : cases) {
        ReadOutcome outcome = readBytes(c.bytes);
        EXPECT_EQ(outcome.failure, ReadFailureKind::None) << outcome.output;
        EXPECT_EQ(setsText(), c.sets);
    }
}

TEST(DataFileReader, LeavesHigherSetsAbsentAndUnusedSlotsEmpty) {
    ReadOutcome outcome = readBytes("1\n2 3\n4\n5 6 7\n");
    ASSERT_EQ(outcome.failure, ReadFailureKind::None);
    // The widest line sets the count, here the last one with three fields. Set 3 thus begins at
    // point 4, and the three points read before it must report it absent.
    EXPECT_EQ(sets.setCount, 3);
    EXPECT_EQ(sets.pointCount, 4);
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(pointPresent(sets, 3, p), p == 4) << p;
    }
    EXPECT_FALSE(pointPresent(sets, 2, 5));
    EXPECT_FALSE(slotHasStorage(sets, 4));

    // This read comes after one that filled three slots. One column must leave storage in slot 1
    // only, so every slot from 2 to MaxSets is checked.
    readBytes("1\n2\n3\n");
    EXPECT_EQ(sets.setCount, 1);
    for (int s = 2; s <= MaxSets; ++s) {
        EXPECT_FALSE(slotHasStorage(sets, s)) << s;
    }
}

struct FailureCase {
    std::string bytes;
    std::string output;
};

TEST(DataFileReader, EndsWithTheMessageAndExitOne) {
    const std::string tooManySets = "Too many sets (columns) of data.  Max = 6.\n";
    const std::string noPoints = "No points to plot\n";
    // A dropped character can leave an empty field, which is an error with nothing after the
    // message. "5 $" reads as 5, yet "5  $" with two blanks fails, as does "$ 5". The field is
    // shown as it stands after dropping, so "1,2.3.4" is reported as "12.3.4". The row with a zero
    // byte gives its lengths explicitly, because a plain literal would end at that byte.
    const FailureCase cases[] = {
        {"1 2 3 4 5 6 7", tooManySets},
        {"1\r\n1 2 3 4 5 6 7 8 9", tooManySets},
        // The number is checked before the count.
        {"1 2 3 4 5 6 x", "Error in number, line 1\nx"},
        {"1\t2", "Error in number, line 1\n1\t2"},
        {"$ 5", "Error in number, line 1\n"},
        {"$", "Error in number, line 1\n"},
        {"5  $", "Error in number, line 1\n"},
        {"12a%", "Error in number, line 1\n12a"},
        {"1 2\t\r\n", "Error in number, line 1\n2\t"},
        {"1 -", "Error in number, line 1\n-"},
        {"1 \xff", "Error in number, line 1\n\xff"},
        // Control characters inside a line are part of its fields.
        {std::string("1\0002 3", 5), "Error in number, line 1\n" + std::string("1\0002", 3)},
        // Blank lines are not counted.
        {"1\r\n\r\n2\r\n   \r\n\n3x4\r\n5y\r\n", "Error in number, line 3\n3x4"},
        {"1\n2\n" + repeated("\n", 50) + "1,2.3.4", "Error in number, line 3\n12.3.4"},
        {"", noPoints},
        {"   \t\r\n\n\r \x01\x1f", noPoints},
        {"\x1a" "1 2\r\n", noPoints},
        {"\r\n\x1a" "1 2\r\n", noPoints},
        // a byte order mark anywhere else is part of a field
        {"\xEF\xBB\xBF", noPoints},
        {"1\r\n\xEF\xBB\xBF" "2", "Error in number, line 2\n\xEF\xBB\xBF" "2"},
        {" \xEF\xBB\xBF" "1", "Error in number, line 1\n\xEF\xBB\xBF" "1"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF" "1", "Error in number, line 1\n\xEF\xBB\xBF" "1"},
        {"\xEF\xBB" "1", "Error in number, line 1\n\xEF\xBB" "1"},
        {"\xEF\xBB", "Error in number, line 1\n\xEF\xBB"},
        {"\xEF\r\n1", "Error in number, line 1\n\xEF"},
    };
    for (const FailureCase& c : cases) {
        ReadOutcome outcome = readBytes(c.bytes);
        // Checked apart from the text, so that a read that wrongly succeeds is named as such and
        // not just as a missing message.
        EXPECT_NE(outcome.failure, ReadFailureKind::None) << c.bytes;
        EXPECT_EQ(outcome.output, c.output) << c.bytes;
    }
}

TEST(DataFileReader, ALineOfTooManyFieldsTellsItsLineAndFieldCount) {
    const struct {
        std::string bytes;
        int line;
        int columns;
    } cases[] = {
        {"1 2 3 4 5 6 7", 1, 7},
        {"1\r\n\r\n1 2 3 4 5 6 7 8 9\r\n", 2, 9},
        // the format's fields: a lone "$" is dropped, "8,9" is one field
        {"1 2 3 4 5 6 7 $ 8,9  10   ", 1, 9},
        // the rest of the line is counted too, bad numbers and all
        {"1 2 3 4 5 6 7 x y", 1, 9},
    };
    for (const auto& c : cases) {
        sets = DataSets{};
        TextFile file;
        openTextMemory(c.bytes, file);
        ReadFailure failure = readDataText(file, sets);
        // The count goes on past the first surplus field to the end of the line. In the third row
        // "8,9" is the eighth field and 10 the ninth, and the "$" between them and the 7 adds
        // none.
        EXPECT_EQ(failure.kind, ReadFailureKind::TooManySets) << c.bytes;
        EXPECT_EQ(failure.line, c.line) << c.bytes;
        EXPECT_EQ(failure.columns, c.columns) << c.bytes;
    }
}

// A pipe may hand over the first bytes of a byte order mark alone.
TEST(DataFileReader, AByteOrderMarkCutByAPipeIsSkippedToo) {
    const struct {
        std::string first;
        std::string rest;
        std::string output;
    } cases[] = {
        {"\xEF", "\xBB\xBF" "1 2\n", ""},
        {"\xEF\xBB", "\xBF" "1 2\n", ""},
        // bytes that only begin like the mark are the first line's
        {"\xEF", "x\n", "Error in number, line 1\n\xEFx"},
        {"\xEF\xBB", "\r\n2", "Error in number, line 1\n\xEF\xBB"},
        {"\xEF", "", "Error in number, line 1\n\xEF"},
    };
    for (const auto& c : cases) {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        // The first bytes are in the pipe before the reader opens it, so its first read finds
        // something and needn't wait for the thread.
        ASSERT_EQ(::write(ends[1], c.first.data(), c.first.size()), static_cast<ssize_t>(c.first.size()));
        // The pause makes it likely that the reader has already taken the first bytes when the
        // rest arrives. The thread then closes the write end, without which the reader would wait
        // for more and never see the end of the data.
        std::thread writer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ(::write(ends[1], c.rest.data(), c.rest.size()), static_cast<ssize_t>(c.rest.size()));
            ::close(ends[1]);
        });
        TextFile file;
        // Opening the pipe by its /dev/fd name sends it through the same openTextFile as a named
        // file. The descriptor in ends[0] still belongs to the test and is closed separately.
        ASSERT_TRUE(openTextFile("/dev/fd/" + std::to_string(ends[0]), file));
        sets = DataSets{};
        ReadFailure failure = readDataText(file, sets);
        // The thread uses ends and the case by reference, so it has to finish before this round of
        // the loop is over.
        writer.join();
        closeTextFile(file);
        ::close(ends[0]);
        // An empty output stands for a read that succeeds, and those rows all hold the single line
        // "1 2".
        if (c.output.empty()) {
            EXPECT_EQ(failure.kind, ReadFailureKind::None) << failure.field;
            EXPECT_EQ(setsText(), "1 2");
        } else {
            EXPECT_EQ(failure.kind, ReadFailureKind::BadNumber);
            EXPECT_EQ(readFailureLine(failure) + "\n" + failure.field, c.output);
        }
    }
}

TEST(DataFileReader, AStopRequestEndsTheReadingBetweenLines) {
    // Asked before every line: the bad field of the second line is never met
    // once the request says stop after the first.
    int asked = 0;
    TextFile file;
    openTextMemory("1 2\n3 x\n", file);
    // The first call returns false (1 > 1) and lets "1 2" through, the second returns true (2 >
    // 1). So two calls and one stored point show that the request came before the line "3 x" was
    // taken apart.
    ReadFailure failure = readDataText(file, sets, [&asked] { return ++asked > 1; });
    EXPECT_EQ(failure.kind, ReadFailureKind::Stopped);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(sets.pointCount, 1);
    // A stopped read has no message of its own, so the line is empty.
    EXPECT_EQ(readFailureLine(failure), "");
}

// What the program does with a failed read: its message on standard output
// byte for byte and exit 1, or, after a signal, the signal's exit and no
// message at all.
struct FailureEnd {
    // Stays -1 if no ProgramEnd is thrown, which no expected exit code matches.
    int exitCode = -1;
    std::string output;
};

// Gives endOnReadFailure an open screen and a captured console, then turns its exception into a
// plain result. The capture holds a pointer to the local result, so it must be taken off before
// the function returns.
FailureEnd endFor(const ReadFailure& failure) {
    FailureEnd end;
    EXPECT_EQ(initGraphics(canvas, screenSizeFor(Mode640x480), PresenterOptions{}), GraphicsOk);
    setConsoleCapture(&end.output);
    try {
        endOnReadFailure(failure);
    } catch (const ProgramEnd& programEnd) {
        end.exitCode = programEnd.exitCode;
    }
    setConsoleCapture(nullptr);
    closeGraphics();
    return end;
}

TEST(DataFileReader, AFailedReadEndsWithItsMessageAndExitOne) {
    const struct {
        ReadFailureKind kind;
        int line;
        const char* field;
        const char* output;
    } cases[] = {
        {ReadFailureKind::BadNumber, 12, "3x4", "Error in number, line 12\n3x4"},
        {ReadFailureKind::BadNumber, 1, "", "Error in number, line 1\n"},
        {ReadFailureKind::TooManySets, 0, "", "Too many sets (columns) of data.  Max = 6.\n"},
        {ReadFailureKind::TooManyPoints, 0, "", "Too many points (lines) of data.  Max = 6428.\n"},
        {ReadFailureKind::NoPoints, 0, "", "No points to plot\n"},
        {ReadFailureKind::ReadError, 0, "", "Error reading data file\n"},
        {ReadFailureKind::OutOfMemory, 0, "", "Not enough memory.\n"},
    };
    for (const auto& c : cases) {
        // Only kind, line and field are given. The message for too many sets therefore has to come
        // out right without the field count.
        FailureEnd end = endFor(ReadFailure{c.kind, c.line, c.field});
        EXPECT_EQ(end.exitCode, 1) << c.output;
        EXPECT_EQ(end.output, c.output);
    }
}

TEST(DataFileReader, ASignalDuringTheReadEndsItBeforeAnyMessage) {
    // The signal was recorded while the lines were read: the bad field that
    // the read stopped at, or the stop itself, is not what ends the program.
    const ReadFailureKind kinds[] = {ReadFailureKind::BadNumber, ReadFailureKind::Stopped,
                                     ReadFailureKind::NoPoints};
    for (ReadFailureKind kind : kinds) {
        // Installed anew in each round, since the end of the round puts the default handlers back.
        installSignalHandlers();
        // raise returns only after the handler has run, so the signal is already recorded when
        // endFor starts.
        std::raise(SIGTERM);
        FailureEnd end = endFor(ReadFailure{kind, 2, "x"});
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        // Clears the record, or later tests that ask for a recorded signal would still find this
        // one.
        forgetSignal();
        // 128 plus the signal number, the shell's convention: SIGTERM is 15, which gives 143.
        EXPECT_EQ(end.exitCode, 143);
        EXPECT_EQ(end.output, "");
    }
}

TEST(DataFileReader, TheProgramStopsReadingOnASignal) {
    // The stop request the program hands the reader is the recorded signal.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("vp_data_signal_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(folder / "data.txt", std::ios::binary);
        out << "1 2\n3 x\n";
    }
    ASSERT_EQ(initGraphics(canvas, screenSizeFor(Mode640x480), PresenterOptions{}), GraphicsOk);
    installSignalHandlers();
    // Raised before the load begins, so the first stop request already says stop. No point is
    // stored, and the bad field in the second line never gets a chance to produce a message.
    std::raise(SIGTERM);
    std::string output;
    setConsoleCapture(&output);
    int exitCode = -1;
    TextFile file;
    ASSERT_TRUE(openTextFile((folder / "data.txt").string(), file));
    try {
        loadDataText(canvas, file, sets);
    } catch (const ProgramEnd& programEnd) {
        exitCode = programEnd.exitCode;
    }
    setConsoleCapture(nullptr);
    closeGraphics();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    forgetSignal();
    EXPECT_EQ(exitCode, 143);
    EXPECT_EQ(output, "");
    EXPECT_EQ(sets.pointCount, 0);
    // The load leaves by an exception, so the caller has no later moment to close the file. The
    // descriptor must already be given up by then.
    EXPECT_EQ(file.descriptor, -1);
    std::filesystem::remove_all(folder);
}

TEST(DataFileReader, AWindowClosedDuringTheReadEndsTheRunNormally) {
    // The writer stays, silent: only the read's poll, which sees the closed
    // window, ends the wait, and the run ends with 0 and says nothing.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(initGraphics(canvas, screenSizeFor(Mode640x480), PresenterOptions{}), GraphicsOk);
    resetKeyboard();
    // The quit is pending before the read starts. Both pipe ends stay open and nothing is written,
    // so neither data nor an end of file could finish the wait. The keyboard is reset before and
    // after, so that no quit request passes from one test to another.
    requestQuit();
    std::string output;
    setConsoleCapture(&output);
    std::string name = "/dev/fd/" + std::to_string(ends[0]);
    std::string root;
    int exitCode = -1;
    try {
        loadArgument(canvas, name, sets, root, CommandLine{});
    } catch (const ProgramEnd& programEnd) {
        exitCode = programEnd.exitCode;
    }
    setConsoleCapture(nullptr);
    closeGraphics();
    resetKeyboard();
    // A closed window is a normal end with 0, unlike the 143 of a signal or the 1 of a failed
    // read.
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(output, "");
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(DataFileReader, AReadErrorEndsTheReading) {
    // The device fails at the start, after a whole line, inside a line and inside a blank one.
    // Lines already read don't rescue the result: each case reports the read error, and the empty
    // one does so in place of "No points to plot".
    const char* const inputs[] = {"", "1 2\r\n", "1 2\r\n3 4", "1 2\r\n   "};
    for (const char* input : inputs) {
        ReadOutcome outcome = readBytes(input, MemoryEnd::ReadError);
        EXPECT_EQ(outcome.failure, ReadFailureKind::ReadError) << input;
        EXPECT_EQ(outcome.output, "Error reading data file\n") << input;
    }
    // After a Ctrl+Z nothing more is read, so a failing device behind it is
    // never met.
    ReadOutcome outcome = readBytes("1 2\x1a", MemoryEnd::ReadError);
    EXPECT_EQ(outcome.failure, ReadFailureKind::None);
}

TEST(DataFileReader, HoldsAtMost6428Points) {
    // Each line is 16 bytes, so 6428 of them make 102848, which also takes the text past one 64
    // KiB block.
    std::string full = repeated("123456789 -0.5\r\n", MaxPoints);
    // Blank lines after the last allowed point are no points, so a full file may end in them. The
    // "7" further down is one point more and fails.
    ReadOutcome outcome = readBytes(full + "\r\n  \r\n");
    ASSERT_EQ(outcome.failure, ReadFailureKind::None) << outcome.output;
    EXPECT_EQ(sets.pointCount, MaxPoints);
    EXPECT_EQ(sets.setCount, 2);
    EXPECT_EQ(pointValue(sets, 2, MaxPoints), -0.5);

    outcome = readBytes(full + "7\r\n");
    EXPECT_EQ(outcome.failure, ReadFailureKind::TooManyPoints);
    EXPECT_EQ(outcome.output, "Too many points (lines) of data.  Max = 6428.\n");
}

TEST(DataFileReader, ShowsTheReadingMessageFirst) {
    // The message stays on screen when the reading fails, so it must have
    // been drawn before the first line was read.
    ASSERT_EQ(initGraphics(canvas, screenSizeFor(Mode640x480), PresenterOptions{}), GraphicsOk);
    std::string output;
    setConsoleCapture(&output);
    TextFile file;
    openTextMemory("x", file);
    int exitCode = -1;
    try {
        loadDataText(canvas, file, sets);
    } catch (const ProgramEnd& programEnd) {
        exitCode = programEnd.exitCode;
    }
    setConsoleCapture(nullptr);
    closeGraphics();
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(output, "Error in number, line 1\nx");
    const Screen& shown = canvas.screen;
    int lit = 0;
    for (int y = 10; y < 18; ++y) {
        // The area is one text row of 23 cells, each 8 by 8 pixels, starting at (10, 10). It spans
        // x from 10 to 193 and y from 10 to 17, and color 15 is counted there.
        for (int x = 10; x < 10 + 8 * 23; ++x) {
            lit += shown.pixels[static_cast<std::size_t>(y * shown.width + x)] == 15;
        }
    }
    int outside = 0;
    for (std::uint8_t pixel : shown.pixels) {
        // Counts every pixel that isn't 0, those of the message included. Equality with lit below
        // thus means that nothing else was drawn and that the message uses no other color.
        outside += pixel != 0;
    }
    EXPECT_GT(lit, 0) << "the reading message was not drawn";
    EXPECT_EQ(outside, lit);
}

// ---- The argument: a file, or a directory for the disk scan. ----

RunResult run(const std::vector<std::string>& args) { return runCaptured(args); }

// Starts each test with an empty folder. The process id keeps test programs running side by side
// apart, and the removal clears what an earlier process with the same id may have left.
std::filesystem::path scratchFolder(const std::string& name) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("vp_data_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(DataFileReader, ReadsTheNamedFileWithItsBlanksTrimmed) {
    std::filesystem::path folder = scratchFolder("named");
    {
        std::ofstream out(folder / "my data.txt", std::ios::binary);
        out << "3 4\n5 6\n";
    }
    std::filesystem::path png = folder / "out.png";
    // The blanks around the path must go, while the one inside "my data.txt" has to stay.
    RunResult r = run({"vp", "--png", png.string(), "  " + (folder / "my data.txt").string() + "   "});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "");
    // setsText prints the shared sets, so the table the run ended with is copied there first.
    sets = r.ended.sets;
    EXPECT_EQ(setsText(), "3 4|5 6");
    std::filesystem::remove_all(folder);
}

TEST(DataFileReader, TheExamplesRead) {
    const struct {
        const char* file;
        int sets;
        int points;
    } examples[] = {
        {"six-sets.txt", 6, 40},      {"temperatures.txt", 3, 24}, {"sales-lf.txt", 4, 12},
        {"sales-crlf.txt", 4, 18},    {"wave.txt", 1, 200},
    };
    // All examples write to the same picture, one after the other. Its parent is the scratch
    // folder, which is removed at the end.
    std::filesystem::path png = scratchFolder("examples") / "out.png";
    for (const auto& example : examples) {
        std::filesystem::path path = std::filesystem::path(VP_SOURCE_DIR) / "examples" / example.file;
        RunResult r = run({"vp", "--png", png.string(), path.string()});
        EXPECT_EQ(r.exitCode, 0) << example.file << ": " << r.output;
        EXPECT_EQ(r.ended.sets.setCount, example.sets) << example.file;
        EXPECT_EQ(r.ended.sets.pointCount, example.points) << example.file;
    }
    std::filesystem::remove_all(png.parent_path());
}

TEST(DataFileReader, AnArgumentThatIsNeitherFileNorDirectoryIsNotFound) {
    // The reason the file did not open goes to standard error first.
    std::filesystem::path folder = scratchFolder("missing");
    { std::ofstream out(folder / "plain.txt"); out << "1\n"; }
    const std::string missing = (folder / "nothing.txt").string();
    const std::string noDir = (folder / "no" / "dir").string();
    const std::string belowFile = (folder / "plain.txt" / "x").string();
    const struct {
        std::string argument;
        std::string notes;
    } cases[] = {
        {missing, "vp: " + missing + ": No such file or directory\n"},
        {noDir, "vp: " + noDir + ": No such file or directory\n"},
        {belowFile, "vp: " + belowFile + ": Not a directory\n"},
        {"   ", ""},
    };
    for (const auto& c : cases) {
        std::filesystem::path png = folder / "out.png";
        // An argument of blanks is empty once trimmed. It gets the same message and exit code as
        // the others, but no note about a file.
        RunResult r = run({"vp", "--png", png.string(), c.argument});
        EXPECT_EQ(r.exitCode, 1) << c.argument;
        EXPECT_EQ(r.output, "Data file not found\n") << c.argument;
        EXPECT_EQ(r.notes, c.notes) << c.argument;
        // A failed start must not leave a picture behind, not even an empty one. The next case
        // would also find it.
        EXPECT_FALSE(std::filesystem::exists(png));
    }
    std::filesystem::remove_all(folder);
}

TEST(DataFileReader, AFileThatCannotBeReadSaysWhy) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser reads every file";
    }
    std::filesystem::path folder = scratchFolder("locked");
    std::filesystem::path locked = folder / "data.txt";
    { std::ofstream out(locked); out << "1\n"; }
    // Without permission bits the file exists but can't be opened, so the note has to give that
    // reason while the message stays the same. Removing the folder still works, because deleting
    // depends on the rights of the folder and not of the file.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    RunResult r = run({"vp", "--png", (folder / "out.png").string(), locked.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "Data file not found\n");
    EXPECT_EQ(r.notes, "vp: " + locked.string() + ": Permission denied\n");
    std::filesystem::remove_all(folder);
}

std::string rootFor(const std::string& argument) {
    // The text stands in root beforehand, so it comes back only when workOutScanRoot finds no root
    // and leaves the argument alone.
    std::string root = "(not found)";
    workOutScanRoot(argument, root);
    return root;
}

TEST(DataFileReader, WorksOutTheScanRootOfADrive) {
    // A drive root keeps its own separator, a drive name gets "/"; none of
    // them is checked.
    const struct {
        std::string argument;
        std::string root;
    } cases[] = {
        {"c:\\", "c:\\"},
        {"D:/", "D:/"},
        {"c:", "c:/"},
        {"q:", "q:/"},
        {"\\", "/"},
        {".", currentDirectory()},
        {"c:\\x", "(not found)"},
        {"c", "(not found)"},
        {"", "(not found)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rootFor(c.argument), c.root) << c.argument;
    }
}

TEST(DataFileReader, OnlyANameThatIsNoDriveFormIsLookedUp) {
    // The rules themselves, with a made-up file system that holds "docs".
    std::vector<std::string> looked;
    // Notes each name it is asked about, so the test sees which arguments reached the file system
    // as well as the roots that came out.
    auto isDirectory = [&looked](const std::string& name) {
        looked.push_back(name);
        return name == "docs";
    };
    const struct {
        std::string argument;
        std::string root;
    } cases[] = {
        {".", "/current"}, {"c:\\", "c:\\"}, {"c:", "c:/"}, {"\\", "/"},
        {"docs", "docs"},  {"doc", "(not found)"}, {"", "(not found)"},
    };
    for (const auto& c : cases) {
        std::string root = "(not found)";
        workOutScanRoot(c.argument, "/current", isDirectory, root);
        EXPECT_EQ(root, c.root) << c.argument;
    }
    // Two names in seven cases: the drive forms, "\\" and "." are settled by their spelling, and
    // the empty argument is turned down without a lookup.
    EXPECT_EQ(looked, (std::vector<std::string>{"docs", "doc"}));
}

TEST(DataFileReader, ADirectoryArgumentBecomesTheScanRoot) {
    std::filesystem::path folder = scratchFolder("found");
    std::filesystem::create_directories(folder / "sub dir");
    const std::string arguments[] = {folder.string(), (folder / "sub dir").string()};
    for (const std::string& argument : arguments) {
        EXPECT_EQ(rootFor(argument), argument);
    }
    // The whole program hands the trimmed name to the disk scan.
    std::filesystem::path png = folder / "out.png";
    RunResult r = run({"vp", "--png", png.string(), "  " + folder.string() + " "});
    // What the disk scan itself prints or returns is left open. The test only rules out that the
    // folder was treated as a missing file.
    EXPECT_NE(r.output, "Data file not found\n");
    EXPECT_EQ(r.ended.scanRoot, folder.string());
    std::filesystem::remove_all(folder);
}

TEST(DataFileReader, TheScanRootKeepsItsFullLength) {
    std::filesystem::path folder = scratchFolder("long");
    // Two names of 70 characters and the separator between them put at least 141 characters below
    // the scratch folder, so a root cut to a short fixed length would show.
    std::filesystem::path deep = folder / std::string(70, 'd') / std::string(70, 'e');
    std::filesystem::create_directories(deep);
    std::filesystem::path png = folder / "out.png";
    RunResult r = run({"vp", "--png", png.string(), deep.string()});
    EXPECT_EQ(r.ended.scanRoot, deep.string());
    std::filesystem::remove_all(folder);
}

// The reader takes the fields apart in one pass over its buffer, with the
// dropped characters tested as it goes; the result must be that of taking
// out the dropped characters first and splitting the trimmed line after.
std::string readAgainstReference(const std::string& bytes) {
    TextFile file;
    openTextMemory(bytes, file);
    DataSets sets;
    ReadFailure failure = readDataText(file, sets);
    return differenceFromReference(referenceRead(bytes), failure, sets);
}

TEST(DataFileReader, DroppedCharactersAndBlanksSplitAsIfDroppedFirst) {
    // Many rows sit on an edge: six fields with a lone "$" behind them against a seventh field
    // "$7", and one, two or no blanks before a dropped character. 9999999999999999 lies above 2^53
    // and is odd, so no double holds it exactly and both sides must round it alike.
    const std::string cases[] = {
        "$1,200 5%\n", "$ 5\n", "5 $\n", "5  $\n", "5 $ \n", "5 $ $\n", "5  $ 6\n", "$$\n", "1$ 2\n",
        "1 $ 2\n", "1,2\n", "5,\n", "5 ,\n", "5  ,  \n", "%5 %6%\n", "1 2 3 4 5 6 7\n", "1 2 3 4 5 6 $7\n",
        "1 2 3 4 5 6 $\n", "1 x\n", "1 $x\n", "1e5 2E-3 -.5 +7.\n", "1\t2\n", "5\r\n6\r\n", "5\x1a" "6\n",
        "  \n\n 7 8\n", "1.2.3\n", "-0 $-0\n", "1 2", "3 $", "9999999999999999 1\n",
        "\xEF\xBB\xBF" "1 2\n", "\xEF\xBB\xBF\n", "\xEF\xBB\xBF" " 1 2 3 4 5 6 7 8\n", "\xEF\xBB" "1\n",
    };
    for (const std::string& bytes : cases) {
        EXPECT_EQ(readAgainstReference(bytes), "") << "\"" << bytes << "\"";
    }
}

TEST(DataFileReader, RandomLinesSplitAsIfDroppedFirst) {
    // The fixed seed gives the same lines in each run, so a failure can be repeated.
    std::mt19937_64 random(1230);
    const std::string alphabet = "0123456789.-+eE $%,\t\r\nx";
    for (int n = 0; n < 20000; ++n) {
        std::string bytes;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            // Mostly digits and blanks, so that many lines read whole.
            const std::size_t pick = random() % 3 == 0 ? random() % alphabet.size() : random() % 11;
            bytes.push_back(pick == 10 ? ' ' : alphabet[pick]);
        }
        std::string difference = readAgainstReference(bytes);
        // Stops at the first mismatch and prints its bytes, which keeps 20000 rounds from flooding
        // the log.
        ASSERT_EQ(difference, "") << "\"" << bytes << "\"";
    }
}

// Lines longer than the 255 bytes read, and a line that runs past the end
// of the reader's 64 KiB block, from a real file.
TEST(DataFileReader, LongLinesAndLinesAcrossBlocksSplitAsIfDroppedFirst) {
    std::string bytes;
    std::mt19937_64 random(77);
    // Three blocks of 65536 bytes are 196608, so the text runs over three block ends.
    while (bytes.size() < 200000) {
        const int fields = static_cast<int>(random() % 6) + 1;
        for (int f = 0; f < fields; ++f) {
            // A line has one to six fields, never more than the reader holds. A "$" always follows
            // its number directly, so it can't leave an empty field.
            bytes += (f > 0 ? std::string(random() % 3 + 1, ' ') : "") + std::to_string(random() % 100000) +
                     (random() % 4 == 0 ? ".5" : "") + (random() % 9 == 0 ? "$" : "");
        }
        if (random() % 50 == 0) {
            // The 300 blanks push the 7 past the 255 characters read, so it must not turn up as a
            // further field.
            bytes += std::string(300, ' ') + "7";
        }
        bytes += random() % 5 == 0 ? "\r\n" : "\n";
    }
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vp_reader_blocks_" + std::to_string(::getpid()) + ".txt");
    {
        // Binary mode writes the mixed line ends as they are, so the file holds the same bytes
        // that referenceRead gets below.
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    TextFile file;
    ASSERT_TRUE(openTextFile(path.string(), file));
    DataSets sets;
    ReadFailure failure = readDataText(file, sets);
    closeTextFile(file);
    std::filesystem::remove(path);
    ReferenceRead expected = referenceRead(bytes);
    EXPECT_EQ(differenceFromReference(expected, failure, sets), "");
}

}  // namespace
