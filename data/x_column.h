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
    // A reader for a part of a long file that goes on as `decided` does,
    // after the file's first line has shown what the column holds: into
    // `x` (given the kind, zone and origin of decided's), with the positions
    // of the part's points 1, 2, 3... at positions[1], positions[2]...
    XColumnReader(const XColumnReader& decided, XValues& x, double* positions);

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
    // Whether the column holds numbers in one field, as the first line
    // showed: the x of a line is then its number (takeNumber).
    bool takesOneNumber() const { return holds_ == Holds::Numbers && span_ == 1; }
    void takeNumber(double value) { store(value); }
    // Whether the first line showed the labels to be text, one a point.
    bool holdsLabels() const { return holds_ == Holds::Labels || options_.labelColumn != 0; }

private:
    enum class Holds : std::uint8_t { Undecided, Numbers, Times, Labels };
    bool decide(std::string_view text);
    bool takeTime(std::string_view text);
    void store(double position) {
        if (window_ != nullptr) {
            window_[++stored_] = position;
        } else {
            x_.positions.push_back(position);
        }
    }

    const XColumnOptions& options_;
    XValues& x_;
    DecimalMark mark_;
    Holds holds_ = Holds::Undecided;
    int span_ = 0;  // 0: not decided yet
    TimeForm firstForm_ = TimeForm::Date;
    LocalTimeConverter local_{TimeZone{}};
    double* window_ = nullptr;  // a part's positions, or null: x_.positions
    int stored_ = 0;
};
