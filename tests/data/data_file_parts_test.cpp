// A long file read in parts at once gives what the same bytes read whole
// give: the same sets and x values, the same failure with the line number
// of the whole file.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/data_file_parts.h"
#include "data/data_file_reader.h"
#include "data/time_field.h"
#include "tests/data/parted_read_check.h"

namespace {

using parted_read::partedReadDifference;

std::string numberedLines(int count, const std::string& lineEnd = "\n") {
    std::string text;
    for (int p = 1; p <= count; ++p) {
        text += std::to_string(p) + " " + std::to_string(p * 7 % 101) + "." + std::to_string(p % 10) + lineEnd;
    }
    return text;
}

XColumnOptions xColumn(int column, TimeText form = TimeText::Recognised) {
    XColumnOptions x;
    x.xColumn = column;
    x.timeText = form;
    return x;
}

TEST(PartedRead, AgreesWithTheWholeFilesRead) {
    const std::string lines = numberedLines(200);
    std::string dated;
    for (int d = 1; d <= 120; ++d) {
        dated += "2024-" + std::to_string(1 + d / 31) + "-" + std::to_string(1 + d % 28) +
                 (d > 70 ? " 12:" + std::to_string(10 + d % 50) : "") + " " + std::to_string(d) + "\n";
    }
    // A date and a time of day in two fields are one x.
    std::string dateAndTime;
    for (int m = 0; m < 90; ++m) {
        dateAndTime += "2024-05-01 10:" + std::to_string(10 + m % 50) + ":00 " + std::to_string(m) + " 1\n";
    }
    const struct {
        const char* name;
        std::string bytes;
        std::vector<int> columns;
        XColumnOptions x;
    } cases[] = {
        {"line feeds", lines, {}, {}},
        {"carriage returns and line feeds", numberedLines(150, "\r\n"), {}, {}},
        {"carriage returns alone", numberedLines(150, "\r"), {}, {}},
        {"blank lines, blanks and tabs between", "\n\n  1 2\r\n\t\n \t 3  4 \n\n\n5\n" + lines + "\n \n", {}, {}},
        {"a byte order mark", "\xEF\xBB\xBF" + lines, {}, {}},
        {"no line end after the last line", lines + "17 18", {}, {}},
        {"a Ctrl+Z in the middle ends it", lines + "5 6\x1A" + lines, {}, {}},
        {"lines of one to six fields", "1\n" + lines + "1 2 3\n4 5 6 7 8 9\n" + lines + "7\n", {}, {}},
        {"a line longer than 255 bytes", lines + std::string(300, '1') + " 2\n" + lines, {}, {}},
        {"the chosen columns", lines + "9 8 7\n" + lines, {2, 1}, {}},
        {"a column no line has", lines, {3}, {}},
        {"an x column of numbers", lines, {}, xColumn(1)},
        {"an x column in the middle", "1 2 3\n" + lines + "4 5 6\n", {}, xColumn(2)},
        {"dates, then dates and times", dated, {}, xColumn(1)},
        {"a date and a time of day", dateAndTime, {}, xColumn(1)},
        {"Unix seconds", lines, {}, xColumn(1, TimeText::Epoch)},
        {"only blank lines", std::string(500, '\n'), {}, {}},
        {"a bad number far on", lines + lines + "1 2x\n" + lines, {}, {}},
        {"a seventh field far on", lines + lines + "1 2 3 4 5 6 7\n" + lines, {}, {}},
        {"a bad x far on", lines + lines + "x 2\n" + lines, {}, xColumn(1)},
        {"a line without its x far on", lines + lines + "2\n" + lines, {}, xColumn(2)},
        {"a date where the numbers were", lines + "2024-05-01 3\n" + lines, {}, xColumn(1)},
        {"commas between digits on every line", "1,5\n2,5\n" + std::string(400, '\n') + "3,5\n", {}, {}},
    };
    for (const auto& c : cases) {
        for (int parts : {1, 2, 3, 7, 16}) {
            EXPECT_EQ(partedReadDifference(c.bytes, c.columns, c.x, parts), "") << c.name << ", " << parts << " parts";
        }
    }
}

// Every part but the first starts far into the file: a bad line in the
// third part is told by its line in the whole file, blank lines not counted.
TEST(PartedRead, ABadLineInTheThirdPartHasItsTrueLineNumber) {
    std::string text;
    int line = 0;
    for (; line < 3000; ++line) {
        text += std::to_string(line) + " 1\n" + (line % 7 == 0 ? "\n" : "");
    }
    text += "3 4 oops\n";
    for (int more = 0; more < 500; ++more) {
        text += "5 6\n";
    }
    const parted_read::Read read = parted_read::readInParts(text, {}, {}, 1000000, 3);
    ASSERT_TRUE(read.parted);
    EXPECT_EQ(read.failure.kind, ReadFailureKind::BadNumber);
    EXPECT_EQ(read.failure.line, 3001);
    EXPECT_EQ(read.failure.field, "oops");
    EXPECT_EQ(read.sets.pointCount, 3001);
}

// Lines of random pieces: numbers, dropped characters, blanks, tabs, the
// three line ends, and now and then a bad field.
TEST(PartedRead, AgreesOnRandomLines) {
    const char* const pieces[] = {"1", "-2.5", "1e3", "$4", "7%", "1,200", ".5", " ", "  ", "\t", "x", "+",
                                  "3.", "9", "0", "1E70", "\xEF\xBB\xBF"};
    const char* const ends[] = {"\n", "\r\n", "\r", "\n\n", "\x1A"};
    std::mt19937 random(1234);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int lines = 1 + static_cast<int>(random() % 400);
        const bool clean = round % 3 != 0;  // mostly files that read to their end
        for (int l = 0; l < lines; ++l) {
            const int fields = 1 + static_cast<int>(random() % (clean ? 4 : 8));
            for (int f = 0; f < fields; ++f) {
                text += f > 0 ? " " : "";
                text += clean ? std::to_string(random() % 1000) : pieces[random() % std::size(pieces)];
            }
            text += clean ? "\n" : ends[random() % (random() % 50 == 0 ? 5 : 4)];
        }
        const std::vector<int> columns = round % 5 == 1 ? std::vector<int>{2, 1} : std::vector<int>{};
        const XColumnOptions x = round % 4 == 2 ? xColumn(1) : XColumnOptions{};
        const int parts = 1 + static_cast<int>(random() % 9);
        ASSERT_EQ(partedReadDifference(text, columns, x, parts), "") << "round " << round << ": " << text;
    }
}

