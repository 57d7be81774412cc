// Where the disk views' tables come from: the walk of the scan root, which
// with --export also writes the saved scan as it goes.
#pragma once

#include "diskscan/directory_walk.h"

struct RunState;

// Fills the run's usage tables from the walk of its scan root, drawing the
// walk's progress on the wait screen; Esc, a closed window or a signal
// stops it.  With --export the saved scan is written as the walk feeds the
// tables (a file that cannot be written is a note, and the run then ends
// with 1 after its views).  Throws what the walk throws (no memory).
WalkResult fillScanTables(RunState& run);

// Fills the run's usage tables from the saved scan of --load ("-": standard
// input) and takes its root as the scan root; the notes after it say what
// the file holds beside the totals (directories that could not be read
// when it was made, entries excluded, entries without a date).  A file
// that cannot be read or is refused ends the run with one note saying
// where and why.
WalkResult loadScanTables(RunState& run);

// The root's full path as a saved scan names it: the root itself when it
// is absolute, else below the current directory.
std::string absoluteRoot(const std::string& root, const std::string& currentDir);
