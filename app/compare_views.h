// The disk views of a comparison with an earlier scan (--compare OLD): the
// change by extension and by directory, a key, the change by year, and the
// folders by the change of their whole size, all from the two trees in
// memory.
#pragma once

#include <cstdint>
#include <string>

struct RunState;

// Reads OLD into run.earlier before the scan of now is made, with the
// notes on what it holds; a file that cannot be read or is refused ends the
// run with one note.
void loadEarlierScan(RunState& run);

// The change in the run's compared folder (the root at first) worked out
// into run.disk.changes.
void compareFolder(RunState& run);

// Draws the first view of the change (by extension and by directory, the
// ten largest changes of each as bars), waits for a key (Ctrl+Y keeps it),
// then draws the change by year as bars.  False when no key will come at
// the wait.
bool showChangeViewThenYears(RunState& run);

// The folder keys and Y, as disk_views.h has them, for a comparison.
void showChangeFolderView(RunState& run);
void openChangedFolderOfRow(RunState& run, int row);
void showChangedParentFolder(RunState& run);
void flipChangeYearOrder(RunState& run);

// The time of a scan as the title says it, in local time: "2026-12-30 14:05".
std::string sinceText(std::int64_t timestamp);
