// The disk views of the usage tables as they are now, for the scanned root
// or a folder opened below it: the first view (pies by extension and by
// directory), a key, the year view; and the folder view (the folder's
// subfolders by their whole size), from which a folder is opened.
#pragma once

#include <cstdint>

#include "data/data_sets.h"
#include "diskscan/usage_tables.h"

struct RunState;

// Set 1 the extension totals, set 2 the directory totals, both ascending
// (the tables are sorted for it).
void fillFirstViewSets(UsageTables& tables, DataSets& sets);
// Set 1 the 81 year totals in ascending order of bytes (the year table is
// sorted for it); set 2 keeps what it held but is no longer shown.
void fillYearViewSet(UsageTables& tables, DataSets& sets);
// Set 1 the year totals in calendar order instead, from the first year
// holding bytes to the last (all 81 when none holds any), each point
// labelled with its year; the year of point 1.  The year table stays as it
// is.
int fillCalendarYearSet(const UsageTables& tables, DataSets& sets);
// Labels the sets' points with years in calendar order, point 1 with
// firstYear ("1998"), for the x axis and the readout.
void labelYearPoints(DataSets& sets, int firstYear);

// The key wait after a first view: Ctrl+Y, or an extended key of its code,
// keeps it; any other key goes on (true).  False when no key will come
// (offscreen with the --keys keys used up): the first view is then what the
// run ends on.
bool waitPastFirstView(RunState& run);

// Draws the first view of the run's tables, waits for a key (Ctrl+Y, or an
// extended key of its code, keeps the first view; any other goes on), then
// draws the year view.  False when no key will come at the wait (offscreen
// with the --keys keys used up): the first view is then what the run ends on.
bool showFirstViewThenYears(RunState& run);

// The keys of the disk views in the key loop (app/key_tables.h): the folder
// view of the folder shown now; the folder of the folder view's legend row
// (1 for the top row, 10 for the tenth), whose first view and year view
// follow; the parent of the folder shown, in its folder view.  Each does
// nothing where it does not apply.
void showFolderView(RunState& run);
void openFolderOfRow(RunState& run, int row);
void showParentFolder(RunState& run);
// In the year view: the years in calendar order, or back in order by size,
// drawn with the chart kind shown.
void flipYearOrder(RunState& run);
