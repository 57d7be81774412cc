// Dates and times of day as counts: days and seconds since 1970-01-01 on
// the proleptic Gregorian calendar, with no time zone of their own.
#pragma once

#include <cstdint>

// A date and time of day as a calendar shows it.
struct CivilTime {
    std::int64_t year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..daysInMonth
    int hour = 0;
    int minute = 0;
    int second = 0;  // 0..60: a leap second is the next minute's first
};

inline constexpr std::int64_t SecondsPerDay = 86400;

bool isLeapYear(std::int64_t year);
int daysInMonth(std::int64_t year, int month);
// Days from 1970-01-01 to the date (negative before it).
std::int64_t daysFromCivil(std::int64_t year, int month, int day);
// The date of a day count, the inverse of daysFromCivil.
void civilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day);
// Seconds from 1970-01-01 00:00:00 to the time.
std::int64_t secondsFromCivil(const CivilTime& t);
// The time of a second count, the inverse of secondsFromCivil (second 0..59).
CivilTime civilFromSeconds(std::int64_t seconds);
// 0 for Monday .. 6 for Sunday.
int weekdayOfDays(std::int64_t days);
// a / b rounded towards minus infinity, for b > 0.
inline std::int64_t floorDivide(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
