// The times an x column may hold: the ISO 8601 forms, Unix seconds and
// --x-time patterns, each case's text against what it reads as (or that it
// is refused), and the local time zone's conversions around a change to
// and from daylight saving time.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "data/calendar.h"
#include "data/time_field.h"
#include "data/time_zone.h"
#include "tests/support/time_zone_for_test.h"

namespace {

// "DateTime 2024-05-01 12:00:05 +0.25 @+02:00": the form, the calendar
// fields (or the seconds of an Instant), a fraction and the text's zone.
std::string describe(const ParsedTime& t) {
    // Indexed by the value of TimeForm, so the names must stand in the order of its enumerators.
    static const char* forms[] = {"Date", "DateTime", "TimeOfDay", "Instant"};
    char text[128];
    if (t.form == TimeForm::Instant) {
        std::snprintf(text, sizeof text, "Instant %lld", static_cast<long long>(t.seconds));
    } else {
        std::snprintf(text, sizeof text, "%s %04lld-%02d-%02d %02d:%02d:%02d", forms[static_cast<int>(t.form)],
                      static_cast<long long>(t.civil.year), t.civil.month, t.civil.day, t.civil.hour, t.civil.minute,
                      t.civil.second);
    }
    std::string out = text;
    // %g keeps six significant digits, which is why .123456789 is expected as +0.123457 in the
    // cases below. A fraction of zero is not shown at all.
    if (t.fraction != 0.0) {
        std::snprintf(text, sizeof text, " +%g", t.fraction);
        out += text;
    }
    // Asks hasOffset and not whether the offset is zero, so a time ending in Z shows @+00:00 while
    // one without a zone shows nothing.
    if (t.hasOffset) {
        // The sign is split off first because division would leave it on both parts. For -0530 the
        // offset is -19800: 19800 / 3600 is 5, and 19800 / 60 % 60 is 330 % 60, or 30, giving
        // @-05:30.
        const int off = t.offsetSeconds < 0 ? -t.offsetSeconds : t.offsetSeconds;
        std::snprintf(text, sizeof text, " @%c%02d:%02d", t.offsetSeconds < 0 ? '-' : '+', off / 3600, off / 60 % 60);
        out += text;
    }
    return out;
}

// One text and the description expected of it, shared by the ISO and the epoch tests.
struct TimeCase {
    std::string text;
    std::string read;  // describe(), or "" when refused
};

TEST(TimeField, IsoForms) {
    // Parts the text leaves out are filled in: a month alone reads as its first day, a date alone
    // as midnight, and a time of day stands on 1970-01-01. The form still tells these apart from a
    // text that spelled the same fields out.
    const TimeCase cases[] = {
        {"2024-05-01", "Date 2024-05-01 00:00:00"},
        {"2024-05", "Date 2024-05-01 00:00:00"},
        {"2024-05-01T12:00", "DateTime 2024-05-01 12:00:00"},
        {"2024-05-01t12:00:07", "DateTime 2024-05-01 12:00:07"},
        {"2024-05-01 12:00:00", "DateTime 2024-05-01 12:00:00"},
        {"2024-05-01T12:00:00.25", "DateTime 2024-05-01 12:00:00 +0.25"},
        {"2024-05-01T12:00:00,5", "DateTime 2024-05-01 12:00:00 +0.5"},
        {"2024-05-01T12:00:00.123456789", "DateTime 2024-05-01 12:00:00 +0.123457"},
        {"2024-05-01T12:00:00Z", "DateTime 2024-05-01 12:00:00 @+00:00"},
        {"2024-05-01T12:00z", "DateTime 2024-05-01 12:00:00 @+00:00"},
        {"2024-05-01T12:00:00+02:00", "DateTime 2024-05-01 12:00:00 @+02:00"},
        {"2024-05-01T12:00:00-0530", "DateTime 2024-05-01 12:00:00 @-05:30"},
        {"2024-05-01T12:00+01", "DateTime 2024-05-01 12:00:00 @+01:00"},
        {"2016-12-31T23:59:60Z", "DateTime 2016-12-31 23:59:60 @+00:00"},
        {"2024-02-29", "Date 2024-02-29 00:00:00"},
        {"12:00", "TimeOfDay 1970-01-01 12:00:00"},
        {"23:59:59.5", "TimeOfDay 1970-01-01 23:59:59 +0.5"},
        {"00:00:00", "TimeOfDay 1970-01-01 00:00:00"},
        // Refused: no date or time of these forms, or not on the calendar.
        {"2023-02-29", ""},
        {"2024-04-31", ""},
        {"2024-13-01", ""},
        {"2024-00-10", ""},
        {"2024-5-1", ""},
        {"24-05-01", ""},
        {"2024-05T12:00", ""},
        {"2024-05-01T24:00", ""},
        {"2024-05-01T12:60", ""},
        {"2024-05-01T12", ""},
        {"2024-05-01T12:00:00.", ""},
        {"2024-05-01T12:00:00+2", ""},
        {"2024-05-01T12:00:00+24:00", ""},
        {"2024-05-01T12:00:00 Z", ""},
        {"2024-05-01  12:00", ""},
        {"12:00Z", ""},
        {"1:00", ""},
        {"12:5", ""},
        {"", ""},
        {"20240501", ""},
        {"May 1", ""},
    };
    for (const TimeCase& c : cases) {
        // Made anew for each case, so no fraction or offset of the case before can show up in the
        // description.
        ParsedTime time;
        const bool read = parseIsoTime(c.text, time);
        // The time is described only after a successful read, so nothing is asked of its contents
        // after a refusal.
        EXPECT_EQ(read ? describe(time) : "", c.read) << c.text;
    }
}

TEST(TimeField, EpochSeconds) {
    // Whole seconds are rounded down and the fraction is never negative: -1.25 is -2 + 0.75, not
    // -1 - 0.25. The largest refusals differ in kind, as 1e16 would still fit in 64 bits and
    // 17145648000000000000 would not.
    const TimeCase cases[] = {
        {"1714564800", "Instant 1714564800"},
        {"+1714564800", "Instant 1714564800"},
        {"1714564800.25", "Instant 1714564800 +0.25"},
        {"-1.25", "Instant -2 +0.75"},
        {"-7", "Instant -7"},
        {"0", "Instant 0"},
        {"1.7145648e9", "Instant 1714564800"},
        {".5", "Instant 0 +0.5"},
        {"17145648000000000000", ""},  // beyond what a count of seconds is for
        {"1e16", ""},
        {"12:00", ""},
        {"", ""},
        {"-", ""},
        {"1714564800s", ""},
    };
    for (const TimeCase& c : cases) {
        ParsedTime time;
        const bool read = parseEpochSeconds(c.text, time);
        EXPECT_EQ(read ? describe(time) : "", c.read) << c.text;
    }
}

// In Patterns, read is the description expected, or empty for a refusal. In PatternsRefused it is
// the whole error message, and text is left empty.
struct PatternCase {
    std::string pattern;
    std::string text;
    std::string read;
};

TEST(TimeField, Patterns) {
    const PatternCase cases[] = {
        {"%d/%m/%y %H:%M", "01/05/24 12:30", "DateTime 2024-05-01 12:30:00"},
        {"%d/%m/%y %H:%M", "1/5/24   9:05", "DateTime 2024-05-01 09:05:00"},
        {"%d/%m/%y %H:%M", "01/05/2412:30", "DateTime 2024-05-01 12:30:00"},  // white space may be none
        {"%d/%m/%y", "01/05/69", "Date 1969-05-01 00:00:00"},
        {"%d/%m/%y", "01/05/68", "Date 2068-05-01 00:00:00"},
        {"%m/%d/%Y %I:%M %p", "05/01/2024 12:15 AM", "DateTime 2024-05-01 00:15:00"},
        {"%m/%d/%Y %I:%M %p", "05/01/2024 01:15 pm", "DateTime 2024-05-01 13:15:00"},
        {"%m/%d/%Y %I:%M %p", "05/01/2024 13:15 PM", ""},
        {"%d %b %Y", "1 May 2024", "Date 2024-05-01 00:00:00"},
        {"%d %B %Y", "01 september 2024", "Date 2024-09-01 00:00:00"},
        {"%a %d %b %Y", "Wed 01 May 2024", "Date 2024-05-01 00:00:00"},
        {"%a %d %b %Y", "Wednesday 01 May 2024", "Date 2024-05-01 00:00:00"},
        {"%Y%m%d%H%M%S", "20240501123059", "DateTime 2024-05-01 12:30:59"},
        {"%F %T", "2024-05-01 12:30:59", "DateTime 2024-05-01 12:30:59"},
        {"%F %T.%f", "2024-05-01 12:30:59.125", "DateTime 2024-05-01 12:30:59 +0.125"},
        {"%FT%T%z", "2024-05-01T12:30:59+0200", "DateTime 2024-05-01 12:30:59 @+02:00"},
        {"%Y-%j", "2024-366", "Date 2024-12-31 00:00:00"},
        {"%Y-%j", "2023-366", ""},
        {"%Y", "2024", "Date 2024-01-01 00:00:00"},
        {"%Y-%m", "2024-05", "Date 2024-05-01 00:00:00"},
        {"%H:%M", "07:45", "TimeOfDay 1970-01-01 07:45:00"},
        {"%R", "25:00", ""},
        {"%s", "1714564800", "Instant 1714564800"},
        {"%s", "-5", "Instant -5"},
        {"[%d.%m.%Y]", "[01.05.2024]", "Date 2024-05-01 00:00:00"},
        {"[%d.%m.%Y]", "01.05.2024", ""},
        {"%Y%%", "2024%", "Date 2024-01-01 00:00:00"},
        {"%D", "02/30/24", ""},
    };
    for (const PatternCase& c : cases) {
        TimePattern pattern;
        std::string error;
        // Every pattern of this table must compile, also where the text is then refused; those
        // rows test the parsing and not the pattern. ASSERT ends the test, as there would be no
        // usable pattern to go on with.
        ASSERT_TRUE(compileTimePattern(c.pattern, pattern, error)) << c.pattern << ": " << error;
        ParsedTime time;
        const bool read = parsePatternTime(c.text, pattern, time);
        EXPECT_EQ(read ? describe(time) : "", c.read) << c.pattern << " on " << c.text;
    }
}

TEST(TimeField, PatternsRefused) {
    // These are refused before any text is seen. A lone %p is refused like plain words, since it
    // gives no hour to apply to.
    const PatternCase cases[] = {
        {"%d/%m %H:%M", "", "--x-time: \"%d/%m %H:%M\": a month or day without a year (%Y or %y)"},
        {"%Q", "", "--x-time: \"%Q\": unknown conversion %Q"},
        {"%Y-%", "", "--x-time: \"%Y-%\": a \"%\" at the end (\"%%\" is the character)"},
        {"hello", "", "--x-time: \"hello\": no date or time in it (such as %Y-%m-%d %H:%M)"},
        {"%p", "", "--x-time: \"%p\": no date or time in it (such as %Y-%m-%d %H:%M)"},
    };
    for (const PatternCase& c : cases) {
        TimePattern pattern;
        std::string error;
        EXPECT_FALSE(compileTimePattern(c.pattern, pattern, error)) << c.pattern;
        // The full message is compared, with the pattern quoted in it, so a change of wording has
        // to be made here as well.
        EXPECT_EQ(error, c.read);
    }
}

TEST(TimeField, BlankRunsBetweenConversions) {
    TimePattern pattern;
    std::string error;
    // Of the four runs of blanks only the two between conversions count, before %H and before %p.
    // Those at the start and the end do not.
    ASSERT_TRUE(compileTimePattern("  %d/%m/%y  %H:%M %p ", pattern, error));
    EXPECT_EQ(pattern.blankRuns, 2);
    // Compiles into the pattern used above, so the count must be set anew and not added to.
    ASSERT_TRUE(compileTimePattern("%F", pattern, error));
    EXPECT_EQ(pattern.blankRuns, 0);
}

// The range holds century years of both sorts: 1600, 2000 and 2400 are leap years, while 1700,
// 1800, 1900, 2100, 2200 and 2300 are not.
TEST(Calendar, DaysAndDatesAgree) {
    // Every day from 1600 to 2400 turns into its date and back.
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
    const std::int64_t first = daysFromCivil(1600, 1, 1);
    const std::int64_t last = daysFromCivil(2400, 12, 31);
    civilFromDays(first, year, month, day);
    // Packs the date into one number, year, month and day in turn, so one comparison checks all
    // three.
    EXPECT_EQ(year * 10000 + month * 100 + day, 16000101);
    for (std::int64_t d = first; d <= last; ++d) {
        civilFromDays(d, year, month, day);
        // The round trip alone would accept a date such as 30 February if both functions made the
        // same mistake; the check of the day against its month rules that out.
        ASSERT_EQ(daysFromCivil(year, month, day), d);
        ASSERT_LE(day, daysInMonth(year, month));
    }
    EXPECT_EQ(daysFromCivil(1970, 1, 1), 0);
    // Thirty years of 365 days and 7 leap days make 10957 for 1 January 2000; January and the leap
    // February add 60.
    EXPECT_EQ(daysFromCivil(2000, 3, 1), 11017);
    EXPECT_EQ(weekdayOfDays(daysFromCivil(2024, 5, 1)), 2);  // a Wednesday
    // Three days before day 0, so this also checks a negative count. Weekdays run from 0 for
    // Monday.
    EXPECT_EQ(weekdayOfDays(daysFromCivil(1969, 12, 29)), 0);
    EXPECT_EQ(secondsFromCivil(CivilTime{2024, 5, 1, 12, 0, 0}), 1714564800);
}

// Central Europe, written out so that no zone file is needed.
class LocalZone : public ::testing::Test {
private:
    // Standard time is one hour ahead of UTC, written -1 in this notation. Summer time runs from
    // the last Sunday of March at 02:00 to the last Sunday of October at 03:00. As a member of the
    // fixture it is built before the test body, and so before the TimeZone made there.
    TimeZoneForTest zone_{"CET-1CEST,M3.5.0,M10.5.0/3"};
};

// Counts the seconds of a calendar time without regard to any zone. It therefore serves for both
// local and UTC times below, and a difference of two such values is the offset.
std::int64_t civil(int y, int mo, int d, int h, int mi) { return secondsFromCivil(CivilTime{y, mo, d, h, mi, 0}); }

TEST_F(LocalZone, TimesAroundTheChanges) {
    const TimeZone local;
    struct Row {
        std::int64_t civil;
        std::int64_t utc;
    };
    // Each row is a local time and the UTC it stands for. In winter the offset is one hour, so
    // 12:00 is 11:00, and in summer two, so 12:00 is 10:00. The skipped 02:30 is taken with the
    // winter offset and 03:30 with the summer one, and both give 01:30.
    const Row rows[] = {
        {civil(2024, 1, 15, 12, 0), civil(2024, 1, 15, 11, 0)},
        {civil(2024, 7, 15, 12, 0), civil(2024, 7, 15, 10, 0)},
        // 02:00 to 03:00 on 31 March is skipped: 02:30 is half an hour
        // after the change, as 03:30 is.
        {civil(2024, 3, 31, 1, 59), civil(2024, 3, 31, 0, 59)},
        {civil(2024, 3, 31, 2, 30), civil(2024, 3, 31, 1, 30)},
        {civil(2024, 3, 31, 3, 30), civil(2024, 3, 31, 1, 30)},
        // 02:00 to 03:00 on 27 October is shown twice: the first.
        {civil(2024, 10, 27, 2, 30), civil(2024, 10, 27, 0, 30)},
        {civil(2024, 10, 27, 3, 30), civil(2024, 10, 27, 2, 30)},
    };
    // One converter serves all the rows, which jump between seasons, so anything it keeps from one
    // row must not spoil the next.
    LocalTimeConverter converter(local);
    for (const Row& row : rows) {
        EXPECT_EQ(utcFromCivil(local, row.civil), row.utc) << row.civil;
        EXPECT_EQ(converter.utcFromCivil(row.civil), row.utc) << row.civil;
    }
    EXPECT_EQ(civilFromUtc(local, civil(2024, 7, 15, 10, 0)), civil(2024, 7, 15, 12, 0));
    // The offset is in seconds and negative west of UTC; 10:00 less five hours is 05:00, with no
    // summer time added in July.
    EXPECT_EQ(civilFromUtc(fixedOffsetZone(-5 * 3600), civil(2024, 7, 15, 10, 0)), civil(2024, 7, 15, 5, 0));
}

TEST_F(LocalZone, ConvertersAgreeOverAYear) {
    const TimeZone local;
    LocalTimeConverter toUtc(local);
    CivilTimeConverter toCivil(local);
    // Half-hour steps through a whole year. The same count is taken as a local time by one
    // converter and as UTC by the other, each held to the plain function that converts a single
    // time.
    for (std::int64_t c = civil(2024, 1, 1, 0, 0); c < civil(2025, 1, 1, 0, 0); c += 1800) {
        ASSERT_EQ(toUtc.utcFromCivil(c), utcFromCivil(local, c)) << c;
        ASSERT_EQ(toCivil.civilFromUtc(c), civilFromUtc(local, c)) << c;
    }
    // Every minute of the days of the changes, where the hours are cached.
    for (const std::int64_t day : {civil(2024, 3, 31, 0, 0), civil(2024, 10, 27, 0, 0)}) {
        // An hour is added on either side, so the run also crosses both midnights. That makes 26
        // hours, or 1560 steps of a minute, for each day.
        for (std::int64_t c = day - 3600; c < day + SecondsPerDay + 3600; c += 60) {
            ASSERT_EQ(toUtc.utcFromCivil(c), utcFromCivil(local, c)) << c;
            ASSERT_EQ(toCivil.civilFromUtc(c), civilFromUtc(local, c)) << c;
        }
    }
}

}  // namespace
