// The default format's lines read into the sets: the one loop that both the
// reader of a whole file (data/data_file_reader.cpp) and the reader of a
// long file's parts (data/data_file_parts.cpp) run, so that a part's lines
// are read exactly as the same lines of the whole file.  Inside data/ only.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "data/x_column.h"
#include "platform/text_file.h"

// The slots of a whole long file that its parts fill: a part's slot is a
// window on the whole file's, points partStart + 1 ... partStart + room.
struct SharedSlots {
    DataSets& whole;
    int capacity = 0;  // the points the whole file's slots hold
    std::mutex mutex;  // taken while a slot of the whole file gets storage
};

// Where a read of lines stores its points.
struct LinesTarget {
    // A point beyond this many is TooManyPoints.
    int maxPoints = MaxPoints;
    // The room a slot gets when it receives its first value, and to which
    // the slots grow (by doubling) while more points come, up to maxPoints.
    int capacity = MaxPoints;
    // A part of a long file: its slots are windows on these, from point
    // partStart + 1 on, and the whole file's read makes its sets whole.
    SharedSlots* shared = nullptr;
    int partStart = 0;
};

// Reads lines from where the file stands into `sets` (pointCount counts
// on from 0; setCount is the greatest count of values on a line), as
// readDataText does.  `x`: the reader of the x column and the labels, or
// null when the file has none.  The file's first bytes are taken for a byte
// order mark when `atFileStart`.
ReadFailure readDataLines(TextFile& file, DataSets& sets, const ReadStopRequest& stop,
                          const std::vector<int>& columns, ReadHints* hints, XColumnReader* x,
                          const XColumnOptions& xOptions, const LinesTarget& target, bool atFileStart);
