// Reading a data file into the data sets.  The reader only reads: the caller
// opens the file, shows that it is reading, and shows the user the message
// of a failure (readFailureLine) and ends the run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/data_sets.h"
#include "data/x_column.h"
#include "platform/text_file.h"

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

// How many points a read takes, and how a long file is read.
struct ReadLimits {
    // A point beyond this many ends the read with TooManyPoints.
    int maxPoints = MaxPoints;
    // A long regular file (and maxPoints above MaxPoints) is read in this
    // many parts at once, one a thread; 0: one a core the process may run
    // on.  1 reads it in one part, still with its points counted first so
    // that the sets take only the room they need.
    int parts = 0;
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

// Reads the open file from where it stands into `sets` (setCount and
// pointCount included) and returns kind None, or the first failure met; the
// sets then hold what was read up to it.  Storage from an earlier read is
// kept and reused.  The file is left open.
//
// `columns` (1-based, from parseColumnList) are the fields that become sets
// 1, 2, ... in that order; the other fields are not converted, a line may
// hold any number of them, and a line without a column has no point in its
// set.  Empty: every field in turn, at most MaxSets.
//
// `x` names the x column and the labels column (sets.x), which are no
// sets: a line's x that is missing or unlike the first line's is a bad
// number with that field.  A date and a time of day in two fields are one
// x, and the time's column is no set either.
//
// Up to limits.maxPoints points are read; the sets grow as they come.  A
// regular file of more than a few megabytes with maxPoints above MaxPoints
// is split at line ends into parts that are read at the same time, each
// line as the whole file's read would take it: the same sets, the same
// failure with the same line number (data/data_file_parts.h).
ReadFailure readDataText(TextFile& file, DataSets& sets, const ReadStopRequest& stop = {},
                         const std::vector<int>& columns = {}, ReadHints* hints = nullptr,
                         const XColumnOptions& x = {}, const ReadLimits& limits = {});
