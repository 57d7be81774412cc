// The usage tables from a saved scan (scan_export_reader.h) instead of a
// walk: the same tree of directories and the same tables as a walk of the
// scanned root, counted as the walk counts.  Streamed: memory is the tree,
// one block of the file and, for the directories open, their totals so far.
//
// How the file's entries count: a file, a link or another entry counts its
// size (its "asize", or its "dsize" for the blocks it takes), a file of
// several links once (scan_export_links.h); a directory whose mode has no
// write bit counts as an entry of 0 bytes in its parent besides being
// entered, and so does a directory not entered because it lay on another
// file system ("otherfs", "kernfs", "frmlnk"), as the walk counts both.
// An entry excluded by a pattern is not counted; a directory marked
// read_error counts as one the walk could not read.  An entry without a
// date counts in no year.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "diskscan/directory_walk.h"
#include "diskscan/scan_export_reader.h"
#include "diskscan/usage_tables.h"
#include "platform/text_file.h"

struct LoadControl {
    // Asked every few thousand entries; true stops the load (what was read
    // so far stays, whole directories or not).  Empty: the load runs to its
    // end.
    std::function<bool()> stopRequested;
    std::function<void(const WalkProgress&)> progress;  // as often; may be empty
    SizeKind sizeKind = SizeKind::Apparent;
    std::size_t largestFiles = 0;  // how many of the largest files the result lists
};

struct LoadResult {
    bool failed = false;        // the file was refused: failure says where and why
    ScanExportFailure failure;
    ScanExportInfo info;        // the file's header
    std::string root;           // the scanned root, as the file names it
    // What the walk would have said: the counts, the unreadable directories
    // (their errno 0), the entries excluded by a pattern, stopped.
    WalkResult walked;
    std::int64_t undated = 0;         // counted entries without a date
    std::int64_t dated = 0;           // counted entries with one
};

// Reads the file into the tables (emptied first, the year table included)
// and their tree, then fills them for the root, unsorted, as a walk does.
// A file that is refused leaves the tables empty.  Throws std::bad_alloc
// when memory runs out.
LoadResult loadScan(TextFile& file, UsageTables& tables, const LoadControl& control = {});
