// Reading a data file into the data sets.  The reader only reads: the caller
// opens the file, shows that it is reading, and turns a failure into the
// message the user sees.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/data_sets.h"
#include "platform/text_file.h"

// The root of the directory walk, for the disk scan's views, which are not
// yet handed it.  The program owns it (app/run_state.h) and binds the name.
extern std::string& scanRoot;

enum class ReadFailureKind : std::uint8_t {
    None,
    ReadError,      // the file could not be read to its end
    BadNumber,      // a field is not a number: line and field say which
    TooManySets,    // a line has more than MaxSets fields
    TooManyPoints,  // more than MaxPoints lines hold fields
    NoPoints,       // no line holds a field
    OutOfMemory,    // a set's storage could not be had
    Stopped,        // the stop request said so between two lines
};

struct ReadFailure {
    ReadFailureKind kind = ReadFailureKind::None;
    int line = 0;       // BadNumber: the number of the line (blank lines not counted)
    std::string field;  // BadNumber: the field as it stands, at most 255 bytes
};

// Asked between two lines; true ends the reading with Stopped.  An empty
// function never stops it.
using ReadStopRequest = std::function<bool()>;

// Reads the open file from where it stands into `sets` (setCount and
// pointCount included) and returns kind None, or the first failure met; the
// sets then hold what was read up to it.  Storage from an earlier read is
// kept and reused.  The file is left open.
ReadFailure readDataText(TextFile& file, DataSets& sets, const ReadStopRequest& stop = {});
