// The fields of the --report file: a name of anyone's making stays one
// field of one line.
#include <gtest/gtest.h>

#include <utility>

#include "diskscan/usage_report.h"

namespace {

TEST(ReportField, EscapesTabsLineEndsAndBackslashes) {
    const std::pair<const char*, const char*> rows[] = {
        {"plain", "plain"},     {"a\tb", "a\\tb"},   {"a\nb", "a\\nb"},
        {"a\\b", "a\\\\b"},     {"\\t", "\\\\t"},    {"\t\n\\", "\\t\\n\\\\"},
        {"", ""},               {"   ", "   "},      {"caf\xc3\xa9", "caf\xc3\xa9"},
    };
    for (const auto& [text, field] : rows) {
        EXPECT_EQ(reportField(text), field) << text;
    }
}

// The lines a report adds after the three totals, each where it applies.
TEST(Report, SaysWhenTheTotalsArePartialAndHowManyWereExcluded) {
    UsageTables tables;
    fillYearTable(tables);
    WalkResult walked;
    walked.files = 3;
    walked.bytes = 30;
    walked.largestFiles = {{"/r/big", 20}, {"/r/a\tb", 10}};
    const std::string totals = "total\tfiles\t3\ntotal\tbytes\t30\ntotal\tunreadable\t";
    const std::string files = "file\t/r/big\t20\nfile\t/r/a\\tb\t10\n";
    EXPECT_EQ(usageReport(tables, walked), files + totals + "0\n");
    ReportExtras extras;
    extras.countExcluded = true;
    EXPECT_EQ(usageReport(tables, walked, extras), files + totals + "0\ntotal\texcluded\t0\n");
    walked.stopped = true;
    EXPECT_EQ(usageReport(tables, walked), files + totals + "0\ntotal\tpartial\t1\n");
    walked.stopped = false;
    walked.unreadable.count = 2;
    walked.excluded = 4;
    EXPECT_EQ(usageReport(tables, walked), files + totals + "2\ntotal\texcluded\t4\ntotal\tpartial\t1\n");
}

}  // namespace
