/*
 * Places the ticks of a time axis and writes times as text. timeTicks hands a step to secondTicks
 * or calendarTicks; both turn the start into civil time, move up to the first round place and walk
 * on from there, turning each place back into a position for addTick. Walking in civil time keeps
 * the ticks at round clock readings and midnights when the zone's offset changes along the axis.
 * The readout and the point labels also go from position to civil time and share the text helpers;
 * timeLabelForm must choose one form for the whole data before timePointLabel writes a label.
 */
#include "chart/time_ticks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "chart/point_columns.h"
#include "data/calendar.h"
#include "data/time_zone.h"

namespace {

// secondTicks relies on each step below a second dividing a second and each longer step of seconds
// dividing a day. A step of 7 seconds would miss midnight and shift from day to day.
constexpr std::array<TimeStep, 46> steps = {{
    {TimeUnit::Second, 0.001}, {TimeUnit::Second, 0.002}, {TimeUnit::Second, 0.005}, {TimeUnit::Second, 0.01},
    {TimeUnit::Second, 0.02},  {TimeUnit::Second, 0.05},  {TimeUnit::Second, 0.1},   {TimeUnit::Second, 0.2},
    {TimeUnit::Second, 0.5},   {TimeUnit::Second, 1},     {TimeUnit::Second, 2},     {TimeUnit::Second, 5},
    {TimeUnit::Second, 10},    {TimeUnit::Second, 15},    {TimeUnit::Second, 30},    {TimeUnit::Second, 60},
    {TimeUnit::Second, 120},   {TimeUnit::Second, 300},   {TimeUnit::Second, 600},   {TimeUnit::Second, 900},
    {TimeUnit::Second, 1800},  {TimeUnit::Second, 3600},  {TimeUnit::Second, 7200},  {TimeUnit::Second, 10800},
    {TimeUnit::Second, 21600}, {TimeUnit::Second, 43200}, {TimeUnit::Day, 1},        {TimeUnit::Day, 2},
    {TimeUnit::Week, 1},       {TimeUnit::Week, 2},       {TimeUnit::Month, 1},      {TimeUnit::Month, 2},
    {TimeUnit::Month, 3},      {TimeUnit::Month, 6},      {TimeUnit::Year, 1},       {TimeUnit::Year, 2},
    {TimeUnit::Year, 5},       {TimeUnit::Year, 10},      {TimeUnit::Year, 20},      {TimeUnit::Year, 50},
    {TimeUnit::Year, 100},     {TimeUnit::Year, 200},     {TimeUnit::Year, 500},     {TimeUnit::Year, 1000},
    {TimeUnit::Year, 2000},    {TimeUnit::Year, 5000},
}};
static_assert(steps.size() == 46);

constexpr std::array<const char*, 12> monthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Civil seconds of the zone the times are shown in, and back to positions.
std::int64_t civilAt(const XValues& x, std::int64_t utc) { return civilFromUtc(x.zone, utc); }
double positionOfCivil(const XValues& x, std::int64_t civil, double fraction) {
    // The origin is subtracted while both are whole numbers, so the double holds only the distance
    // from it and keeps more room for the fraction.
    return static_cast<double>(utcFromCivil(x.zone, civil) - x.origin) + fraction;
}

// The whole civil second and fraction at a position.
void civilOfPosition(const XValues& x, double position, std::int64_t& civil, double& fraction) {
    std::int64_t utc = 0;
    splitTimePosition(x, position, utc, fraction);
    civil = civilAt(x, utc);
}

std::string dayText(const CivilTime& t) {
    return std::string(monthAbbreviations[static_cast<std::size_t>(t.month - 1)]) + " " + std::to_string(t.day);
}

std::string yearText(std::int64_t year) { return std::to_string(year); }

std::string clockText(const CivilTime& t, bool seconds, double fraction, int decimals) {
    char text[48];
    if (!seconds) {
        std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
    } else if (decimals == 0) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    } else {
        // The fraction's digits, rounded down so that 59.96 never reads 60.0.
        const auto scaled = static_cast<long long>(fraction * std::pow(10.0, decimals) + 1e-6);
        // Padded with zeros to the full width: a fraction of 0.05 with 2 decimals is scaled to 5
        // and must read .05, not .5.
        std::snprintf(text, sizeof text, "%02d:%02d:%02d.%0*lld", t.hour, t.minute, t.second, decimals, scaled);
    }
    return text;
}

std::string dateText(const CivilTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(t.year), t.month, t.day);
    return text;
}

