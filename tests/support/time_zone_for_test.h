// A test's own time zone: TZ is set for as long as the object lives, and
// the machine's is put back after.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

class TimeZoneForTest {
public:
    explicit TimeZoneForTest(const char* zone) {
        const char* before = std::getenv("TZ");
        hadZone_ = before != nullptr;
        if (hadZone_) saved_ = before;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZoneForTest() {
        if (hadZone_) {
            setenv("TZ", saved_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    TimeZoneForTest(const TimeZoneForTest&) = delete;
    TimeZoneForTest& operator=(const TimeZoneForTest&) = delete;

private:
    bool hadZone_ = false;
    std::string saved_;
};
