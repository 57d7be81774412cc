// Sorting the usage tables by their byte totals, ascending.
#pragma once

#include <cstdint>
#include <vector>

#include "diskscan/usage_tables.h"

// Each sorts one usage table in place, ascending by bytes, with the same gap
// sort: entries with equal totals end in the order its exchanges leave them.
void sortExtensions(UsageTables& tables);   // entries 1..extCount, whole records
void sortDirectories(UsageTables& tables);  // entries 1..dirCount, the directories' numbers only
void sortYears(UsageTables& tables);        // all 81 entries, each year keeping its total

// A folder's share of the folder view: a subdirectory with the bytes of its
// whole subtree, or (directory NoDirectory) the files directly in the folder.
struct FolderTotal {
    std::uint32_t directory = 0;
    std::int64_t bytes = 0;
};
// The folder's subdirectories by their whole-subtree totals and its own
// files as one more, ascending by bytes with the same gap sort, so the
// largest stand last; the subdirectories come in the order they were
// walked before the sort, the files last.
std::vector<FolderTotal> folderTotals(const DirectoryTree& tree, std::uint32_t folder);
