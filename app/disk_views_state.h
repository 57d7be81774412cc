// What the disk views keep beside the usage tables: how the scan was made
// and what the views show of it now.
#pragma once

#include <cstdint>

struct DiskViewsState {
    // The scan came from a saved file whose entries hold no date: the year
    // view says so instead of showing an empty pie.
    bool datesUnknown = false;
};