// The decimals that tell steps shorter than a second apart: 0.5 has 1,
// 0.05 has 2.
int decimalsOf(double seconds) {
    // For 0.05 the logarithm gives 1.301, raised to 2. The 1e-9 keeps a power of ten such as 0.001
    // at 3 decimals when its logarithm comes out a hair above 3.
    return seconds >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(seconds) - 1e-9));
}

// For a positive b the result lies in 0..b-1 even when a is negative, as for times before 1970: -1
// and 12 give 11, where % would give -1.
std::int64_t floorModulo(std::int64_t a, std::int64_t b) { return a - floorDivide(a, b) * b; }

std::string secondTickText(const XValues& x, std::int64_t civil, double fraction, double stepSeconds) {
    const CivilTime t = civilFromSeconds(civil);
    const bool days = x.timeKind != TimeKind::TimesOfDay;
    // Times of day have no date to show, so their midnight stays a clock reading.
    if (days && t.hour == 0 && t.minute == 0 && t.second == 0 && fraction == 0.0) {
        return dayText(t);
    }
    return clockText(t, stepSeconds < 60.0, fraction, decimalsOf(stepSeconds));
}

// False when the tick would be past `most`.
bool addTick(std::vector<TimeTick>& ticks, double position, std::string text, int most) {
    // A change of the clock can give two places of the calendar one instant.
    if (!ticks.empty() && !(position > ticks.back().position)) {
        // Skipped, but not a failure: the walk goes on. Testing this before the limit keeps a
        // repeated instant from counting as one tick too many.
        return true;
    }
    if (static_cast<int>(ticks.size()) >= most) {
        return false;
    }
    ticks.push_back(TimeTick{position, std::move(text)});
    return true;
}

// Steps of seconds, all of which divide a day or a second: counted from
// midnight.  False when there would be more than `most`.
bool secondTicks(const XValues& x, double from, double to, double step, int most, std::vector<TimeTick>& ticks) {
    std::int64_t civil = 0;
    double fraction = 0.0;
    civilOfPosition(x, from, civil, fraction);
    if (step >= 1.0) {
        const auto whole = static_cast<std::int64_t>(step);
        // Day 0 starts at second 0 and the step divides a day, so multiples of the step are also
        // multiples from each midnight. With a step of 900, a start at 12:07 goes down to 12:00
        // and then up to 12:15.
        std::int64_t c = floorDivide(civil, whole) * whole;
        if (c < civil || (c == civil && fraction > 0.0)) {
            c += whole;
        }
        for (;; c += whole) {
            const double position = positionOfCivil(x, c, 0.0);
            if (position > to) {
                return true;
            }
            if (!addTick(ticks, position, secondTickText(x, c, 0.0, step), most)) {
                return false;
            }
        }
    }
    // Counted in steps from the whole second before `from`.
    const auto perSecond = static_cast<std::int64_t>(std::round(1.0 / step));
    // Each tick comes from the whole number k, so no error adds up along the axis. With step 0.2
    // and fraction 0.3, perSecond is 5 and k starts at ceil(1.5) = 2, the tick at 0.4; k = 5 is
    // the next whole second with a fraction of exactly 0, which the midnight test in
    // secondTickText needs. The 1e-9 keeps a start that lies on a tick from losing it to rounding.
    for (auto k = static_cast<std::int64_t>(std::ceil(fraction * static_cast<double>(perSecond) - 1e-9));; ++k) {
        const std::int64_t c = civil + floorDivide(k, perSecond);
        const double f = static_cast<double>(floorModulo(k, perSecond)) / static_cast<double>(perSecond);
        const double position = positionOfCivil(x, c, f);
        if (position > to) {
            return true;
        }
        if (!addTick(ticks, position, secondTickText(x, c, f, step), most)) {
            return false;
        }
    }
}

