#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/local_year.h"
#include "tests/support/time_zone_for_test.h"

namespace {


// The year of a time stamp, checked at the turn of each year in UTC and in
// a zone with summer time.
TEST(LocalYear, AtTheTurnOfTheYear) {
    for (const char* zone : {"UTC0", "EST5EDT,M3.2.0,M11.1.0"}) {
        const TimeZoneForTest inZone(zone);
        forgetLocalYears();
        for (int year : {1969, 1970, 1999, 2000, 2038, 2050, 2051}) {
            SCOPED_TRACE(std::string(zone) + " " + std::to_string(year));
            std::tm start{};
            start.tm_year = year - 1900;
            start.tm_mday = 1;
            start.tm_isdst = -1;
            std::int64_t first = std::mktime(&start);
            // Each value twice: once computed, once from the remembered bounds.
            for (int repeat = 0; repeat < 2; ++repeat) {
                EXPECT_EQ(localYear(first - 1), year - 1);
                EXPECT_EQ(localYear(first), year);
                EXPECT_EQ(localYear(first + 86400 * 200), year);
            }
        }
    }
    forgetLocalYears();
}

// The year of every time over the years the files of a tree have, and of
// every second around each turn of a year, is the C library's, in zones
// east and west of UTC and with summer time.
TEST(LocalYear, IsTheCalendarsYearAtAnyTime) {
    for (const char* zone : {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "<+1345>-13:45", "<-11>11"}) {
        const TimeZoneForTest inZone(zone);
        forgetLocalYears();
        auto libraryYear = [](std::int64_t seconds) {
            const std::time_t t = static_cast<std::time_t>(seconds);
            std::tm parts{};
            localtime_r(&t, &parts);
            return parts.tm_year + 1900;
        };
        int wrong = 0;
        for (std::int64_t t = -400'000'000; t < 4'500'000'000LL && wrong < 5; t += 99'991) {
            if (localYear(t) != libraryYear(t)) {
                ADD_FAILURE() << zone << " at " << t;
                ++wrong;
            }
        }
        for (int year : {1969, 1970, 1971, 2024, 2027, 2100, 2106, 2107}) {
            std::tm start{};
            start.tm_year = year - 1900;
            start.tm_mday = 1;
            start.tm_isdst = -1;
            const std::int64_t first = std::mktime(&start);
            for (std::int64_t t = first - 3 * 86400; t < first + 3 * 86400 && wrong < 5; t += 37) {
                if (localYear(t) != libraryYear(t)) {
                    ADD_FAILURE() << zone << " at " << t;
                    ++wrong;
                }
            }
        }
    }
    forgetLocalYears();
}

}  // namespace
