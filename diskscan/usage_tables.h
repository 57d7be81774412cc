// The usage tables the directory walk fills: bytes by extension, by
// directory and by year.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

inline constexpr int YearCount = 81;
inline constexpr int FirstYear = 1970;  // entry i holds FirstYear - 1 + i

struct ExtensionEntry {
    std::string name;      // at most 12 characters
    std::int64_t bytes = 0;
};

struct DirectoryEntry {
    std::string path;
    std::int64_t bytes = 0;
};

struct YearEntry {
    int year = 0;
    std::int64_t bytes = 0;
};

// Lets the extension index be searched with a string_view, so a look-up
// makes no string of its own.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct UsageTables {
    std::vector<ExtensionEntry> extensions;  // entries 1..extCount at index 0..extCount-1
    // References to the heap records; the sort exchanges references only.
    std::vector<DirectoryEntry*> directories;
    std::vector<std::unique_ptr<DirectoryEntry>> directoryRecords;
    // Look-up indexes beside the tables, valid while the walk adds to them
    // (a sort afterwards leaves them behind; nothing adds after it).
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> extensionIndex;  // name -> entry number
    std::unordered_multimap<std::size_t, int> directoryIndex;  // hash of the path -> entry number
    int directoriesIndexed = 0;  // entries 1..this are in directoryIndex; the rest join at the next look-up
    YearEntry years[YearCount + 1];                      // entries 1..81
    int lastDirIndex = 0;
    bool scanAborted = false;  // the last walk was stopped before its end
};

// Empties the extension and directory tables and their indexes for a new
// walk; the year table keeps its buckets and totals.
void clearWalkTables(UsageTables& tables);
// The 81 year buckets with totals 0 (start-up does this once).
void fillYearTable(UsageTables& tables);
int extCount(const UsageTables& tables);
int dirCount(const UsageTables& tables);
// Entry i (1-based) of each table.
ExtensionEntry& extensionEntry(UsageTables& tables, int i);
DirectoryEntry& directoryEntry(UsageTables& tables, int i);
YearEntry& yearEntry(UsageTables& tables, int i);
const ExtensionEntry& extensionEntry(const UsageTables& tables, int i);
const DirectoryEntry& directoryEntry(const UsageTables& tables, int i);
const YearEntry& yearEntry(const UsageTables& tables, int i);

// Builds both look-up indexes again from the tables as they are now.
void rebuildUsageIndexes(UsageTables& tables);

// Add one file's size to a table.  The extension is cut to 12 characters
// before it is looked up, so long extensions share one entry.  A table that
// cannot grow throws std::bad_alloc, which ends the run.
void addExtension(UsageTables& tables, std::string_view extension, std::int64_t size);
void addDirectory(UsageTables& tables, const std::string& path, std::int64_t size);
// Adds a directory that has no entry yet (a walk meets each path once) as
// addDirectory would, without looking for it.
void addNewDirectory(UsageTables& tables, const std::string& path, std::int64_t size);