// Days, weeks (from Mondays), months (from January) and years (divisible
// by the step), each at its midnight.
bool calendarTicks(const XValues& x, double from, double to, const TimeStep& step, int most,
                   std::vector<TimeTick>& ticks) {
    std::int64_t civil = 0;
    double fraction = 0.0;
    civilOfPosition(x, from, civil, fraction);
    // The first midnight at or after `from`.
    std::int64_t day = floorDivide(civil, SecondsPerDay);
    // A start even a fraction past midnight belongs to the next day's tick.
    if (day * SecondsPerDay < civil || fraction > 0.0) {
        ++day;
    }
    const auto count = static_cast<std::int64_t>(step.count);
    CivilTime first;
    civilFromDays(day, first.year, first.month, first.day);
    // Months are counted from January of year 0.
    std::int64_t month = first.year * 12 + (first.month - 1) + (first.day > 1 ? 1 : 0);
    // `at` counts days or months, depending on the unit, and ticks stand where it leaves the
    // remainder `phase` on division by `period`. The places thus depend on the calendar alone, not
    // on `from`, and ticks do not jump to other dates when the view moves.
    std::int64_t period = count;
    std::int64_t phase = 0;
    std::int64_t at = day;
    switch (step.unit) {
    case TimeUnit::Second:
    case TimeUnit::Day:
        break;
    case TimeUnit::Week:
        period = 7 * count;
        phase = 4;  // 1970-01-05, day 4, was a Monday
        break;
    case TimeUnit::Month:
        at = month;
        break;
    case TimeUnit::Year:
        // Month 0 is a January, so multiples of 12 * count are the Januaries of years divisible by
        // count.
        period = 12 * count;
        at = month;
        break;
    }
    // Moves up by 0 to period - 1 to the first place that fits. For weeks from Wednesday
    // 2024-05-01, day 19844, the remainder of 4 - 19844 by 7 is 5, giving Monday, May 6. For steps
    // of 3 months from May 2024, month 24292, it is 2, giving July.
    at += floorModulo(phase - at, period);
    for (;; at += period) {
        std::int64_t tickDay = at;
        std::string text;
        if (step.unit == TimeUnit::Month || step.unit == TimeUnit::Year) {
            const std::int64_t year = floorDivide(at, 12);
            const int monthOfYear = static_cast<int>(floorModulo(at, 12)) + 1;
            tickDay = daysFromCivil(year, monthOfYear, 1);
            text = monthOfYear == 1 ? yearText(year) : monthAbbreviations[static_cast<std::size_t>(monthOfYear - 1)];
        } else {
            CivilTime t;
            civilFromDays(tickDay, t.year, t.month, t.day);
            text = dayText(t);
        }
        // Converted for each tick, since a civil day can last 23 or 25 hours where the clock
        // changes.
        const double position = positionOfCivil(x, tickDay * SecondsPerDay, 0.0);
        if (position > to) {
            return true;
        }
        if (!addTick(ticks, position, std::move(text), most)) {
            return false;
        }
    }
}

}  // namespace

std::span<const TimeStep> timeSteps() { return steps; }

// An estimate of length only; calendarTicks places months and years by the calendar, so their real
// distances differ from it.
double nominalSeconds(const TimeStep& step) {
    switch (step.unit) {
    case TimeUnit::Second:
        return step.count;
    case TimeUnit::Day:
        return step.count * 86400.0;
    case TimeUnit::Week:
        return step.count * 7 * 86400.0;
    case TimeUnit::Month:
        return step.count * 30 * 86400.0;
    case TimeUnit::Year:
        return step.count * 365 * 86400.0;
    }
    return step.count;
}

bool stepSuits(const XValues& x, const TimeStep& step) {
    if (x.timeKind == TimeKind::Dates) {
        return step.unit != TimeUnit::Second;
    }
    if (x.timeKind == TimeKind::TimesOfDay) {
        return step.unit == TimeUnit::Second;
    }
    return true;
}

std::vector<TimeTick> timeTicks(const XValues& x, double from, double to, const TimeStep& step, int most) {
    std::vector<TimeTick> ticks;
    const bool complete = step.unit == TimeUnit::Second ? secondTicks(x, from, to, step.count, most, ticks)
                                                        : calendarTicks(x, from, to, step, most, ticks);
    // A partial list would leave the end of the axis without ticks. An empty result can also mean
    // that no round place lies between `from` and `to`.
    if (!complete) {
        ticks.clear();
    }
    return ticks;
}

