#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <random>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "platform/text_file.h"
#include "tests/data/reader_reference.h"
#include "tests/support/sets_text.h"

namespace {

using ::setsText;

// The sets of the last read, fresh for each.
DataSets sets;

struct ReadOutcome {
    ReadFailureKind failure = ReadFailureKind::None;
    std::string output;  // what the program writes to standard output for the failure
};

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

std::string setsText() { return setsText(sets); }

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
    EXPECT_EQ(sets.setCount, 3);
    EXPECT_EQ(sets.pointCount, 4);
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(pointPresent(sets, 3, p), p == 4) << p;
    }
    EXPECT_FALSE(pointPresent(sets, 2, 5));
    EXPECT_FALSE(slotHasStorage(sets, 4));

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
        ASSERT_EQ(::write(ends[1], c.first.data(), c.first.size()), static_cast<ssize_t>(c.first.size()));
        std::thread writer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ(::write(ends[1], c.rest.data(), c.rest.size()), static_cast<ssize_t>(c.rest.size()));
            ::close(ends[1]);
        });
        TextFile file;
        ASSERT_TRUE(openTextFile("/dev/fd/" + std::to_string(ends[0]), file));
        sets = DataSets{};
        ReadFailure failure = readDataText(file, sets);
        writer.join();
        closeTextFile(file);
        ::close(ends[0]);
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
    ReadFailure failure = readDataText(file, sets, [&asked] { return ++asked > 1; });
    EXPECT_EQ(failure.kind, ReadFailureKind::Stopped);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(sets.pointCount, 1);
    EXPECT_EQ(readFailureLine(failure), "");
}

TEST(DataFileReader, AReadErrorEndsTheReading) {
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
    std::string full = repeated("123456789 -0.5\r\n", MaxPoints);
    ReadOutcome outcome = readBytes(full + "\r\n  \r\n");
    ASSERT_EQ(outcome.failure, ReadFailureKind::None) << outcome.output;
    EXPECT_EQ(sets.pointCount, MaxPoints);
    EXPECT_EQ(sets.setCount, 2);
    EXPECT_EQ(pointValue(sets, 2, MaxPoints), -0.5);

    outcome = readBytes(full + "7\r\n");
    EXPECT_EQ(outcome.failure, ReadFailureKind::TooManyPoints);
    EXPECT_EQ(outcome.output, "Too many points (lines) of data.  Max = 6428.\n");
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
        ASSERT_EQ(difference, "") << "\"" << bytes << "\"";
    }
}

// Lines longer than the 255 bytes read, and a line that runs past the end
// of the reader's 64 KiB block, from a real file.
TEST(DataFileReader, LongLinesAndLinesAcrossBlocksSplitAsIfDroppedFirst) {
    std::string bytes;
    std::mt19937_64 random(77);
    while (bytes.size() < 200000) {
        const int fields = static_cast<int>(random() % 6) + 1;
        for (int f = 0; f < fields; ++f) {
            bytes += (f > 0 ? std::string(random() % 3 + 1, ' ') : "") + std::to_string(random() % 100000) +
                     (random() % 4 == 0 ? ".5" : "") + (random() % 9 == 0 ? "$" : "");
        }
        if (random() % 50 == 0) {
            bytes += std::string(300, ' ') + "7";
        }
        bytes += random() % 5 == 0 ? "\r\n" : "\n";
    }
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vp_reader_blocks_" + std::to_string(::getpid()) + ".txt");
    {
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
