// Sorting the usage tables by their byte totals, ascending.
#pragma once

#include "diskscan/usage_tables.h"

// Each sorts one usage table in place, ascending by bytes, with the same gap
// sort: entries with equal totals end in the order its exchanges leave them.
void sortExtensions(UsageTables& tables);   // entries 1..extCount, whole records
void sortDirectories(UsageTables& tables);  // entries 1..dirCount, the directories' numbers only
void sortYears(UsageTables& tables);        // all 81 entries, each year keeping its total