std::string timeReadout(const XValues& x, double position, double secondsPerPixel) {
    std::int64_t civil = 0;
    double fraction = 0.0;
    civilOfPosition(x, position, civil, fraction);
    const bool days = x.timeKind != TimeKind::TimesOfDay;
    if (secondsPerPixel < 1.0 && x.timeKind != TimeKind::Dates) {
        // The time alone, with as many decimals as a pixel tells apart.
        const int decimals = std::min(3, decimalsOf(secondsPerPixel));
        const double scale = std::pow(10.0, decimals);
        double digits = std::round(fraction * scale);
        // The rounding can reach a whole second: 0.996 with 2 decimals gives 100, which would
        // print as .100. It is carried into the seconds instead, leaving .00.
        if (digits >= scale) {
            digits -= scale;
            ++civil;
        }
        return clockText(civilFromSeconds(civil), true, digits / scale, decimals);
    }
    // Rounded to what is shown: the nearest second, minute or midnight.
    const std::int64_t shown = x.timeKind == TimeKind::Dates || (days && secondsPerPixel >= 86400.0) ? SecondsPerDay
                               : secondsPerPixel < 60.0                                              ? 1
                                                                                                     : 60;
    // Half the unit is added before rounding down: 12:00:40 to the minute becomes 12:01:10, then
    // 12:01. For a unit of 1 the half is 0, so the fraction alone decides there. With days, noon
    // already goes to the next date.
    const std::int64_t rounded = floorDivide(civil + (fraction >= 0.5 ? 1 : 0) + shown / 2, shown) * shown;
    const CivilTime t = civilFromSeconds(rounded);
    if (shown == SecondsPerDay) {
        return dateText(t);
    }
    const std::string clock = clockText(t, shown == 1, 0.0, 0);
    return days ? dateText(t) + " " + clock : clock;
}

TimeLabelForm timeLabelForm(const XValues& x, int pointCount) {
    CivilTimeConverter converter(x.zone);
    bool midnight = true;
    bool firstOfMonth = true;
    bool firstOfYear = true;
    bool seconds = false;
    double least = 0.0;
    double greatest = 0.0;
    bool rising = true;
    // Positions are numbered from 1. Only the extremes are used, for the span below; the points
    // need not be in order.
    positionRange(x.positions.data(), 1, pointCount, least, greatest, rising);
    // Once a time is off midnight and one has seconds, no later time can
    // change the form.
    for (int p = 1; p <= pointCount && (midnight || !seconds); ++p) {
        const double position = x.positions[static_cast<std::size_t>(p)];
        std::int64_t utc = 0;
        double fraction = 0.0;
        splitTimePosition(x, position, utc, fraction);
        const CivilTime t = civilFromSeconds(converter.civilFromUtc(utc));
        midnight = midnight && t.hour == 0 && t.minute == 0 && t.second == 0;
        // These two flags are read only if `midnight` still holds at the end, and in that case the
        // loop has seen every point, so stopping early cannot leave them wrong.
        firstOfMonth = firstOfMonth && t.day == 1;
        firstOfYear = firstOfYear && t.day == 1 && t.month == 1;
        seconds = seconds || t.second != 0;
    }
    if (x.timeKind != TimeKind::TimesOfDay && midnight) {
        // January 1 of several years gives Year; adding a March 1 gives Month, and adding a March
        // 15 gives Day.
        return firstOfYear ? TimeLabelForm::Year : firstOfMonth ? TimeLabelForm::Month : TimeLabelForm::Day;
    }
    // Within less than a day the clock is enough: points from 09:00 to 17:00 read "12:00", while
    // the same hours over three days read "May 1 12:00".
    if (x.timeKind == TimeKind::TimesOfDay || greatest - least < 86400.0) {
        return seconds ? TimeLabelForm::Second : TimeLabelForm::Minute;
    }
    return seconds ? TimeLabelForm::DayAndSecond : TimeLabelForm::DayAndMinute;
}

// The form must come from timeLabelForm over the same data, because each form silently drops what
// it does not show: Minute drops seconds, Day the year. Fractions of a second are dropped in every
// form.
std::string timePointLabel(const XValues& x, int p, TimeLabelForm form) {
    std::int64_t civil = 0;
    double fraction = 0.0;
    civilOfPosition(x, x.positions[static_cast<std::size_t>(p)], civil, fraction);
    const CivilTime t = civilFromSeconds(civil);
    switch (form) {
    case TimeLabelForm::Year:
        return yearText(t.year);
    case TimeLabelForm::Month:
        return t.month == 1 ? yearText(t.year) : monthAbbreviations[static_cast<std::size_t>(t.month - 1)];
    case TimeLabelForm::Day:
        return dayText(t);
    case TimeLabelForm::Minute:
        return clockText(t, false, 0.0, 0);
    case TimeLabelForm::Second:
        return clockText(t, true, 0.0, 0);
    case TimeLabelForm::DayAndMinute:
        return dayText(t) + " " + clockText(t, false, 0.0, 0);
    case TimeLabelForm::DayAndSecond:
        return dayText(t) + " " + clockText(t, true, 0.0, 0);
    }
    return std::string();
}
