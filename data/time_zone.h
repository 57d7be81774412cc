// The zone a time is read and shown in: the machine's local time (the TZ
// variable, daylight saving included) or a fixed offset from UTC, such as
// a time written with "Z" or "+02:00" has.
#pragma once

#include <cstdint>

struct TimeZone {
    bool local = true;
    int offsetSeconds = 0;  // east of UTC; for a zone that is not local
};

inline TimeZone fixedOffsetZone(int offsetSeconds) { return TimeZone{false, offsetSeconds}; }

// The offset from UTC of the zone at the instant (seconds since 1970 UTC).
int zoneOffsetAt(const TimeZone& zone, std::int64_t utcSeconds);
// The calendar seconds (calendar.h) the zone shows at the instant.
inline std::int64_t civilFromUtc(const TimeZone& zone, std::int64_t utcSeconds) {
    return utcSeconds + zoneOffsetAt(zone, utcSeconds);
}
// The instant at which the zone shows the calendar seconds.  A local time
// that a change to daylight saving skips lies after the change by as much
// as it lies after the last time shown before it; one shown twice is the
// first of the two.
std::int64_t utcFromCivil(const TimeZone& zone, std::int64_t civilSeconds);

// One offset over a span of seconds (a day, or an hour of a day with a
// change), worked out once for the many times that fall in it.
struct OffsetSpan {
    bool known = false;
    std::int64_t index = 0;  // which span: the seconds divided by its length
    bool uniform = false;    // one offset all through it
    int offset = 0;
};

// utcFromCivil for many times of the same few days: the offset of a day
// without a change is worked out once, and on the day of a change that of
// each hour without one.
class LocalTimeConverter {
public:
    explicit LocalTimeConverter(const TimeZone& zone) : zone_(zone) {}
    std::int64_t utcFromCivil(std::int64_t civilSeconds);

private:
    TimeZone zone_;
    OffsetSpan day_;
    OffsetSpan hour_;
};

// civilFromUtc for many instants, likewise.
class CivilTimeConverter {
public:
    explicit CivilTimeConverter(const TimeZone& zone) : zone_(zone) {}
    std::int64_t civilFromUtc(std::int64_t utcSeconds);

private:
    TimeZone zone_;
    OffsetSpan day_;
};
