#include "platform/local_year.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <vector>

namespace {

// Ranges of seconds known to lie in one local year, sorted by start.
struct YearRange {
    std::int64_t from = 0;
    std::int64_t to = 0;  // one past the last second
    int year = 0;
};

// The last seconds near the turn of a year that were converted, by their
// lowest bits: the files changed within a few minutes near a new year (a
// tree made or unpacked then) cost one conversion a second.
constexpr std::size_t RecentSeconds = 1024;

struct YearCache {
    std::vector<YearRange> ranges;
    std::size_t lastHit = 0;
    std::int64_t recentSecond[RecentSeconds];
    int recentYear[RecentSeconds] = {};
    YearCache() {
        for (std::int64_t& second : recentSecond) {
            second = INT64_MIN;
        }
    }
};

// Each thread that reads directories keeps its own, by pointer rather than
// as a thread_local object: a thread's first use of such an object makes
// the C library note its destructor, which ends the process when memory has
// run out; made here, a failed allocation is a std::bad_alloc the walk can
// report.
thread_local YearCache* yearCache = nullptr;

YearCache& threadYears() {
    if (yearCache == nullptr) {
        yearCache = new YearCache;
    }
    return *yearCache;
}

}  // namespace

namespace {

// The calendar year of a day counted from 1970-01-01, and the day its year
// starts on (the civil calendar's own arithmetic, no table).
int civilYear(std::int64_t day, std::int64_t& yearStart) {
    const std::int64_t shifted = day + 719468;  // days from 0000-03-01
    const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const std::int64_t dayOfEra = shifted - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);  // from March 1
    const std::int64_t month = (5 * dayOfYear + 2) / 153;                                             // 0 is March
    std::int64_t year = yearOfEra + era * 400 + (month >= 10 ? 1 : 0);
    // Days from 1970-01-01 to January 1 of that year.
    const std::int64_t y = year - 1;
    yearStart = 365 * (year - 1970) + (y / 4 - y / 100 + y / 400) - (1969 / 4 - 1969 / 100 + 1969 / 400);
    return static_cast<int>(year);
}

}  // namespace

namespace {

// The UTC turns of the years 1970 to 2106 (the times of 32 bits without
// sign), in seconds: the quick way to a time's UTC year.
constexpr int TableFirstYear = 1970;
constexpr int TableYears = 137;

struct YearTurns {
    std::int64_t start[TableYears + 1];
    constexpr YearTurns() : start() {
        std::int64_t at = 0;
        for (int i = 0; i <= TableYears; ++i) {
            start[i] = at;
            const int year = TableFirstYear + i;
            const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
            at += (leap ? 366 : 365) * std::int64_t{86400};
        }
    }
};
constexpr YearTurns Turns;

constexpr std::int64_t Day = 86400;

// The year of a time outside the table, or near the turn of a year.
__attribute__((noinline)) int yearFarOrNearTurn(std::int64_t secondsSinceEpoch);

}  // namespace

int localYear(std::int64_t secondsSinceEpoch) {
    // No zone is more than a day from UTC, so a time more than two days
    // from the turn of its UTC year lies in the same local year.
    if (secondsSinceEpoch >= 0 && secondsSinceEpoch < Turns.start[TableYears]) {
        // A first guess by the mean length of a year is at most one off.
        constexpr std::int64_t MeanYear = 31556952;
        int i = static_cast<int>(secondsSinceEpoch / MeanYear);
        if (i >= TableYears || Turns.start[i] > secondsSinceEpoch) {
            --i;
        } else if (Turns.start[i + 1] <= secondsSinceEpoch) {
            ++i;
        }
        if (secondsSinceEpoch >= Turns.start[i] + 2 * Day && secondsSinceEpoch < Turns.start[i + 1] - 2 * Day) {
            return TableFirstYear + i;
        }
    }
    return yearFarOrNearTurn(secondsSinceEpoch);
}

namespace {

int yearFarOrNearTurn(std::int64_t secondsSinceEpoch) {
    YearCache& cache = threadYears();
    const std::size_t recent = static_cast<std::size_t>(secondsSinceEpoch) % RecentSeconds;
    if (cache.recentSecond[recent] == secondsSinceEpoch) {
        return cache.recentYear[recent];
    }
    const std::int64_t utcDay =
        secondsSinceEpoch >= 0 ? secondsSinceEpoch / Day : (secondsSinceEpoch - Day + 1) / Day;
    std::int64_t utcYearStart = 0;
    const int utcYear = civilYear(utcDay, utcYearStart);
    const bool utcLeap = (utcYear % 4 == 0 && utcYear % 100 != 0) || utcYear % 400 == 0;
    if (utcDay - utcYearStart >= 2 && utcYearStart + (utcLeap ? 366 : 365) - utcDay > 2) {
        return utcYear;
    }
    // Files of one tree share a few dozen years: ranges of seconds known to
    // lie in a year found before answer most look-ups without a calendar
    // conversion.  A range stops two days short of its year's ends, more
    // than any change of a zone's offset, so it needs no zone rules (and no
    // mktime, which checks the zone file on every call).
    std::vector<YearRange>& ranges = cache.ranges;
    if (cache.lastHit < ranges.size() && secondsSinceEpoch >= ranges[cache.lastHit].from &&
        secondsSinceEpoch < ranges[cache.lastHit].to) {
        return ranges[cache.lastHit].year;
    }
    auto after = std::upper_bound(ranges.begin(), ranges.end(), secondsSinceEpoch,
                                  [](std::int64_t t, const YearRange& range) { return t < range.from; });
    if (after != ranges.begin() && secondsSinceEpoch < std::prev(after)->to) {
        cache.lastHit = static_cast<std::size_t>(std::prev(after) - ranges.begin());
        return std::prev(after)->year;
    }
    std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm parts{};
    if (localtime_r(&t, &parts) == nullptr) {
        return 0;
    }
    int year = parts.tm_year + 1900;
    cache.recentSecond[recent] = secondsSinceEpoch;
    cache.recentYear[recent] = year;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr std::int64_t day = 86400;
    constexpr std::size_t MaxRanges = 512;
    std::int64_t yearStart = secondsSinceEpoch - (parts.tm_yday * day + parts.tm_hour * 3600 +
                                                  parts.tm_min * 60 + parts.tm_sec);
    YearRange range{yearStart + 2 * day, yearStart + (leap ? 366 : 365) * day - 2 * day, year};
    // A time within two days of a year's end stays outside every range.
    if (range.from <= secondsSinceEpoch && secondsSinceEpoch < range.to && ranges.size() < MaxRanges) {
        auto place = std::upper_bound(ranges.begin(), ranges.end(), range.from,
                                      [](std::int64_t from, const YearRange& r) { return from < r.from; });
        ranges.insert(place, range);
    }
    return year;
}

}  // namespace

void forgetLocalYears() {
    delete yearCache;
    yearCache = nullptr;
}

void loadLocalZone() {
    // The first local conversion reads the zone, as tzset() does; later
    // ones in any thread keep it.
    const std::time_t now = 0;
    std::tm parts{};
    localtime_r(&now, &parts);
}
