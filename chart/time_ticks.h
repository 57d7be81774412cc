// The ticks of an axis of times at round steps of the calendar, and the
// texts of times: the ticks' compact labels (2024, May, May 1, 12:00), a
// point's label and the crosshair's readout.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/x_values.h"

enum class TimeUnit : std::uint8_t { Second, Day, Week, Month, Year };

struct TimeStep {
    TimeUnit unit = TimeUnit::Second;
    double count = 1.0;  // seconds may come in fractions
};

// Every step, shortest first: fractions of a second, 1 2 5 10 15 30
// seconds and minutes, 1 2 3 6 12 hours, 1 2 days, 1 2 weeks, 1 2 3 6
// months, 1 2 5 10 20 50 ... 5000 years.
std::span<const TimeStep> timeSteps();
// About how many seconds a step is (a month 30 days, a year 365).
double nominalSeconds(const TimeStep& step);
// Whether the step suits the times: days and longer for dates alone, under
// a day for times of day.
bool stepSuits(const XValues& x, const TimeStep& step);

struct TimeTick {
    double position = 0.0;  // seconds after x.origin
    std::string text;
};

// The ticks of the step from `from` to `to` (positions, seconds after
// x.origin), at round places of the calendar in the zone the times are
// shown in: whole multiples of the step from midnight, Mondays for weeks,
// months from January, years divisible by the step.  Labels: a year
// "2024"; a month "May", January as its year; a day or a week "May 1"; a
// time "12:00" (or "12:00:05", or "12:00:05.5" below a second), midnight
// as its day "May 2" when the times have days.  At most `most` ticks; more
// give none at all.
std::vector<TimeTick> timeTicks(const XValues& x, double from, double to, const TimeStep& step, int most);
// The time at the position for the crosshair, to the resolution one pixel
// has: "2024-05-01 12:00", "2024-05-01 12:00:05", "2024-05-01", "12:00",
// "12:00:05.25".
std::string timeReadout(const XValues& x, double position, double secondsPerPixel);
// The form of the points' labels under their bars: the shortest that
// every point of the data needs.
enum class TimeLabelForm : std::uint8_t { Year, Month, Day, Minute, Second, DayAndMinute, DayAndSecond };
TimeLabelForm timeLabelForm(const XValues& x, int pointCount);
// Point p's x in that form: "2024", "May" (January as its year), "May 1",
// "12:00", "12:00:05", "May 1 12:00", "May 1 12:00:05".
std::string timePointLabel(const XValues& x, int p, TimeLabelForm form);
