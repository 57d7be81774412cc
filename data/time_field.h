// Reading a time from a field: the ISO 8601 forms, Unix seconds, or a
// pattern of strptime-style conversions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/calendar.h"

// What a time's text gave.
enum class TimeForm : std::uint8_t {
    Date,       // a day (2024-05-01), or a month or a year (2024-05)
    DateTime,   // a day and a time of day
    TimeOfDay,  // a time of day alone (12:00:00)
    Instant,    // seconds since 1970 UTC
};

struct ParsedTime {
    TimeForm form = TimeForm::Date;
    // Date, DateTime, TimeOfDay: the calendar's fields (a time of day lies
    // on 1970-01-01); Instant: the seconds.
    CivilTime civil;
    std::int64_t seconds = 0;
    double fraction = 0.0;  // of a second, 0 <= fraction < 1
    bool hasOffset = false; // the text gave its zone: "Z" or an offset
    int offsetSeconds = 0;  // east of UTC
};

// 2024-05-01, 2024-05, 2024-05-01T12:00, 2024-05-01 12:00:00.25 (T, t or
// a blank between the day and the time), each time with an optional Z or
// offset (+02:00, +0200, +02, -05:30); 12:00 and 12:00:00.5 without a day.
// A second of 60 is taken (a leap second).  False for anything else, a
// month 13 or a 31 April included.
bool parseIsoTime(std::string_view text, ParsedTime& time);
// The date part of parseIsoTime alone (2024-05-01), and a time of day with
// an optional zone (12:00, 12:00:00Z): what a blank-separated file holds in
// two fields for a date and time.
bool isIsoDate(std::string_view text);
bool isIsoTimeOfDay(std::string_view text);
// Seconds since 1970-01-01 00:00 UTC: an optional sign, digits, an optional
// fraction (1714564800.25), or a number with an exponent.
bool parseEpochSeconds(std::string_view text, ParsedTime& time);

// A pattern of --x-time: literal characters, white space that matches any
// run of blanks and tabs (or none), and the conversions
//   %Y year  %y year 69..99 = 19xx, 00..68 = 20xx  %m month  %d %e day
//   %b %h %B month name (English)  %a %A weekday name (read, not checked)
//   %j day of the year  %H hour  %I hour 1..12 with %p AM or PM
//   %M minute  %S second  %f digits of a fraction of a second
//   %z Z or an offset  %s seconds since 1970 UTC
//   %F = %Y-%m-%d  %T = %H:%M:%S  %R = %H:%M  %D = %m/%d/%y  %n %t blanks
//   %% a "%"
struct TimePattern {
    struct Item {
        char conversion = 0;  // 0: the literal text; ' ': white space
        std::string text;
    };
    std::vector<Item> items;
    TimeForm form = TimeForm::DateTime;  // what every time read with it gives
    // How many runs of white space stand between its conversions: a field
    // split at blanks takes that many more fields.
    int blankRuns = 0;
};

// False with the reason in error (without "vp: ") for an unknown
// conversion, a day without a year, or a pattern that gives no time at all.
bool compileTimePattern(std::string_view text, TimePattern& pattern, std::string& error);
// Reads the whole text with the pattern; false when it does not match or
// gives no valid date or time.
bool parsePatternTime(std::string_view text, const TimePattern& pattern, ParsedTime& time);
