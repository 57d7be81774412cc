// What the disk views keep beside the usage tables: how the scan was made
// and what the views show of it now.
#pragma once

#include <cstdint>
#include <vector>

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
};
