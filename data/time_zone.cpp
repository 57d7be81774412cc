#include "data/time_zone.h"

#include <ctime>

#include "data/calendar.h"

int zoneOffsetAt(const TimeZone& zone, std::int64_t utcSeconds) {
    if (!zone.local) {
        return zone.offsetSeconds;
    }
    const std::time_t instant = static_cast<std::time_t>(utcSeconds);
    std::tm parts{};
    if (localtime_r(&instant, &parts) == nullptr) {
        return 0;  // a year the C library cannot show: taken as UTC
    }
    return static_cast<int>(parts.tm_gmtoff);
}

std::int64_t utcFromCivil(const TimeZone& zone, std::int64_t civilSeconds) {
    if (!zone.local) {
        return civilSeconds - zone.offsetSeconds;
    }
    // The offsets a day before and a day after: changes are months apart,
    // so at most one lies between them.  Each gives the instant at which
    // the zone would show the time with that offset, if it has it there.
    const int before = zoneOffsetAt(zone, civilSeconds - SecondsPerDay);
    const int after = zoneOffsetAt(zone, civilSeconds + SecondsPerDay);
    const std::int64_t withBefore = civilSeconds - before;
    const std::int64_t withAfter = civilSeconds - after;
    const bool beforeHolds = zoneOffsetAt(zone, withBefore) == before;
    const bool afterHolds = withAfter == withBefore || zoneOffsetAt(zone, withAfter) == after;
    if (beforeHolds && afterHolds) {
        return withBefore < withAfter ? withBefore : withAfter;  // shown twice: the first
    }
    if (afterHolds) {
        return withAfter;
    }
    // Held with the offset before, or skipped: then as far after the change.
    return withBefore;
}

std::int64_t LocalTimeConverter::utcFromCivil(std::int64_t civilSeconds) {
    if (!zone_.local) {
        return civilSeconds - zone_.offsetSeconds;
    }
    const std::int64_t day = floorDivide(civilSeconds, SecondsPerDay);
    if (!known_ || day != day_) {
        const std::int64_t start = day * SecondsPerDay;
        const std::int64_t startUtc = ::utcFromCivil(zone_, start);
        const std::int64_t endUtc = ::utcFromCivil(zone_, start + SecondsPerDay - 1);
        // One offset at both ends of the day: no change between them (two
        // changes on one day that undo each other are known nowhere).
        offset_ = static_cast<int>(start - startUtc);
        uniform_ = start + SecondsPerDay - 1 - endUtc == offset_;
        day_ = day;
        known_ = true;
    }
    return uniform_ ? civilSeconds - offset_ : ::utcFromCivil(zone_, civilSeconds);
}
