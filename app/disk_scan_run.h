// The disk usage analysis as the user sees it: the wait message, the walk,
// the first view (pies by extension and by directory), a key, then the year
// view, which the key loop takes over.
#pragma once

#include <string>

#include "diskscan/directory_walk.h"
#include "diskscan/usage_tables.h"

struct RunState;

// Runs the whole analysis of the tree below the run's scan root into its
// usage tables, up to the year view, which the key loop takes over; when no
// key will come at the first view's wait (offscreen, the --keys keys used
// up), it returns with the first view shown.  Ends the program itself when
// no file was found or memory runs out.  A scan that lost directories for
// want of descriptors sets the run's exit code to 1 when it writes a
// picture or a report.
void runDiskScan(RunState& run);

// The notes on standard error after a walk: an unreadable root alone gives
// its reason; otherwise how many directories could not be read and the
// first of them; then, when some were lost for want of descriptors, that
// the scan is partial, how many and the first.
void noteUnreadableDirectories(const UnreadableDirectories& unreadable);
// The notes on the directories the walk left out that are no error: those
// that changed while it ran, mount points of the same file system, loops.
void noteSkippedDirectories(const WalkResult& walked);
