// Reading the x column (--x) and the labels column (--labels) of a data
// file into its XValues, line by line beside the sets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/csv_fields.h"
#include "data/time_field.h"
#include "data/time_zone.h"
#include "data/x_values.h"

// How the times of the x column are written (--x-time).
enum class TimeText : std::uint8_t {
    Recognised,  // numbers, the ISO 8601 forms, or else text for labels
    Epoch,       // Unix seconds
    Pattern,     // the pattern's conversions
};

struct XColumnOptions {
    int xColumn = 0;      // 1-based, as --columns counts; 0: none
    int labelColumn = 0;  // 1-based; 0: none
    TimeText timeText = TimeText::Recognised;
    TimePattern pattern;  // for TimeText::Pattern
};

inline bool readsXColumns(const XColumnOptions& options) {
    return options.xColumn != 0 || options.labelColumn != 0;
}

// The longest label kept; the screen shows far fewer characters.
inline constexpr std::size_t MaxLabelLength = 255;

// One file's x column and labels: the first data line decides what the x
// column holds (numbers, times, or text that becomes the labels), and every
// later line must hold the same.
class XColumnReader {
public:
    XColumnReader(const XColumnOptions& options, XValues& x, DecimalMark mark);

    // In a file split at blanks, how many fields the x value takes from its
    // column on: two for a date and a time of day (2024-05-01 12:00), one
    // more for each run of blanks in a pattern.  Decided on the first data
    // line, from its fields at the x column on.
    int fieldSpan(const std::vector<std::string_view>& fromX);
    // Takes the x text of the next point (points come 1, 2, 3... in turn).
    // False when it is not of the file's kind: the caller's bad number.
    bool takeX(std::string_view text);
    // The label of the next point (a line without the column has "").
    void takeLabel(std::string_view text);
    void takeXName(std::string_view name);
    void takeLabelName(std::string_view name);

private:
    enum class Holds : std::uint8_t { Undecided, Numbers, Times, Labels };
    bool decide(std::string_view text);
    bool takeTime(std::string_view text);

    const XColumnOptions& options_;
    XValues& x_;
    DecimalMark mark_;
    Holds holds_ = Holds::Undecided;
    int span_ = 0;  // 0: not decided yet
    TimeForm firstForm_ = TimeForm::Date;
    LocalTimeConverter local_{TimeZone{}};
};
