// A read that goes on as a file grows: the bytes come in pieces cut
// anywhere, a line is read once its end has come, bad lines later on are
// skipped, and only the last points are kept when asked.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/continued_read.h"
#include "data/csv_reader.h"
#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "platform/text_file.h"
#include "tests/support/sets_text.h"
#include "tests/support/x_values_text.h"

namespace {

// The bytes handed over in pieces of the given sizes (the rest at the end).
ReadFailure readInPieces(ContinuedRead& read, std::string_view bytes, const std::vector<std::size_t>& sizes) {
    // Only the result of the last call is returned; each call overwrites the one before, so a test
    // that cares about an earlier failure has to make the calls itself.
    ReadFailure failure;
    for (std::size_t size : sizes) {
        // The sizes may add up to more than the bytes. remove_prefix past the end is undefined, so
        // a size is cut to what is left and later pieces are empty.
        size = std::min(size, bytes.size());
        failure = readAppendedBytes(read, bytes.substr(0, size));
        bytes.remove_prefix(size);
    }
    return readAppendedBytes(read, bytes);
}

ContinuedReadOptions csvOptions() {
    ContinuedReadOptions options;
    options.csv = true;
    return options;
}

// Every cut of a file into two and into many pieces reads as the whole file
// read at once, in both formats, x values and labels included.
TEST(ContinuedRead, PiecesCutAnywhereReadAsTheWholeFile) {
    struct Case {
        const char* name;
        std::string bytes;
        ContinuedReadOptions options;
    };
    ContinuedReadOptions withX;
    withX.x.xColumn = 1;
    withX.x.labelColumn = 4;
    std::vector<Case> cases = {
        {"default", "\xEF\xBB\xBF" "1 2 3\r\n4 5\r\n\r\n  6,5 $7 8%\n9\r\n", {}},
        {"x and labels", "1 10 20 a\n2 11 21 b\n4 12 22 c\n", withX},
        {"csv with a header", "# made by a logger\ntime;a;b\n1;2,5;3\n2;;4\n3;5;6\n", csvOptions()},
    };
    // The CSV case, third in the table, needs the decimal comma for "2,5"; with a decimal point
    // that field would be a bad number.
    cases[2].options.csvOptions.decimalMark = DecimalMark::Comma;
    for (const Case& c : cases) {
        DataSets whole;
        TextFile file;
        openTextMemory(c.bytes, file);
        const ReadFailure once = c.options.csv ? readCsvText(file, whole, c.options.csvOptions)
                                               : readDataText(file, whole, {}, c.options.columns, nullptr, c.options.x);
        ASSERT_EQ(once.kind, ReadFailureKind::None) << c.name;
        std::mt19937 random(7);
        for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            std::vector<std::size_t> sizes = {cut};
            // Every third cut uses random pieces of 0 to 3 bytes instead, which can part "\r\n" or
            // the three-byte mark at the start and also hand over empty pieces.
            if (cut % 3 == 0) {
                sizes.assign(c.bytes.size(), 0);
                for (std::size_t& size : sizes) size = random() % 4;
            }
            DataSets sets;
            ContinuedRead read;
            // The later calls fill these sets without being passed them again, so sets has to
            // outlive read.
            startContinuedRead(read, sets, c.options);
            const ReadFailure failure = readInPieces(read, c.bytes, sizes);
            EXPECT_EQ(failure.kind, ReadFailureKind::None) << c.name << " cut at " << cut;
            EXPECT_EQ(setsText(sets), setsText(whole)) << c.name << " cut at " << cut;
            EXPECT_EQ(sets.names, whole.names) << c.name;
            EXPECT_EQ(positionsOf(sets.x.positions), positionsOf(whole.x.positions)) << c.name << " cut at " << cut;
            EXPECT_EQ(labelTexts(sets.x.labels), labelTexts(whole.x.labels)) << c.name << " cut at " << cut;
        }
    }
}