// A file that may hold more points than the read takes is left to the
// whole file's read, which stops at the limit.
TEST(PartedRead, MorePointsThanTakenIsTheWholeFilesRead) {
    const std::string text = numberedLines(300);
    const parted_read::Read read = parted_read::readInParts(text, {}, {}, 200, 4);
    EXPECT_FALSE(read.parted);
    EXPECT_EQ(read.sets.pointCount, 0);
    TextFile file;
    ASSERT_TRUE(parted_read::openBytesAsFile(text, file));
    DataSets sets;
    ReadLimits limits;
    limits.maxPoints = 200;
    const ReadFailure failure = readDataText(file, sets, {}, {}, nullptr, {}, limits);
    EXPECT_EQ(failure.kind, ReadFailureKind::TooManyPoints);
    EXPECT_EQ(failure.limit, 200);
    EXPECT_EQ(readFailureLine(failure), "Too many points (lines) of data.  Max = 200.");
    closeTextFile(file);
}

// Labels are text a point: such a file is read whole.
TEST(PartedRead, AColumnOfLabelsIsReadWhole) {
    XColumnOptions labels;
    labels.labelColumn = 1;
    EXPECT_FALSE(parted_read::readInParts("a 1\nb 2\n", {}, labels, 1000, 2).parted);
    EXPECT_FALSE(parted_read::readInParts("a 1\nb 2\n", {}, xColumn(1), 1000, 2).parted);
}

TEST(PartedRead, AStopRequestEndsTheRead) {
    TextFile file;
    ASSERT_TRUE(parted_read::openBytesAsFile(numberedLines(5000), file));
    DataSets sets;
    ReadLimits limits;
    limits.maxPoints = 100000;
    limits.parts = 3;
    ReadFailure failure;
    ASSERT_TRUE(readDataInParts(file, sets, [] { return true; }, {}, nullptr, {}, limits, failure));
    EXPECT_EQ(failure.kind, ReadFailureKind::Stopped);
    closeTextFile(file);
}

}  // namespace
