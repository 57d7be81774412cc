#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/local_year.h"

namespace {

// The year of a time stamp, checked at the turn of each year in UTC and in
// a zone with summer time.
TEST(LocalYear, AtTheTurnOfTheYear) {
    const char* saved = std::getenv("TZ");
    std::string savedZone = saved ? saved : "";
    for (const char* zone : {"UTC0", "EST5EDT,M3.2.0,M11.1.0"}) {
        setenv("TZ", zone, 1);
        tzset();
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
    if (saved) {
        setenv("TZ", savedZone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    forgetLocalYears();
}

}  // namespace