TEST(ContinuedRead, ALineWithoutItsEndWaitsUntilTheEndComes) {
    DataSets sets;
    ContinuedRead read;
    startContinuedRead(read, sets, {});
    EXPECT_EQ(readAppendedBytes(read, "1 2\n3").kind, ReadFailureKind::None);
    EXPECT_EQ(setsText(sets), "1 2");
    EXPECT_EQ(readAppendedBytes(read, "4 5").kind, ReadFailureKind::None);
    EXPECT_EQ(setsText(sets), "1 2");
    // A lone "\r" is enough to end the line: the "3" held back and the "4 5" become "34 5" without
    // waiting for a "\n".
    readAppendedBytes(read, "\r");
    EXPECT_EQ(setsText(sets), "1 2|34 5");
    // A pipe that ends takes its last line without a line end.
    readAppendedBytes(read, "\n7");
    EXPECT_EQ(readLastLine(read).kind, ReadFailureKind::None);
    EXPECT_EQ(setsText(sets), "1 2|34 5|7 _");
}

TEST(ContinuedRead, NoPointsYetIsNoPointsUntilOneComes) {
    DataSets sets;
    ContinuedRead read;
    startContinuedRead(read, sets, {});
    EXPECT_EQ(readAppendedBytes(read, "").kind, ReadFailureKind::NoPoints);
    EXPECT_EQ(readAppendedBytes(read, "\n\n  12").kind, ReadFailureKind::NoPoints);
    EXPECT_EQ(readAppendedBytes(read, "\n").kind, ReadFailureKind::None);
    EXPECT_EQ(setsText(sets), "12");
}

TEST(ContinuedRead, ABadLineFailsTheFirstReadAndIsSkippedLater) {
    struct Case {
        const char* name;
        ContinuedReadOptions options;
        const char* first;
        const char* later;
        const char* expected;  // the sets after the later bytes
        ReadFailureKind skipped;
        int line;
    };
    ContinuedReadOptions withX;
    withX.x.xColumn = 1;
    withX.x.labelColumn = 3;
    const Case cases[] = {
        {"a bad number", {}, "1 2\n", "3 x\n4 5\n", "1 2|4 5", ReadFailureKind::BadNumber, 2},
        {"two bad lines", {}, "1 2\n", "3 x\n4 5\n5 y\n", "1 2|4 5", ReadFailureKind::BadNumber, 2},
        {"too many sets", {}, "1 2\n", "1 2 3 4 5 6 7\n4 5\n", "1 2|4 5", ReadFailureKind::TooManySets, 2},
        {"a bad x", withX, "1 10 a\n", "x 11 b\n3 12 c\n", "10|12", ReadFailureKind::BadNumber, 2},
        {"csv", csvOptions(), "a,b\n1,2\n", "3,x\n4,5\n", "1 2|4 5", ReadFailureKind::BadNumber, 3},
    };
    for (const Case& c : cases) {
        DataSets sets;
        ContinuedRead read;
        startContinuedRead(read, sets, c.options);
        ASSERT_EQ(readAppendedBytes(read, c.first).kind, ReadFailureKind::None) << c.name;
        DataSets once;
        ContinuedRead failing;
        startContinuedRead(failing, once, c.options);
        EXPECT_EQ(readAppendedBytes(failing, std::string(c.first) + c.later).kind, c.skipped) << c.name;

        // Skipping can be turned on in the middle of a read; from here a bad line goes to the
        // skipped list and the call still returns None.
        read.keeping.skipBadLines = true;
        EXPECT_EQ(readAppendedBytes(read, c.later).kind, ReadFailureKind::None) << c.name;
        // A skipped line leaves nothing behind: neither the 3 that stands before "x" nor the wider
        // set count of a line of seven values, which would show as "_" after "4 5".
        EXPECT_EQ(setsText(sets), c.expected) << c.name;
        ASSERT_GE(read.keeping.skipped.size(), 1u) << c.name;
        EXPECT_EQ(read.keeping.skipped[0].kind, c.skipped) << c.name;
        EXPECT_EQ(read.keeping.skipped[0].line, c.line) << c.name;
        if (read.keeping.skipped.size() == 2) {
            // The line after one skipped counts it.
            EXPECT_EQ(read.keeping.skipped[1].line, 4) << c.name;
        }
        if (c.options.x.xColumn != 0) {
            // Points count from 1, so slot 0 is filler; the line with the bad x adds neither a
            // position nor its label "b".
            EXPECT_EQ(positionsOf(sets.x.positions), (std::vector<double>{0, 1, 3}));
            EXPECT_EQ(labelTexts(sets.x.labels), (std::vector<std::string>{"", "a", "c"}));
        }
    }
}

