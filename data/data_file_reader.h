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
// `kept` says which lines become points: the first lines read past, and
// whether only the last points are kept (then no file has too many).
ReadFailure readDataText(TextFile& file, DataSets& sets, const ReadStopRequest& stop = {},
                         const std::vector<int>& columns = {}, ReadHints* hints = nullptr,
                         const XColumnOptions& x = {}, const LinesKept& kept = {});
// The same read made in parts (line_reading.h), into `sets`, which it
// empties now; `keeping` and the sets must outlive the reader.  Each part
// reads as readDataText does, and finish gives the hints.
LineReader defaultLineReader(DataSets& sets, const std::vector<int>& columns, const XColumnOptions& x,
                             LineKeeping& keeping);
