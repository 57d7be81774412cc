// What the data file options do to a whole run: the hints that point to
// --csv, which never change what the run shows or writes on standard
// output, and --csv, --columns and --title on a whole run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/data_argument.h"
#include "data/csv_reader.h"
#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "tests/app/program_run.h"
#include "tests/support/sets_text.h"

namespace {
// The hint depends on the field the read stopped at. A "#" counts at the start, so "x#" gets none,
// while a tab or ";" also counts after a digit. A missing-value word must be the whole field, so
// "nan5" gets none. The text comes without the "vp: " that stands before it on standard error.
TEST(DefaultFormatHints, ABadNumberThatLooksLikeCsv) {
    const struct {
        std::string field;
        std::string hint;
    } cases[] = {
        {"#", "\"#\" lines are read as numbers; use --csv to skip comment lines"},
        {"#time", "\"#\" lines are read as numbers; use --csv to skip comment lines"},
        {"1\t2", "a tab is read as part of a number; use --csv for tab-separated columns"},
        {"2\t", "a tab is read as part of a number; use --csv for tab-separated columns"},
        {"x#", ""},
        {"time", ""},
        {"", ""},
        {"1;2", "\";\" is read as part of a number; use --csv for semicolon-separated columns"},
        {"\"time\"", "a quoted header is read as numbers; use --csv to take the first line as the sets' names"},
        {"NaN", "\"NaN\" is read as a number; use --csv to read missing values as absent points"},
        {"n/a", "\"n/a\" is read as a number; use --csv to read missing values as absent points"},
        {"-", "\"-\" is read as a number; use --csv to read missing values as absent points"},
        {"nan5", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csvHintFor(ReadFailure{ReadFailureKind::BadNumber, 1, c.field}), c.hint) << c.field;
    }
    EXPECT_EQ(csvHintFor(ReadFailure{ReadFailureKind::TooManySets, 0, ""}), "");
    // A quote starts a header on the first line only.
    EXPECT_EQ(csvHintFor(ReadFailure{ReadFailureKind::BadNumber, 2, "\"x\""}), "");
    // With decimal commas on the line, both options are named.
    ReadHints decimalCommas;
    // The default format drops commas from a number, so "1;2,5" stops the read with the field
    // "1;25". The field alone no longer shows the decimal comma; the hints carry that fact from
    // the line.
    decimalCommas.decimalCommas = true;
    EXPECT_EQ(csvHintFor(ReadFailure{ReadFailureKind::BadNumber, 1, "1;25"}, decimalCommas),
              "\";\" is read as part of a number; use --csv --decimal-comma for semicolon-separated columns with "
              "decimal commas");
    EXPECT_EQ(csvHintFor(ReadFailure{ReadFailureKind::BadNumber, 1, "1\t25"}, decimalCommas),
              "a tab is read as part of a number; use --csv --decimal-comma for tab-separated columns with decimal "
              "commas");
}

// ---- Whole runs ----

class DataFileRuns : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests of this fixture share one folder name within a process, so it is cleared
        // before a test as well as after it.
        folder = std::filesystem::temp_directory_path() / ("vp_options_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Writes over an earlier file of the same name, and the local stream is closed on return,
    // before the caller starts the run. The loops below rely on both when they write "data.txt"
    // anew for each case.
    std::string file(const std::string& name, const std::string& bytes) {
        std::ofstream out(folder / name, std::ios::binary);
        out << bytes;
        return (folder / name).string();
    }
    // The path goes last, after options that take values: {"--columns", "9"} gives vp --png
    // out.png --columns 9 data.txt, with the folder before both file names.
    RunResult run(std::vector<std::string> options, const std::string& path) {
        std::vector<std::string> args = {"vp", "--png", (folder / "out.png").string()};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(path);
        return runCaptured(args);
    }

    std::filesystem::path folder;
};

TEST_F(DataFileRuns, TheHintLinesGoToStandardErrorAndChangeNothingElse) {
    const std::string commaHint =
        "vp: \",\" is read as a thousands separator (1,5 is 15); use --csv for comma-separated columns\n";
    const struct {
        std::string bytes;
        int exitCode;
        std::string output;
        std::string notes;
    } cases[] = {
        {"1,5\n2,5\n", 0, "", commaHint},
        {"# logged\n1 2\n", 1, "Error in number, line 1\n#", "vp: \"#\" lines are read as numbers; use --csv to skip comment lines\n"},
        {"1 2\n3\t4\n", 1, "Error in number, line 2\n3\t4",
         "vp: a tab is read as part of a number; use --csv for tab-separated columns\n"},
        {"1 2\n3 x\n", 1, "Error in number, line 2\nx", ""},
        {"1 2\n", 0, "", ""},
    };
    for (const auto& c : cases) {
        std::string path = file("data.txt", c.bytes);
        RunResult r = run({}, path);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.bytes;
        EXPECT_EQ(r.output, c.output) << c.bytes;
        EXPECT_EQ(r.notes, c.notes) << c.bytes;
        // The same file with --csv: no hint.
        EXPECT_EQ(run({"--csv"}, path).notes, "") << c.bytes;
    }
    // The comma hint's file charts the same one set with or without it.
    EXPECT_EQ(setsText(run({}, file("data.txt", "1,5\n2,5\n")).ended.sets), "15|25");
}

// Each note names what the file needs, or tells what was made of it; the
// output on standard output and the exit code stay the format's.
TEST_F(DataFileRuns, NotesThatNameTheFix) {
    const struct {
        // --decimal-comma alone is enough to read semicolon-separated columns: "3;2,5" charts
        // without --csv beside it.
        std::vector<std::string> options;
        std::string bytes;
        // A note does not decide the exit code. On lines of three columns, --columns 2,9 charts
        // column 2 and exits with 0 beside the note about column 9, while --columns 9 alone on
        // lines of at most six columns leaves no points and exits with 1.
        int exitCode;
        // The field is shown as its format read it: "1;2,5" appears as "1;25" in the default
        // format, while --csv keeps "2,5" as written.
        std::string output;
        std::string notes;
    } cases[] = {
        // semicolons and decimal commas without --csv
        {{}, "1;2\n", 1, "Error in number, line 1\n1;2",
         "vp: \";\" is read as part of a number; use --csv for semicolon-separated columns\n"},
        {{}, "1;2,5\n", 1, "Error in number, line 1\n1;25",
         "vp: \";\" is read as part of a number; use --csv --decimal-comma for semicolon-separated columns with "
         "decimal commas\n"},
        // with --csv
        {{"--csv"}, "1;2\n3;2,5\n", 1, "Error in number, line 2\n2,5",
         "vp: a \",\" between digits is no decimal point; use --decimal-comma to read 2,5 as 2.5\n"},
        {{"--decimal-comma"}, "1;2\n3;2,5\n", 0, "", ""},
        {{"--csv"}, "1,2\n3,x\n", 1, "Error in number, line 2\nx", ""},
        // a quoted header, and missing-value words
        {{}, "\"time\" \"temp\"\n1 2\n", 1, "Error in number, line 1\n\"time\"",
         "vp: a quoted header is read as numbers; use --csv to take the first line as the sets' names\n"},
        {{}, "1 2\n3 NA\n", 1, "Error in number, line 2\nNA",
         "vp: \"NA\" is read as a number; use --csv to read missing values as absent points\n"},
        {{"--csv"}, "1,2\n3,NA\n4,-\n", 0, "",
         "vp: 2 fields with a missing-value word (NaN, NA, N/A, null, -, inf) read as absent points\n"},
        {{"--csv"}, "1,2\n3,nan\n", 0, "",
         "vp: 1 field with a missing-value word (NaN, NA, N/A, null, -, inf) read as absent points\n"},
        // too many columns, in either format
        {{}, "1 2\n1 2 3 4 5 6 7 8\n", 1, "Too many sets (columns) of data.  Max = 6.\n",
         "vp: line 2 has 8 columns; use --columns 2-7 to chart six of them\n"},
        {{"--csv"}, "# x\n1,2,3,4,5,6,7\n", 1, "Too many sets (columns) of data.  Max = 6.\n",
         "vp: line 2 has 7 columns; use --columns 2-7 to chart six of them\n"},
        // a --columns list beyond the lines
        {{"--columns", "9"}, "1 2 3 4 5 6\n1 2\n", 1, "No points to plot\n",
         "vp: no line has column 9: the lines have at most 6 columns\n"},
        {{"--csv", "--columns", "2,9"}, "1,2,3\n4,5,6\n", 0, "",
         "vp: no line has column 9: the lines have at most 3 columns\n"},
        {{"--columns", "2"}, "7\n8\n", 1, "No points to plot\n",
         "vp: no line has column 2: the lines have at most 1 column\n"},
        {{"--columns", "2"}, "1\t2\t3\n", 1, "No points to plot\n",
         "vp: tabs separate no columns without --csv; use --csv for tab-separated columns\n"},
        {{"--csv", "--columns", "2"}, "1\t2\t3\n", 0, "", ""},
        {{"--columns", "3"}, "1 2 3\n", 0, "", ""},
        // a date or time where a number should be, and an x column missing
        {{"--csv"}, "time,temp\n2024-05-01T12:00,3\n", 1, "Error in number, line 2\n2024-05-01T12:00",
         "vp: \"2024-05-01T12:00\" is a date and time; use --x 1 to chart the other columns over it\n"},
        {{"--csv"}, "t;a;b\n1;2;2024-05-01\n", 1, "Error in number, line 2\n2024-05-01",
         "vp: \"2024-05-01\" is a date; use --x 3 to chart the other columns over it\n"},
        {{}, "1 12:30:00 2\n", 1, "Error in number, line 1\n12:30:00",
         "vp: \"12:30:00\" is a time; use --x 2 to chart the other columns over it\n"},
        {{"--x", "1"}, "1 2\n5\n3 4 x\n", 1, "Error in number, line 3\nx", ""},
        {{"--csv", "--x", "3"}, "1,2,3\n4,5\n", 1, "Error in number, line 2\n",
         "vp: line 2 has no x value (--x 3)\n"},
        {{"--csv", "--x", "1"}, "2024-05-01,1\n2024-05-02,x\n", 1, "Error in number, line 2\nx", ""},
    };
    for (const auto& c : cases) {
        std::string path = file("data.txt", c.bytes);
        RunResult r = run(c.options, path);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.bytes;
        EXPECT_EQ(r.output, c.output) << c.bytes;
        EXPECT_EQ(r.notes, c.notes) << c.bytes;
    }
}

// Without --max-points a file of more lines than a chart takes says so,
// and the note names the option; with it, up to its count.
TEST_F(DataFileRuns, TooManyPointsNamesTheOption) {
    std::string lines;
    // One line more than MaxPoints, 6429 in all: the smallest file that goes over the default
    // limit.
    for (int p = 1; p <= MaxPoints + 1; ++p) {
        lines += std::to_string(p) + " 1\n";
    }
    const std::string path = file("long.txt", lines);
    RunResult r = run({}, path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "Too many points (lines) of data.  Max = 6428.\n");
    EXPECT_EQ(r.notes, "vp: the file has more than 6428 lines of numbers; use --max-points N to chart up to N of them\n");
    for (const bool csv : {false, true}) {
        // The option's value may hold a thousands separator; the messages print it back as 6000.
        std::vector<std::string> options = {"--max-points", "6,000"};
        if (csv) {
            options.push_back("--csv");
        }
        r = run(options, path);
        EXPECT_EQ(r.output, "Too many points (lines) of data.  Max = 6000.\n") << csv;
        EXPECT_EQ(r.notes,
                  "vp: the file has more than 6000 lines of numbers; use a greater --max-points (up to 100000000) "
                  "to chart them all\n")
            << csv;
        // Index 1 is the value after --max-points. 6429 is exactly the number of lines, so the run
        // passes only if the limit itself is still allowed.
        options[1] = "6429";
        r = run(options, path);
        EXPECT_EQ(r.exitCode, 0) << r.output << r.notes;
        EXPECT_EQ(r.ended.sets.pointCount, 6429) << csv;
        EXPECT_EQ(r.notes, "") << csv;
    }
}

// A long file that would be read in parts keeps only its last points with
// --last, and reads past its first lines with --skip-lines, in one part.
TEST_F(DataFileRuns, TheLastPointsOfALongFile) {
    std::string lines;
    for (int p = 1; p <= 600'000; ++p) {
        lines += std::to_string(p) + " 1\n";
    }
    const std::string path = file("long.txt", lines);
    // So many points need --max-points, since the default stops past 6428. With five lines skipped
    // and ten points kept, the values left are 599,991 to 600,000.
    RunResult r = run({"--max-points", "1000000", "--last", "10", "--skip-lines", "5"}, path);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.notes;
    EXPECT_EQ(r.ended.sets.pointCount, 10);
    EXPECT_EQ(r.ended.sets.firstPointNumber, 600'000 - 5 - 9);
    EXPECT_EQ(pointValue(r.ended.sets, 1, 1), 599'991);
    EXPECT_EQ(pointValue(r.ended.sets, 1, 10), 600'000);
    r = run({"--max-points", "1000000", "--skip-lines", "5"}, path);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.notes;
    EXPECT_EQ(r.ended.sets.pointCount, 600'000 - 5);
    EXPECT_EQ(pointValue(r.ended.sets, 1, 1), 6);
}

TEST_F(DataFileRuns, FilesThatChartWithTheCsvOptions) {
    const struct {
        std::vector<std::string> options;
        // The byte order mark in the last case is a literal of its own because a hex escape takes
        // all the hex digits that follow: joined to "1 2", its last escape would swallow the 1.
        std::string bytes;
        // "_" stands for an absent point. With decimal commas a dot groups digits, so "1.234,5" is
        // 1234.5. With --separator tab a blank does so too, and "1 000,5" is 1000.5, whereas plain
        // --csv splits the "1  2" after a tab into two columns.
        std::string sets;
    } cases[] = {
        {{"--csv"}, "day,min,max\n1,NaN,3\n2,-1.5,N/A\n", "1 _ 3|2 -1.5 _"},
        {{"--decimal-comma"}, "Tag;Wert\n1;1.234,5\n2;-0,25\n", "1 1234.5|2 -0.25"},
        {{"--decimal-comma", "--separator", "tab"}, "1\t13,2\n2\t1 000,5\n", "1 13.2|2 1000.5"},
        {{"--csv"}, "t\tA  B\n0.5\t1  2\n1.5\t3   4\n", "0.5 1 2|1.5 3 4"},
        {{}, "\xEF\xBB\xBF" "1 2\n3 4\n", "1 2|3 4"},
    };
    for (const auto& c : cases) {
        RunResult r = run(c.options, file("data.txt", c.bytes));
        EXPECT_EQ(r.exitCode, 0) << c.bytes << "\n" << r.output << r.notes;
        EXPECT_EQ(setsText(r.ended.sets), c.sets) << c.bytes;
    }
}

TEST_F(DataFileRuns, ACsvLineTooLongIsRefusedWithItsNumber) {
    const std::string bytes = "a,b\n1,2\n\n3," + std::string(MaxCsvLineLength, '4') + "\n5,6\n";
    RunResult r = run({"--csv"}, file("data.csv", bytes));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.notes, "vp: line 3 is longer than 65536 bytes, the longest line --csv reads\n");
}

TEST_F(DataFileRuns, CsvColumnsAndTitleOnAWholeRun) {
    std::string path = file("log.csv", "# station 4\ndate;min;max;rain\n2026-01-01;-2,5;6;0\n");
    RunResult r = run({"--csv"}, path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "Error in number, line 3\n2026-01-01");
    // The list leaves the date column out, so the read gets past it and stops at "-2,5", a decimal
    // comma that --csv does not take without --decimal-comma.
    r = run({"--csv", "--columns", "3-4,2"}, path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "Error in number, line 3\n-2,5");
    path = file("log.csv", "# station 4\ndate;min;max;rain\n2026-01-01;-2.5;6;0\n2026-01-02;;7;1.5\n");
    r = run({"--columns", "3-4,2", "--csv", "--title", "Station 4"}, path);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.notes, "");
    // The sets follow the order of the list 3-4,2: max, rain, min. On the second date min is
    // empty, hence the "_" in third place. The names count from 1 in the same order.
    EXPECT_EQ(setsText(r.ended.sets), "6 0 -2.5|7 1.5 _");
    EXPECT_EQ(r.ended.sets.names[1], "max");
    EXPECT_EQ(r.ended.sets.names[3], "min");
    // A separator given that the file does not use: one field a line, a header.
    r = run({"--separator", "tab"}, path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "Error in number, line 3\n2026-01-01;-2.5;6;0");
}

}  // namespace