TEST(ContinuedRead, OnlyTheLastPointsAreKeptWithTheirNumbers) {
    for (const int last : {1, 3, 10}) {
        DataSets sets;
        ContinuedRead read;
        ContinuedReadOptions options;
        options.kept.keepLast = last;
        options.x.labelColumn = 2;
        startContinuedRead(read, sets, options);
        std::string lines;
        for (int n = 1; n <= 25; ++n) {
            lines += std::to_string(n) + " p" + std::to_string(n) + "\n";
        }
        readInPieces(read, lines, {7, 1, 30, 4});
        ASSERT_EQ(sets.pointCount, last);
        // The points end at number 25: with 3 kept they are 23, 24 and 25, so the first is 26 - 3
        // = 23 and point p holds 22 + p.
        EXPECT_EQ(sets.firstPointNumber, 26 - last);
        for (int p = 1; p <= last; ++p) {
            EXPECT_EQ(pointValue(sets, 1, p), 25 - last + p) << last;
            EXPECT_EQ(sets.x.labels[static_cast<std::size_t>(p)], "p" + std::to_string(25 - last + p));
        }
        EXPECT_EQ(sets.x.labels.size(), static_cast<std::size_t>(last) + 1);
        // A bad line's number counts the points dropped.
        read.keeping.skipBadLines = true;
        readAppendedBytes(read, "x\n");
        ASSERT_EQ(read.keeping.skipped.size(), 1u);
        EXPECT_EQ(read.keeping.skipped[0].line, 26);
    }
}

TEST(ContinuedRead, AWholeReadKeepsTheLastPointsOfAFileOfAnyLength) {
    std::string lines;
    // Three times the most points the sets hold and 5 more, 3 * 6428 + 5 = 19289 lines, so old
    // points have to be dropped during the read for it to succeed.
    for (int n = 1; n <= 3 * MaxPoints + 5; ++n) {
        lines += std::to_string(n) + "\n";
    }
    for (const bool csv : {false, true}) {
        DataSets sets;
        TextFile file;
        openTextMemory(lines, file);
        // The first number is how many lines to skip at the start, the second how many of the last
        // points to keep; a 0 there, as in the next test, drops none.
        const LinesKept kept{0, 100};
        const ReadFailure failure =
            csv ? readCsvText(file, sets, CsvOptions{}, {}, nullptr, kept)
                : readDataText(file, sets, {}, {}, nullptr, {}, ReadLimits{.kept = kept});
        ASSERT_EQ(failure.kind, ReadFailureKind::None);
        EXPECT_EQ(sets.pointCount, 100);
        EXPECT_EQ(sets.firstPointNumber, 3 * MaxPoints + 5 - 99);
        EXPECT_EQ(pointValue(sets, 1, 100), 3 * MaxPoints + 5);
    }
}

TEST(ContinuedRead, TheFirstLinesSkippedCountInTheLineOfAFailure) {
    const std::string vmstat =
        "procs -----------memory---------- ---swap--\n"
        " r  b   swpd   free\n"
        " 1  0      0 7425364\n"
        " 2  0      0 x\n";
    DataSets sets;
    TextFile file;
    openTextMemory(vmstat, file);
    ReadFailure failure = readDataText(file, sets, {}, {}, nullptr, {}, ReadLimits{.kept = {2, 0}});
    EXPECT_EQ(failure.kind, ReadFailureKind::BadNumber);
    EXPECT_EQ(failure.line, 4);
    // A whole read that fails leaves the values before the bad field in the sets: point 2 has its
    // 2, 0 and 0, and only the fourth is absent.
    EXPECT_EQ(setsText(sets), "1 0 0 7425364|2 0 0 _");
    // In CSV the line after those skipped is the header.
    openTextMemory(vmstat.substr(0, vmstat.rfind(" 2")), file);
    CsvOptions csv;
    csv.separator = FieldSeparator::Blanks;
    // The sets still hold the two points of the failed read; the single point checked below shows
    // that readCsvText starts them afresh.
    ASSERT_EQ(readCsvText(file, sets, csv, {}, nullptr, LinesKept{1, 0}).kind, ReadFailureKind::None);
    EXPECT_EQ(sets.names[3], "swpd");
    EXPECT_EQ(setsText(sets), "1 0 0 7425364");
}

