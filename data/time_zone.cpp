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

namespace {

// The span of `length` seconds that holds `seconds`, worked out by `offsetAt`
// at its first and last second: one offset at both ends is one offset all
// through (two changes in one day that undo each other are known nowhere).
template <typename OffsetAt>
OffsetSpan& spanOf(OffsetSpan& span, std::int64_t seconds, std::int64_t length, OffsetAt offsetAt) {
    const std::int64_t index = floorDivide(seconds, length);
    if (!span.known || span.index != index) {
        span.known = true;
        span.index = index;
        span.offset = offsetAt(index * length);
        span.uniform = offsetAt(index * length + length - 1) == span.offset;
    }
    return span;
}

}  // namespace

std::int64_t LocalTimeConverter::utcFromCivil(std::int64_t civilSeconds) {
    if (!zone_.local) {
        return civilSeconds - zone_.offsetSeconds;
    }
    const auto offsetAt = [this](std::int64_t civil) { return static_cast<int>(civil - ::utcFromCivil(zone_, civil)); };
    const OffsetSpan& day = spanOf(day_, civilSeconds, SecondsPerDay, offsetAt);
    if (day.uniform) {
        return civilSeconds - day.offset;
    }
    const OffsetSpan& hour = spanOf(hour_, civilSeconds, 3600, offsetAt);
    return hour.uniform ? civilSeconds - hour.offset : ::utcFromCivil(zone_, civilSeconds);
}

std::int64_t CivilTimeConverter::civilFromUtc(std::int64_t utcSeconds) {
    if (!zone_.local) {
        return utcSeconds + zone_.offsetSeconds;
    }
    const OffsetSpan& day =
        spanOf(day_, utcSeconds, SecondsPerDay, [this](std::int64_t utc) { return zoneOffsetAt(zone_, utc); });
    return utcSeconds + (day.uniform ? day.offset : zoneOffsetAt(zone_, utcSeconds));
}
