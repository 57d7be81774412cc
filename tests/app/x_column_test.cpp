// The x column and the labels column in both readers: which fields become
// the x, the labels and the sets, what the first data line decides, and
// the lines whose x is refused.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/data_argument.h"
#include "data/calendar.h"
#include "data/csv_reader.h"
#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "data/x_column.h"
#include "platform/text_file.h"
#include "tests/support/time_zone_for_test.h"

namespace {

std::string shortest(double value) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// A time position as its UTC date and time, with a fraction when it has one.
std::string utcText(const XValues& x, int p) {
    std::int64_t seconds = 0;
    double fraction = 0.0;
    splitTimePosition(x, x.positions[static_cast<std::size_t>(p)], seconds, fraction);
    const CivilTime t = civilFromSeconds(seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d", static_cast<long long>(t.year), t.month, t.day,
                  t.hour, t.minute, t.second);
    std::string out = text;
    if (fraction != 0.0) {
        out += "+" + shortest(fraction);
    }
    return out;
}

// "x 1 2.5 | 10 20 | 30 _" or "t 2024-05-01T10:00:00 ... | ..." or
// "L Berlin Paris | ...": the x of each point, then each point's sets.
std::string describe(const DataSets& sets) {
    std::string text;
    const XValues& x = sets.x;
    if (x.kind == XKind::Numbers) {
        text += "x";
        for (int p = 1; p <= sets.pointCount; ++p) text += " " + shortest(x.positions[static_cast<std::size_t>(p)]);
        text += " |";
    } else if (x.kind == XKind::Times) {
        static const char* kinds[] = {"dates", "datetimes", "timesofday"};
        text += kinds[static_cast<int>(x.timeKind)];
        for (int p = 1; p <= sets.pointCount; ++p) text += " " + utcText(x, p);
        text += " |";
    }
    if (hasLabels(x)) {
        text += text.empty() ? "L" : " L";
        for (int p = 1; p <= sets.pointCount; ++p) text += " " + std::string(x.labels[static_cast<std::size_t>(p)]);
        text += " |";
    }
    for (int p = 1; p <= sets.pointCount; ++p) {
        text += p > 1 ? " |" : "";
        for (int s = 1; s <= sets.setCount; ++s) {
            text += " " + (pointPresent(sets, s, p) ? shortest(pointValue(sets, s, p)) : std::string("_"));
        }
    }
    if (!x.name.empty()) text += " ; x=" + x.name;
    if (!x.labelName.empty()) text += " ; labels=" + x.labelName;
    for (int s = 1; s <= MaxSets; ++s) {
        if (!sets.names[static_cast<std::size_t>(s)].empty()) {
            text += " ; " + std::to_string(s) + "=" + sets.names[static_cast<std::size_t>(s)];
        }
    }
    return text;
}

struct XCase {
    std::string bytes;
    bool csv;
    XColumnOptions x;
    std::vector<int> columns;
    std::string read;  // describe(), or the failure's output
};

XColumnOptions xAt(int column, int labels = 0) {
    XColumnOptions options;
    options.xColumn = column;
    options.labelColumn = labels;
    return options;
}

XColumnOptions timesAs(int column, TimeText text, const std::string& pattern = "") {
    XColumnOptions options = xAt(column);
    options.timeText = text;
    std::string error;
    if (text == TimeText::Pattern) compileTimePattern(pattern, options.pattern, error);
    return options;
}

std::string readCase(const XCase& c, DataSets& sets) {
    TextFile file;
    openTextMemory(c.bytes, file);
    ReadHints hints;
    CsvOptions csv;
    csv.columns = c.columns;
    csv.x = c.x;
    const ReadFailure failure =
        c.csv ? readCsvText(file, sets, csv, {}, &hints) : readDataText(file, sets, {}, c.columns, &hints, c.x);
    closeTextFile(file);
    if (failure.kind != ReadFailureKind::None) {
        return readFailureLine(failure) + "\n" + failure.field + (hints.badX ? " (x)" : "");
    }
    return describe(sets);
}

class XColumns : public ::testing::Test {
protected:
    void expectCases(const std::vector<XCase>& cases) {
        for (const XCase& c : cases) {
            DataSets sets;
            EXPECT_EQ(readCase(c, sets), c.read) << (c.csv ? "csv: " : "default: ") << c.bytes;
        }
    }

private:
    // The dates without a zone are local time: UTC keeps the table plain.
    TimeZoneForTest zone_{"UTC0"};
};

TEST_F(XColumns, NumbersInEitherFormat) {
    expectCases({
        {"1 10 20\n2.5 30\n-4 40 50\n", false, xAt(1), {}, "x 1 2.5 -4 | 10 20 | 30 _ | 40 50"},
        {"10 1 20\n30 2\n", false, xAt(2), {}, "x 1 2 | 10 20 | 30 _"},
        {"$1,5 10\n", false, xAt(1), {}, "x 15 | 10"},
        {"t,a,b\n1,10,20\n3,,40\n", true, xAt(1), {}, "x 1 3 | 10 20 | _ 40 ; x=t ; 1=a ; 2=b"},
        {"1;2,5;7\n", true, xAt(2), {}, "L 2,5 | 1 7"},  // no number without --decimal-comma
        // --columns counts the file's columns; the x column is no set even when listed.
        {"1 10 20 30\n2 11 21 31\n", false, xAt(1), {1, 4, 2}, "x 1 2 | 30 10 | 31 11"},
        {"1,10,20,30\n2,11,21,31\n", true, xAt(1), {3}, "x 1 2 | 20 | 21"},
        // x running back and forth is kept in file order.
        {"3 1\n1 2\n2 3\n", false, xAt(1), {}, "x 3 1 2 | 1 | 2 | 3"},
        // Seven fields with an x are six sets.
        {"0 1 2 3 4 5 6\n", false, xAt(1), {}, "x 0 | 1 2 3 4 5 6"},
    });
}

TEST_F(XColumns, TimesInEitherFormat) {
    expectCases({
        {"2024-05-01 5\n2024-05-03 6\n", false, xAt(1), {}, "dates 2024-05-01T00:00:00 2024-05-03T00:00:00 | 5 | 6"},
        // A date and a time of day in two fields are one x; the time's
        // column is no set, and --columns still counts it.
        {"2024-05-01 12:00 5 6\n2024-05-01 12:30:15 7 8\n", false, xAt(1), {},
         "datetimes 2024-05-01T12:00:00 2024-05-01T12:30:15 | 5 6 | 7 8"},
        {"2024-05-01 12:00 5 6\n", false, xAt(1), {4}, "datetimes 2024-05-01T12:00:00 | 6"},
        {"time value\n2024-05-01 12:00 5\n", true, xAt(1), {}, "datetimes 2024-05-01T12:00:00 | 5 ; x=time ; 1=value"},
        {"when,v\n2024-05-01T12:00:00Z,1\n2024-05-01T14:00:00+02:00,2\n2024-05-01T12:00:00.5-01:00,3\n", true, xAt(1),
         {}, "datetimes 2024-05-01T12:00:00 2024-05-01T12:00:00 2024-05-01T13:00:00+0.5 | 1 | 2 | 3 ; x=when ; 1=v"},
        // Dates and date-times mix; a later time of the day shows the times.
        {"2024-05-01,1\n2024-05-01T06:00,2\n", true, xAt(1), {}, "datetimes 2024-05-01T00:00:00 2024-05-01T06:00:00 | 1 | 2"},
        {"08:00:00,1\n23:59:59.5,2\n", true, xAt(1), {}, "timesofday 1970-01-01T08:00:00 1970-01-01T23:59:59+0.5 | 1 | 2"},
        {"1714564800 1\n1714568400.25 2\n", false, timesAs(1, TimeText::Epoch), {},
         "datetimes 2024-05-01T12:00:00 2024-05-01T13:00:00+0.25 | 1 | 2"},
        {"01/05/24 12:00 1\n02/05/24 13:30 2\n", false, timesAs(1, TimeText::Pattern, "%d/%m/%y %H:%M"), {},
         "datetimes 2024-05-01T12:00:00 2024-05-02T13:30:00 | 1 | 2"},
        {"\"May 1, 2024\",1\n", true, timesAs(1, TimeText::Pattern, "%b %d, %Y"), {}, "dates 2024-05-01T00:00:00 | 1"},
        // Years far from 1970 and a century apart.
        {"1900-01-01,1\n2100-12-31,2\n", true, xAt(1), {}, "dates 1900-01-01T00:00:00 2100-12-31T00:00:00 | 1 | 2"},
    });
}

TEST_F(XColumns, TextBecomesTheLabels) {
    expectCases({
        {"city,rain\nBerlin,570\nParis,640\n\"Rio de Janeiro\",1200\n", true, xAt(1), {},
         "L Berlin Paris Rio de Janeiro | 570 | 640 | 1200 ; labels=city ; 1=rain"},
        // The first data line decides: a number later is a label too.
        {"Jan 5\n2 6\n", false, xAt(1), {}, "L Jan 2 | 5 | 6"},
        {"1,a,10\n2,,20\n3\n", true, xAt(1, 2), {}, "x 1 2 3 | L a   | 10 | 20 | _"},
        {"Berlin 1 570\nParis 2 640\n", false, xAt(2, 1), {}, "x 1 2 | L Berlin Paris | 570 | 640"},
        {"a,1\nb,2\n", true, xAt(0, 1), {}, "L a b | 1 | 2"},
    });
}

TEST_F(XColumns, AnXUnlikeTheFirstIsABadNumber) {
    expectCases({
        {"1 10\n2 20\nthree 30\n", false, xAt(1), {}, "Error in number, line 3\nthree (x)"},
        {"2024-05-01,1\n12:00,2\n", true, xAt(1), {}, "Error in number, line 2\n12:00 (x)"},
        {"12:00,1\n2024-05-01,2\n", true, xAt(1), {}, "Error in number, line 2\n2024-05-01 (x)"},
        {"2024-05-01,1\n2024-02-30,2\n", true, xAt(1), {}, "Error in number, line 2\n2024-02-30 (x)"},
        {"2024-05-01,1\n5,2\n", true, xAt(1), {}, "Error in number, line 2\n5 (x)"},
        // A line without the x column, or with it empty.
        {"1,10\n20\n", true, xAt(2), {}, "Error in number, line 2\n (x)"},
        {"h,v\n,1\n", true, xAt(1), {}, "Error in number, line 2\n (x)"},
        // With a labels column of its own the x must be numbers or times.
        {"Berlin,1,2\n", true, xAt(1, 2), {}, "Error in number, line 1\nBerlin (x)"},
        {"yesterday 1\n", false, timesAs(1, TimeText::Epoch), {}, "Error in number, line 1\nyesterday (x)"},
        {"2024-05-01 1\n", false, timesAs(1, TimeText::Pattern, "%d/%m/%Y"), {}, "Error in number, line 1\n2024-05-01 (x)"},
        // A date and time whose time is missing on a later line.
        {"2024-05-01 12:00 1\n2024-05-02 2\n", false, xAt(1), {}, "Error in number, line 2\n2024-05-02 2 (x)"},
        // The sets' own failures stay as they were.
        {"1 10 x\n", false, xAt(1), {}, "Error in number, line 1\nx"},
        {"1 1 2 3 4 5 6 7\n", false, xAt(1), {}, "Too many sets (columns) of data.  Max = 6.\n"},
    });
}

TEST_F(XColumns, WithoutOptionsNothingIsAnX) {
    DataSets sets;
    EXPECT_EQ(readCase({"1 2\n3 4\n", false, {}, {}, ""}, sets), " 1 2 | 3 4");
    EXPECT_EQ(sets.x.kind, XKind::None);
    EXPECT_FALSE(hasLabels(sets.x));
}

TEST_F(XColumns, ZoneOfTheFirstTime) {
    DataSets sets;
    readCase({"2024-05-01T12:00+02:00,1\n2024-05-01T12:00,2\n", true, xAt(1), {}, ""}, sets);
    EXPECT_FALSE(sets.x.zone.local);
    EXPECT_EQ(sets.x.zone.offsetSeconds, 7200);
    readCase({"2024-05-01T12:00,1\n", true, xAt(1), {}, ""}, sets);
    EXPECT_TRUE(sets.x.zone.local);
}

}  // namespace
