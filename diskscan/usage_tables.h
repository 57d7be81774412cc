// The usage tables the directory walk fills: bytes by extension, by
// directory and by year.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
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

// The directories a walk could not read, for the notes after the scan (and
// for anything else that tells the user how complete the totals are).
struct UnreadableDirectories {
    int count = 0;               // the root included
    std::string firstPath;       // the first met, as the walk formed its path
    int firstError = 0;          // its errno
    bool rootUnreadable = false; // the first is the root itself (unread, or read in part)
    // The first directory that failed for want of descriptors or memory
    // (EMFILE, ENFILE, ENOMEM): the walk then missed what it could have read.
    std::string resourcePath;
    int resourceError = 0;
};

struct UsageTables {
    std::vector<ExtensionEntry> extensions;  // entries 1..extCount at index 0..extCount-1
    // References to the heap records; the sort exchanges references only.
    std::vector<DirectoryEntry*> directories;
    std::vector<std::unique_ptr<DirectoryEntry>> directoryRecords;
    // Look-up indexes beside the tables, valid while the walk adds to them
    // (a sort afterwards leaves them behind; nothing adds after it).
    std::unordered_map<std::string, int> extensionIndex;       // name -> entry number
    std::unordered_multimap<std::size_t, int> directoryIndex;  // hash of the path -> entry number
    YearEntry years[YearCount + 1];                      // entries 1..81
    int lastDirIndex = 0;
    bool scanAborted = false;
    UnreadableDirectories unreadable;
};

extern UsageTables usage;

void resetUsageTables();
// Empties the extension and directory tables, their indexes and the record
// of unreadable directories for a new walk; the year table keeps its
// buckets and totals.
void clearWalkTables();
// The 81 year buckets with totals 0 (start-up does this once).
void fillYearTable();
int extCount();
int dirCount();
// Entry i (1-based) of each table.
ExtensionEntry& extensionEntry(int i);
DirectoryEntry& directoryEntry(int i);
YearEntry& yearEntry(int i);

// Builds both look-up indexes again from the tables as they are now.
void rebuildUsageIndexes();

// Add one file's size to a table.  The extension is cut to 12 characters
// before it is looked up, so long extensions share one entry.
void addExtension(const std::string& extension, std::int64_t size);
void addDirectory(const std::string& path, std::int64_t size);
