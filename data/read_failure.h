// How a read of a data file went: the failure that ended it, with what the
// reader saw that a hint can tell of.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

enum class ReadFailureKind : std::uint8_t {
    None,
    ReadError,      // the file could not be read to its end
    BadNumber,      // a field is not a number: line and field say which
    TooManySets,    // a line has more than MaxSets fields: line and columns say which
    TooManyPoints,  // more lines hold fields than the read takes (limit says how many it took)
    NoPoints,       // no line holds a field
    OutOfMemory,    // a set's storage could not be had
    Stopped,        // the stop request said so between two lines
    LineTooLong,    // CSV: a line is longer than the reader takes; line says which
};

struct ReadFailure {
    ReadFailureKind kind = ReadFailureKind::None;
    // BadNumber, TooManySets, LineTooLong: the number of the line (blank
    // lines not counted)
    int line = 0;
    std::string field;  // BadNumber: the field as it stands, at most 255 bytes
    int columns = 0;    // TooManySets: how many fields the line holds
    int limit = 0;      // TooManyPoints: the most points the read took
};

// The line of standard output that tells of a failed read (without its line
// end), in the format's own words; empty for None, Stopped and LineTooLong,
// which have none.  After "Error in number, line N" the field follows on
// its own, with no line end.
std::string readFailureLine(const ReadFailure& failure);

// Asked between two lines (while a long file is read in parts, by the
// calling thread every few milliseconds); true ends the reading with
// Stopped.  An empty function never stops it.
using ReadStopRequest = std::function<bool()>;

// What the reader saw that a hint can tell of; never a change of the result.
struct ReadHints {
    // Every line read was one field with a "," between two digits: columns,
    // most likely, whose separators the format drops.
    bool commasBetweenDigits = false;
    // A bad number's line holds a "," between two digits where "," does not
    // separate (in CSV: a semicolon or tab file): decimal commas, most likely.
    bool decimalCommas = false;
    // With columns in the default format: a line held a tab, which the
    // format does not take as a separator.
    bool tabsInLines = false;
    // With columns (and in CSV): the most fields a line had.
    int greatestColumnCount = 0;
    // CSV: the fields read as absent points for a missing-value word.
    int absentWords = 0;
    // The bad number was the x column's (--x): none, or unlike the first
    // line's x.
    bool badX = false;
    // The column (from 1) of a bad number of the sets, where the reader
    // knows it: a date there wants --x.
    int badColumn = 0;
};
