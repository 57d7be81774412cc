// The default format's lines read into the sets: the one loop that both the
// reader of a whole file (data/data_file_reader.cpp) and the reader of a
// long file's parts (data/data_file_parts.cpp) run, so that a part's lines
// are read exactly as the same lines of the whole file.  Inside data/ only.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "data/line_reading.h"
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

// What a read of lines carries from one call to the next: a file that
// grows is read on from its next line as if all its lines had been there.
struct LinesReading {
    LinesReading(const LinesTarget& where, const LinesKept& which) : target(where), kept(which) {}

    // The room the slots have now, grown as the points come.
    LinesTarget target;
    LinesKept kept;
    // The bad lines skipped once the first part is read; null: none is.
    LineKeeping* keeping = nullptr;
    int greatestCount = 0;
    bool commasOnEveryLine = true;  // false when no hints are wanted
    ReadHints seen;
    bool atFileStart = true;   // the file's first bytes, where a byte order mark may stand
    int linesSkipped = 0;      // of the first lines read past (LinesKept::skipFirst)
    int badLinesSkipped = 0;   // lines that are no points: a failure's line counts them
    std::string line;
    std::string scratch;
};

// Reads lines from where the file stands into `sets` (pointCount counts
// on; setCount is settled by finishDataLines), as readDataText does, and
// returns None at the file's end or the failure that ended the lines.  `x`:
// the reader of the x column and the labels, or null when the file has
// none.
ReadFailure readMoreDataLines(TextFile& file, DataSets& sets, const ReadStopRequest& stop,
                              const std::vector<int>& columns, XColumnReader* x, const XColumnOptions& xOptions,
                              LinesReading& reading);
// After any call of readMoreDataLines: setCount as the lines so far give
// it, NoPoints for a read that failed in nothing yet has no point, each set
// its storage, the points beyond the last ones kept dropped, and the hints.
ReadFailure finishDataLines(DataSets& sets, ReadFailure failure, LinesReading& reading, ReadHints* hints);

// Both at once: a whole read of lines from where the file stands, pointCount
// counting on from 0.  The file's first bytes are taken for a byte order
// mark when `atFileStart`.
ReadFailure readDataLines(TextFile& file, DataSets& sets, const ReadStopRequest& stop,
                          const std::vector<int>& columns, ReadHints* hints, XColumnReader* x,
                          const XColumnOptions& xOptions, const LinesTarget& target, bool atFileStart,
                          const LinesKept& kept = {});
