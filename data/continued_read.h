// Reading a data file that grows (--follow): the lines it holds, then the
// bytes appended to it as they come, read on into the same sets by the
// reader of the file's format.  A line is read once its line end has come.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/csv_reader.h"
#include "data/data_sets.h"
#include "data/line_reading.h"
#include "data/read_failure.h"
#include "data/x_column.h"

struct ContinuedReadOptions {
    bool csv = false;
    CsvOptions csvOptions;     // with csv
    std::vector<int> columns;  // the default format's (--columns)
    XColumnOptions x;          // the default format's (--x, --labels)
    LinesKept kept;
    int maxPoints = MaxPoints;  // the default format's (--max-points)
};

// One read.  Its reader refers to it, so it stays where it was made.
struct ContinuedRead {
    ContinuedRead() = default;
    ContinuedRead(const ContinuedRead&) = delete;
    ContinuedRead& operator=(const ContinuedRead&) = delete;

    LineKeeping keeping;
    LineReader reader;
    // The bytes of the line whose line end has not come yet, its first
    // MaxCsvLineLength + 1 only (neither format reads more of a line; a
    // longer one is as long as that).
    std::string pending;
    std::string joined;  // scratch: the pending bytes with the rest of their line
    bool ended = false;  // a Ctrl+Z came: it ends the file, nothing after it is read
    ReadHints hints;     // what the reader saw so far
};

// Empties the sets and begins a read of this format into them.  The sets
// must outlive the read.
void startContinuedRead(ContinuedRead& read, DataSets& sets, const ContinuedReadOptions& options);
// Reads the lines that `bytes`, the next bytes of the file, complete; the
// bytes after the last line end wait for the rest of their line.  Returns
// the reader's failure (line_reading.h): NoPoints while the read has no
// point yet; once read.keeping.skipBadLines is set, a bad line is skipped
// and kept in read.keeping.skipped instead.
ReadFailure readAppendedBytes(ContinuedRead& read, std::string_view bytes, const ReadStopRequest& stop = {});
// The file's input has ended (a pipe's writer closed it): the waiting
// bytes are read as its last line.
ReadFailure readLastLine(ContinuedRead& read, const ReadStopRequest& stop = {});
