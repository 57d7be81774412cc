// What the disk views keep beside the usage tables: how the scan was made
// and what the views show of it now.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diskscan/scan_compare.h"
#include "diskscan/usage_sort.h"

// The view of the disk scan on the screen (or, after a chart key, the data
// it charts).
enum class DiskView : std::uint8_t {
    First,    // the pies by extension and by directory
    Years,    // the year totals
    Folders,  // the folder's subfolders by their whole size
};

struct DiskViewsState {
    // The scan came from a saved file whose entries hold no date: the year
    // view says so instead of showing an empty pie.
    bool datesUnknown = false;
    DiskView shown = DiskView::First;
    // The folder view's totals, ascending as its pie shows them: the
    // subfolders by their whole size and the files directly in the folder.
    std::vector<FolderTotal> folderTotals;
    // The year view's points in calendar order, oldest first (from the
    // first year holding bytes to the last), instead of by size; the year
    // of point 1.
    bool calendarYears = false;
    int firstCalendarYear = 0;

    // A comparison with an earlier scan (--compare): the views show the
    // change since it was made.
    bool comparing = false;
    std::string since;          // when it was made, "2026-12-30 14:05" ("" when the file does not say)
    ComparedFolder compared;    // the folder the changes are of
    ChangeTables changes;       // of that folder
    // The folder view's changes, ascending as the sets hold them, and the
    // one each legend row opens (its place there; -1 for the files row).
    std::vector<FolderChange> folderChanges;
    std::vector<int> folderRowsCompared;
};