TEST(ContinuedRead, ACtrlZEndsTheFileForGood) {
    DataSets sets;
    ContinuedRead read;
    startContinuedRead(read, sets, {});
    // The literal is split because "\x1A3" would be taken as one longer hex escape. The Ctrl+Z
    // ends the "2" without a line end, and both the "3" after it and the "4" of the next call are
    // dropped.
    readAppendedBytes(read, "1\n2\x1A" "3\n");
    readAppendedBytes(read, "4\n");
    readLastLine(read);
    EXPECT_EQ(setsText(sets), "1|2");
}

TEST(ContinuedRead, AnEndlessLineKeepsOnlyWhatAReaderTakes) {
    DataSets sets;
    ContinuedRead read;
    startContinuedRead(read, sets, {});
    readAppendedBytes(read, "5");
    const std::string blanks(64 * 1024, ' ');
    for (int i = 0; i < 100; ++i) {
        readAppendedBytes(read, blanks);
    }
    // About 6.5 million blanks have come (100 times 65536), yet the line held back is at most one
    // byte longer than the longest CSV line.
    EXPECT_LE(read.pending.size(), MaxCsvLineLength + 1);
    // The "7" still belongs to the endless line, past what was kept, so it is lost; otherwise the
    // sets would read "5 7|8 _". After the line end reading goes on with "8".
    readAppendedBytes(read, "7\n8\n");
    EXPECT_EQ(setsText(sets), "5|8");
}

TEST(DataSets, DroppingTheOldestPointsMovesTheRestDown) {
    DataSets sets;
    prepareSet(sets, 1);
    // Set 2 is counted below but not prepared, so dropping points has to cope with a set in the
    // middle that was never set up.
    prepareSet(sets, 3);
    sets.setCount = 3;
    sets.pointCount = 5;
    for (int p = 1; p <= 5; ++p) {
        setPoint(sets, 1, p, p);
        if (p % 2 == 0) setPoint(sets, 3, p, -p);
    }
    sets.x.positions = {0, 10, 20, 30, 40, 50};
    sets.x.kind = XKind::Numbers;
    for (const char* label : {"", "a", "bb", "", "dddd", "e"}) {
        sets.x.labels.push_back(label);
    }
    dropOldestPoints(sets, 2);
    sets.setCount = 1;
    EXPECT_EQ(sets.pointCount, 3);
    EXPECT_EQ(sets.firstPointNumber, 3);
    EXPECT_EQ(setsText(sets), "3|4|5");
    // Old point 3 had no value in this set, and the gap moves down with it; old point 4 is now
    // point 2 and brings its -4 along.
    EXPECT_FALSE(pointPresent(sets, 3, 1));
    EXPECT_TRUE(pointPresent(sets, 3, 2));
    EXPECT_EQ(pointValue(sets, 3, 2), -4);
    // The places freed at the end have to be cleared, or old values could show where a point added
    // later has a gap.
    for (int p = 4; p <= MaxPoints; ++p) {
        ASSERT_FALSE(pointPresent(sets, 1, p)) << p;
        ASSERT_FALSE(pointPresent(sets, 3, p)) << p;
    }
    EXPECT_EQ(positionsOf(sets.x.positions), (std::vector<double>{0, 30, 40, 50}));
    EXPECT_EQ(labelTexts(sets.x.labels), (std::vector<std::string>{"", "", "dddd", "e"}));
    dropNewestPoint(sets);
    EXPECT_EQ(setsText(sets), "3|4");
    EXPECT_EQ(positionsOf(sets.x.positions), (std::vector<double>{0, 30, 40}));
    EXPECT_EQ(labelTexts(sets.x.labels), (std::vector<std::string>{"", "", "dddd"}));
    // Only 2 points are left, so asking for 10 drops 2: the first number goes from 3 to 5, not to
    // 13.
    dropOldestPoints(sets, 10);
    EXPECT_EQ(sets.pointCount, 0);
    EXPECT_EQ(sets.firstPointNumber, 5);
}

}  // namespace
