// What both data file readers share when a read is made in parts: the lines
// of a file, then the lines appended to it later (a followed file), each
// part read on into the same sets by the reader that began the read.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "data/data_sets.h"
#include "data/read_failure.h"
#include "platform/text_file.h"

// Which lines of a file become points.
struct LinesKept {
    // The first lines that hold anything (a preamble, header lines) are
    // read past: no points, no names, but counted in the lines a failure
    // names.
    int skipFirst = 0;
    // 0: at most the read's maxPoints points, a line more is TooManyPoints.  Else only
    // the last keepLast points are kept: the oldest are dropped as more
    // come, and sets.firstPointNumber tells the number of the first kept.
    int keepLast = 0;
};

// The most points a read's slots hold: maxPoints, a point more is
// TooManyPoints; while only the last points are kept, as many again as are
// kept, so the oldest are dropped once in so many lines and not at every
// line.
inline int slotRoomLimit(const LinesKept& kept, int maxPoints) {
    return kept.keepLast == 0 ? maxPoints : 2 * kept.keepLast;
}
// The room the slots start with: they grow by doubling, up to the limit,
// so a read of a few lines takes little however many it may take.
inline int firstSlotRoom(int roomLimit) { return std::min(roomLimit, MaxPoints); }

// Room for point sets.pointCount + 1: the slots grow (their room is
// `capacity` points) up to roomLimit; full, the oldest points are dropped
// when only the last are kept, so that keepLast - 1 remain.  False when the
// file has too many points.
inline bool roomForAPoint(DataSets& sets, int& capacity, int roomLimit, const LinesKept& kept) {
    if (roomForNextPoint(sets, capacity, roomLimit)) {
        return true;
    }
    if (kept.keepLast == 0) {
        return false;
    }
    dropOldestPoints(sets, sets.pointCount - (kept.keepLast - 1));
    return true;
}

// What a read keeps beside its reader's own state.
struct LineKeeping {
    LinesKept kept;
    // Set once the first part is read: a bad number, a line of too many
    // sets or (CSV) too long a line no longer ends the read, the line is
    // skipped (no point) and its failure kept in `skipped`.
    bool skipBadLines = false;
    std::vector<ReadFailure> skipped;
};

// A read made in parts.  readLines reads the lines of a file from where it
// stands to its end into the sets and returns kind None, or the failure
// that ended it (the sets then hold what was read up to it, as after a
// whole read); a later call reads on from the next line.  finish, after
// any part, settles setCount as a whole read does, gives each set up to
// setCount its storage, drops the points beyond the last ones kept, and
// returns the failure of the part it is handed, or NoPoints for a part
// that failed in nothing while the read has no point yet; it fills the
// hints when given.  A failed allocation is the failure OutOfMemory.
struct LineReader {
    std::function<ReadFailure(TextFile& file, const ReadStopRequest& stop)> readLines;
    std::function<ReadFailure(const ReadFailure& part, ReadHints* hints)> finish;
};

// The LineReader of a reader's state, made once and kept by the reader's
// two functions: its own readLines and finish, a failed allocation in
// either the failure OutOfMemory.
template <typename Reading>
LineReader lineReaderOver(std::shared_ptr<Reading> reading,
                          ReadFailure (*readLines)(Reading&, TextFile&, const ReadStopRequest&),
                          ReadFailure (*finish)(Reading&, ReadFailure, ReadHints*)) {
    const auto outOfMemory = [] {
        ReadFailure failure;
        failure.kind = ReadFailureKind::OutOfMemory;
        return failure;
    };
    LineReader reader;
    reader.readLines = [reading, readLines, outOfMemory](TextFile& file, const ReadStopRequest& stop) {
        try {
            return readLines(*reading, file, stop);
        } catch (const std::bad_alloc&) {
            return outOfMemory();
        }
    };
    reader.finish = [reading, finish, outOfMemory](const ReadFailure& failure, ReadHints* hints) {
        try {
            return finish(*reading, failure, hints);
        } catch (const std::bad_alloc&) {
            return outOfMemory();
        }
    };
    return reader;
}
