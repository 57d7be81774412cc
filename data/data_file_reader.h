// Reading a data file into the data sets.  The reader only reads: the caller
// opens the file, shows that it is reading, and shows the user the message
// of a failure (readFailureLine) and ends the run.
#pragma once

#include <vector>

#include "data/data_sets.h"
#include "data/line_reading.h"
#include "data/read_failure.h"
#include "data/x_column.h"
#include "platform/text_file.h"

// How many points a read takes, and how a long file is read.
struct ReadLimits {
    // A point beyond this many ends the read with TooManyPoints (unless
    // only the last points are kept).
    int maxPoints = MaxPoints;
    // A long regular file (and maxPoints above MaxPoints) is read in this
    // many parts at once, one a thread; 0: one a core the process may run
    // on.  1 reads it in one part, still with its points counted first so
    // that the sets take only the room they need.
    int parts = 0;
    // Which lines become points: the first lines read past, and whether
    // only the last points are kept (then no file has too many).  A file
    // read so is read in one part.
    LinesKept kept;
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
// The same read made in parts (line_reading.h), into `sets`, which it
// empties now; `keeping` and the sets must outlive the reader.  Each part
// reads as readDataText does (in one part, never in parallel), and finish
// gives the hints.
LineReader defaultLineReader(DataSets& sets, const std::vector<int>& columns, const XColumnOptions& x,
                             LineKeeping& keeping, int maxPoints = MaxPoints);
