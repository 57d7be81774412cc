// The usage tables the directory walk fills: bytes by extension, by
// directory and by year, worked out from the tree of the scan's directories
// (directory_tree.h) for the whole tree or for any folder in it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "diskscan/directory_tree.h"

inline constexpr int YearCount = 81;
inline constexpr int FirstYear = 1970;  // entry i holds FirstYear - 1 + i

struct ExtensionEntry {
    std::string name;      // at most 12 characters
    std::int64_t bytes = 0;
};

struct YearEntry {
    int year = 0;
    std::int64_t bytes = 0;
};

struct UsageTables {
    std::vector<ExtensionEntry> extensions;  // entries 1..extCount at index 0..extCount-1
    // The directory table: the numbers in the tree of the directories with
    // counted entries (the sort exchanges these only); each one's path and
    // total are the tree's.
    std::vector<std::uint32_t> directories;
    // Look-up index beside the extension table, valid while addExtension
    // adds to it (a sort afterwards leaves it behind; nothing adds after it).
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> extensionIndex;  // name -> entry number
    YearEntry years[YearCount + 1];  // entries 1..81
    DirectoryTree tree;              // every directory of the scan
    std::uint32_t folder = 0;        // the tables are those of this directory's subtree
    bool scanAborted = false;        // the last walk was stopped before its end
};

// Empties the tables and the tree for a new walk; the year table keeps its
// buckets and totals.
void clearWalkTables(UsageTables& tables);
// The 81 year buckets with totals 0 (start-up does this once).
void fillYearTable(UsageTables& tables);
int extCount(const UsageTables& tables);
int dirCount(const UsageTables& tables);
// Entry i (1-based) of each table.
ExtensionEntry& extensionEntry(UsageTables& tables, int i);
YearEntry& yearEntry(UsageTables& tables, int i);
const ExtensionEntry& extensionEntry(const UsageTables& tables, int i);
const YearEntry& yearEntry(const UsageTables& tables, int i);
// Directory entry i: its number in the tree, its total, its path (made
// when asked for).
std::uint32_t directoryNumber(const UsageTables& tables, int i);
std::int64_t directoryBytes(const UsageTables& tables, int i);
std::string directoryPath(const UsageTables& tables, int i);

// Adds one file's size to the extension table.  The extension is cut to 12
// characters before it is looked up, so long extensions share one entry.  A
// table that cannot grow throws std::bad_alloc, which ends the run.
void addExtension(UsageTables& tables, std::string_view extension, std::int64_t size);

// Fills the three tables, unsorted, with the totals of the directory's
// subtree in the tree, as a walk of that directory alone would have met
// them: the extensions and the directories with counted entries in the
// order the walk meets them, the years in calendar order.
void fillFolderTables(UsageTables& tables, std::uint32_t folder);
