// The CSV reader against small files: the sets it fills (present flags and
// values), the names of a header, and the failures with their line numbers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/data_file_reader.h"
#include "data/csv_reader.h"
#include "data/data_sets.h"
#include "platform/text_file.h"
#include "tests/support/sets_text.h"

namespace {

using ::setsText;

DataSets sets;

struct Outcome {
    ReadFailureKind failure = ReadFailureKind::None;
    std::string output;  // what the program writes to standard output for the failure
};

Outcome readCsv(std::string_view bytes, const CsvOptions& options = {}, MemoryEnd end = MemoryEnd::EndOfFile) {
    sets = DataSets{};
    TextFile file;
    openTextMemory(bytes, file, end);
    ReadFailure failure = readCsvText(file, sets, options);
    closeTextFile(file);
    Outcome outcome;
    outcome.failure = failure.kind;
    if (failure.kind != ReadFailureKind::None) {
        outcome.output = readFailureLine(failure) + "\n" + failure.field;
    }
    return outcome;
}

// Points separated by "|", each point's sets 1 to setCount separated by
// blanks, "_" for an absent value; then the names, if any, after "; ".
std::string setsText() {
    const std::string text = setsText(sets);
    std::string names;
    for (int s = 1; s <= MaxSets; ++s) {
        if (!sets.names[static_cast<std::size_t>(s)].empty()) {
            names += (names.empty() ? "" : ",") + std::to_string(s) + "=" + sets.names[static_cast<std::size_t>(s)];
        }
    }
    return names.empty() ? text : text + "; " + names;
}

const std::optional<FieldSeparator> detect;
const std::vector<int> allColumns;

struct CsvCase {
    std::string bytes;
    std::optional<FieldSeparator> separator;
    std::vector<int> columns;
    std::string sets;
};

// The case's sets, or a bad number where it gives none.
void expectRead(const CsvCase& c, DecimalMark mark) {
    Outcome outcome = readCsv(c.bytes, CsvOptions{c.separator, c.columns, mark});
    if (c.sets.empty()) {
        EXPECT_EQ(outcome.failure, ReadFailureKind::BadNumber) << c.bytes;
        return;
    }
    EXPECT_EQ(outcome.failure, ReadFailureKind::None) << c.bytes << "\n" << outcome.output;
    EXPECT_EQ(setsText(), c.sets) << c.bytes;
}

TEST(CsvReader, ReadsTheFilesPeopleHave) {
    const CsvCase cases[] = {
        // the separator the first line shows
        {"1,2,3\n4,5,6\n", detect, allColumns, "1 2 3|4 5 6"},
        {"1;2.5;3\r\n4;5;6\r\n", detect, allColumns, "1 2.5 3|4 5 6"},
        {"1\t2\t3\n4\t5\t6", detect, allColumns, "1 2 3|4 5 6"},
        {"  1   2  3\n4 5\t6\n", detect, allColumns, "1 2 3|4 5 6"},
        {"1\r2\r3", detect, allColumns, "1|2|3"},
        // later lines are taken apart as the first one: "1;2" is one field
        // of a comma file, and a bad number
        {"1,2\n3,4;5\n", detect, allColumns, ""},
        // blanks and tabs around a field
        {" 1 , 2 ,\t3\t\n", detect, allColumns, "1 2 3"},
        // quoted fields
        {"\"1.5\",\"2\"\n\"3\",4\n", detect, allColumns, "1.5 2|3 4"},
        {"\"1\";\" 2 \";3\n", detect, allColumns, "1 2 3"},
        // "$" and "%" are dropped as in the default format
        {"$12.50,12%,-1.5e3\n", detect, allColumns, "12.5 12 -1500"},
        // empty fields are absent points: gaps and ragged lines
        {"1,,3\n,5,\n7\n", detect, allColumns, "1 _ 3|_ 5 _|7 _ _"},
        {"1\t\t3\n\t5\n", detect, allColumns, "1 _ 3|_ 5 _"},
        {"1,2,,,,,,,,\n", detect, allColumns, "1 2"},
        {"1,\"\",3\n", detect, allColumns, "1 _ 3"},
        // a line of empty fields is a point without values
        {"1,2\n,\n3,4\n", detect, allColumns, "1 2|_ _|3 4"},
        // blank lines are no points; a line feed after a carriage return
        // is not an empty line either
        {"1,2\r\n\r\n  \t\n3,4\r\n", detect, allColumns, "1 2|3 4"},
        // a header names the sets
        {"time,temp,rain\n1,20.5,0\n2,21,3\n", detect, allColumns, "1 20.5 0|2 21 3; 1=time,2=temp,3=rain"},
        {"\"Temp A\";\"Temp B\"\n1;2\n", detect, allColumns, "1 2; 1=Temp A,2=Temp B"},
        {"x 2019 2020\n1 2 3\n", detect, allColumns, "1 2 3; 1=x,2=2019,3=2020"},
        {"a,,c\n1,2,3\n", detect, allColumns, "1 2 3; 1=a,3=c"},
        // only the first line can be a header
        {"1,2\na,b\n", detect, allColumns, ""},
        // comments, before the header too, and a byte order mark
        {"# logger 4\n  # units: C\nt,v\n# gap\n1,2\n#3,4\n5,6\n", detect, allColumns, "1 2|5 6; 1=t,2=v"},
        {"\xEF\xBB\xBFt;v\n1;2\n", detect, allColumns, "1 2; 1=t,2=v"},
        {"# a;b\n1,2\n", detect, allColumns, "1 2"},
        // a separator given
        {"1,2\n1;2,5\n", FieldSeparator::Comma, allColumns, ""},
        {"9;9\n1,5;2\n", FieldSeparator::Semicolon, allColumns, ""},
        {"1\t2\n1 2\t3,4\n", FieldSeparator::Tab, allColumns, ""},
        // a first line that is not a number in that separator's fields is a header
        {"1;2,5\n3,4\n", FieldSeparator::Comma, allColumns, "3 4; 1=1;2,2=5"},
        {"1\t 2  3\n", FieldSeparator::Blanks, allColumns, "1 2 3"},
        {"\"1\"\t\"2\"\n", FieldSeparator::Tab, allColumns, "1 2"},
        // columns in the order given, ranges, columns that lines lack
        {"1,2,3,4,5,6,7,8\n", detect, {8, 2}, "8 2"},
        {"1,2,3,4,5,6,7,8\n", detect, {2, 3, 4, 7}, "2 3 4 7"},
        {"1,2,3\n4,5\n6\n", detect, {3, 1}, "3 1|_ 4|_ 6"},
        {"1,2\n3,4,5\n", detect, {3}, "_|5"},
        {"date,min,max\n2026-01-01,1,2\n2026-01-02,3,\n", detect, {2, 3}, "1 2|3 _; 1=min,2=max"},
        {"a,b,c\n1,2,3\n", detect, {3, 3}, "3 3; 1=c,2=c"},
        // a column between two others with no value at all
        {"1,,3\n4,,6\n", detect, {1, 2, 3}, "1 _ 3|4 _ 6"},
        // a header in an unread column does not count
        {"2026-01-01,1,2\n2026-01-02,3,4\n", detect, {2, 3}, "1 2|3 4"},
        // missing-value words are absent points, in any case
        {"1,NaN,3\nnan,5,NA\nN/A,null,-\n", detect, allColumns, "1 _ 3|_ 5 _|_ _ _"},
        {"INF;-Inf;2\n", detect, allColumns, "_ _ 2"},
        {"t\tv\n1\tNULL\n2\t3\n", detect, allColumns, "1 _|2 3; 1=t,2=v"},
        // a first line of them is no header, and a seventh one holds no value
        {"NaN,1\n2,3\n", detect, allColumns, "_ 1|2 3"},
        {"1,2,3,4,5,6,NaN\n", detect, allColumns, "1 2 3 4 5 6"},
        {"x,NaN,2\n", detect, {2, 3}, "_ 2"},
        // other words are not
        {"0,0\n1,nan1\n", detect, allColumns, ""},
        {"0,0\n1,--\n", detect, allColumns, ""},
        {"0,0\n+inf,1\n", detect, allColumns, ""},
        // a table lined up with tabs and blanks is read at runs of both
        {"1\t2   3\n4  5\t6\n", detect, allColumns, "1 2 3|4 5 6"},
        {"# by hand\n  1.5\t-2  3\n", detect, allColumns, "1.5 -2 3"},
        {"t\tv\n1\t2 3\n4\t5\t6\n", detect, allColumns, "1 2 3|4 5 6; 1=t,2=v"},
        // the first data line decides; a file of tabs alone keeps its gaps
        {"1\t\t3\n4 5\t6\n", detect, allColumns, ""},
        {"Temp A\tTemp B\n1\t\t3\n", detect, allColumns, "1 _ 3; 1=Temp A,2=Temp B"},
        // a separator given is kept
        {"0\t0\n1\t2  3\n", FieldSeparator::Tab, allColumns, ""},
    };
    for (const CsvCase& c : cases) {
        expectRead(c, DecimalMark::Point);
    }
}

struct CsvFailureCase {
    std::string bytes;
    std::vector<int> columns;
    std::string output;
};

TEST(CsvReader, FailsWithTheMessagesAndLineNumbersOfTheFormat) {
    const std::string tooManySets = "Too many sets (columns) of data.  Max = 6.\n";
    const std::string noPoints = "No points to plot\n";
    const CsvFailureCase cases[] = {
        {"0,0\n1,2,x\n", allColumns, "Error in number, line 2\nx"},
        // the header and comments count, blank lines do not
        {"a,b\n1,2\n\n# note\n3,4\n5,y\n", allColumns, "Error in number, line 5\ny"},
        {"\r\n\r\n1,2\r\n\r\n3,4x\r\n", allColumns, "Error in number, line 2\n4x"},
        // the field without its quotes, blanks, "$" and "%"
        {"# a\n0,0\n1,\" 2x% \"\n", allColumns, "Error in number, line 3\n2x"},
        {"0;0\n1;2,5\n", allColumns, "Error in number, line 2\n2,5"},
        {"0,0\n\"1,5\",2\n", allColumns, "Error in number, line 2\n1,5"},
        {"0,0\n1,$\n", allColumns, "Error in number, line 2\n"},
        {"0,0\n1,1e64\n", allColumns, "Error in number, line 2\n1e64"},
        // a field of a chosen column only
        {"x,1,2\nx,1,y\n", {2, 3}, "Error in number, line 2\ny"},
        // a seventh field with a value; its number is checked first
        {"1,2,3,4,5,6,7\n", allColumns, tooManySets},
        {"1,2\n1,2,3,4,5,6,x\n", allColumns, "Error in number, line 2\nx"},
        {"a,b,c,d,e,f,g\n1\n", allColumns, tooManySets},
        // a long field is echoed cut to 255 bytes
        {"0,0\n1," + std::string(300, 'z') + "\n", allColumns, "Error in number, line 2\n" + std::string(255, 'z')},
        {"", allColumns, noPoints},
        {"\xEF\xBB\xBF", allColumns, noPoints},
        {"# only\n#comments\n", allColumns, noPoints},
        {"time,temp\n", allColumns, noPoints},
        {",,\n,\n", allColumns, noPoints},
        {"1,2\n3,4\n", {5}, noPoints},
        {"\x1a" "1,2\n", allColumns, noPoints},
    };
    for (const CsvFailureCase& c : cases) {
        Outcome outcome = readCsv(c.bytes, CsvOptions{detect, c.columns});
        EXPECT_NE(outcome.failure, ReadFailureKind::None) << c.bytes;
        EXPECT_EQ(outcome.output, c.output) << c.bytes;
    }
}

TEST(CsvReader, DecimalCommas) {
    const CsvCase cases[] = {
        {"1,5;2,25\n1.234,5;-3\n", detect, allColumns, "1.5 2.25|1234.5 -3"},
        {"1 234,5\t2\n-0,5\t\t7\n", detect, allColumns, "1234.5 2 _|-0.5 _ 7"},
        {"\"1,5\";\"2\"\n", detect, allColumns, "1.5 2"},
        {"Temp;Rain\n3,5;NaN\n", detect, allColumns, "3.5; 1=Temp,2=Rain"},
        // a line of neither separator is one field
        {"13,2\n14\n", detect, allColumns, "13.2|14"},
        // "." is no decimal point
        {"1,5;2.5\n", detect, allColumns, "1.5 25"},
        {"0;0\n1,5;.5\n", detect, allColumns, ""},
        {"0\t0\n1;2\t3,5\n", FieldSeparator::Tab, allColumns, ""},
        {"a;b;1,5\nx;y;2,5\n", detect, {3}, "1.5|2.5"},
    };
    for (const CsvCase& c : cases) {
        expectRead(c, DecimalMark::Comma);
    }
}

// What a read tells beside its sets: the failure's line and field count,
// and the hints.
std::string toldOf(std::string_view bytes, const CsvOptions& options) {
    sets = DataSets{};
    TextFile file;
    openTextMemory(bytes, file);
    ReadHints hints;
    const ReadFailure failure = readCsvText(file, sets, options, {}, &hints);
    closeTextFile(file);
    std::string text = "line " + std::to_string(failure.line) + ", " + std::to_string(failure.columns) +
                       " fields; at most " + std::to_string(hints.greatestColumnCount) + " columns";
    if (hints.absentWords > 0) {
        text += "; " + std::to_string(hints.absentWords) + " absent";
    }
    if (hints.decimalCommas) {
        text += "; decimal commas";
    }
    return text;
}

struct ToldCase {
    std::string bytes;
    std::vector<int> columns;
    std::string told;
};

TEST(CsvReader, WhatItTellsTheHints) {
    const ToldCase cases[] = {
        {"1,2\n1,2,3,4,5,6,7,8\n", allColumns, "line 2, 8 fields; at most 8 columns"},
        {"# a\na,b,c,d,e,f,g\n", allColumns, "line 2, 7 fields; at most 7 columns"},
        {"1,2,3,4,5,6,7,,\n", allColumns, "line 1, 9 fields; at most 9 columns"},
        {"1,2\n3\n", {5}, "line 0, 0 fields; at most 2 columns"},
        {"t,v\n1,NaN\n-,null\n", allColumns, "line 0, 0 fields; at most 2 columns; 3 absent"},
        // a "," between digits in a semicolon or tab file
        {"1;2\n3;2,5\n", allColumns, "line 2, 0 fields; at most 2 columns; decimal commas"},
        {"1\t2\n3\t2,5\n", allColumns, "line 2, 0 fields; at most 2 columns; decimal commas"},
        {"1,2\n3,\"2,5\"\n", allColumns, "line 2, 0 fields; at most 2 columns"},
        {"1;2\n3;x,\n", allColumns, "line 2, 0 fields; at most 2 columns"},
    };
    for (const ToldCase& c : cases) {
        EXPECT_EQ(toldOf(c.bytes, CsvOptions{detect, c.columns}), c.told) << c.bytes;
    }
    // With decimal commas a comma is no hint of them.
    EXPECT_EQ(toldOf("1;2\n3;2,5x\n", CsvOptions{detect, allColumns, DecimalMark::Comma}),
              "line 2, 0 fields; at most 2 columns");
}

TEST(CsvReader, LinesLikeTheDefaultFormatsButTakenWhole) {
    // A line runs past the default format's 255 characters, so a file of
    // many columns keeps its far ones.
    std::string wide;
    for (int column = 1; column <= 100; ++column) {
        wide += std::to_string(column) + ".000,";
    }
    Outcome outcome = readCsv(wide + "\n", CsvOptions{detect, {100, 1}});
    ASSERT_EQ(outcome.failure, ReadFailureKind::None) << outcome.output;
    EXPECT_EQ(setsText(), "100 1");
    // A line of MaxCsvLineLength bytes is read whole; a longer one is
    // refused with its line number, never cut.
    const std::string longest = "1;" + std::string(MaxCsvLineLength - 3, ' ') + "2";
    outcome = readCsv("# x\n" + longest + "\n3;4");
    ASSERT_EQ(outcome.failure, ReadFailureKind::None) << outcome.output;
    EXPECT_EQ(setsText(), "1 2|3 4");
    for (const std::string& bytes : {"# x\n\n1;2\n" + longest + " \n3;4", "# x\n\n1;2\n" + longest + "5"}) {
        sets = DataSets{};
        TextFile file;
        openTextMemory(bytes, file);
        const ReadFailure failure = readCsvText(file, sets, {});
        EXPECT_EQ(failure.kind, ReadFailureKind::LineTooLong);
        EXPECT_EQ(failure.line, 3);
    }
    // Ctrl+Z ends the file, also inside a line; a read error is reported.
    readCsv("1,2\n3,4\x1a" "5,6\n");
    EXPECT_EQ(setsText(), "1 2|3 4");
    EXPECT_EQ(readCsv("1,2\n", {}, MemoryEnd::ReadError).output, "Error reading data file\n");
}

TEST(CsvReader, HoldsAtMost6428PointsHeaderAndCommentsApart) {
    std::string full = "a,b\n# c\n";
    for (int p = 0; p < MaxPoints; ++p) {
        full += "1,-0.5\n";
    }
    Outcome outcome = readCsv(full + "\n# more\n");
    ASSERT_EQ(outcome.failure, ReadFailureKind::None) << outcome.output;
    EXPECT_EQ(sets.pointCount, MaxPoints);
    EXPECT_EQ(sets.setCount, 2);
    EXPECT_EQ(readCsv(full + "7\n").output, "Too many points (lines) of data.  Max = 6428.\n");
}

TEST(CsvReader, EveryChartedSetHasStorageAndNoOtherDoes) {
    readCsv("1,,3\n");
    ASSERT_EQ(sets.setCount, 3);
    for (int s = 1; s <= MaxSets; ++s) {
        EXPECT_EQ(slotHasStorage(sets, s), s <= 3) << s;
    }
    EXPECT_FALSE(pointPresent(sets, 2, 1));
    // A second read into the same sets forgets the first one's points and names.
    TextFile file;
    openTextMemory("n,m\n,9\n", file);
    ASSERT_EQ(readCsvText(file, sets, {}).kind, ReadFailureKind::None);
    closeTextFile(file);
    EXPECT_EQ(setsText(), "_ 9; 1=n,2=m");
    openTextMemory("5\n", file);
    ASSERT_EQ(readCsvText(file, sets, {}).kind, ReadFailureKind::None);
    EXPECT_EQ(setsText(), "5");
}

}  // namespace
