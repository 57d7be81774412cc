// What one directory adds to the usage tables, worked out from its listing
// by whichever thread read it, so that feeding it into the tables (which
// happens in the order of the walk, on one thread) is a handful of look-ups
// instead of one for every file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diskscan/scan_exclusions.h"
#include "platform/dir_search.h"

// The bytes of one extension in the directory.  The name (cut to 12
// characters) lies in the summary's extensionNames, or is the three blanks
// of a name without extension.
struct ExtensionShare {
    std::uint32_t nameOffset;
    std::uint16_t nameLength;
    bool blanks;  // the name is "   "
    std::int64_t bytes;
};

struct YearShare {
    int entry;  // 1..YearCount
    std::int64_t bytes;
};

// A regular file with several links: whether its bytes count is decided when
// the directory is fed, since only the first link the walk meets counts.
struct SharedFile {
    std::uint32_t extension;  // index into DirectorySummary::extensions
    int year;                 // index into DirectorySummary::years, or -1
    std::int64_t size;
    std::uint64_t device;
    std::uint64_t inode;
};

// One of the largest files of a directory, for the report's list of the
// largest files: its name lies in the summary's largestNames.
struct LargeFileCandidate {
    std::int64_t size;
    std::uint32_t nameOffset;
    std::uint16_t nameLength;
    std::int32_t shared;  // its place in sharedFiles (it counts only if its link does), or -1
};

struct DirectorySummary {
    // Every extension of the entries counted, in the order the entries come
    // (byte order of their names), so that extensions new to the table are
    // added in the order the one-file-at-a-time walk would add them.  The
    // extensions, their names and the years lie in one block of memory of
    // the summary's own (one allocation a directory, made by the thread that
    // read it and freed by the one that feeds it).
    std::span<ExtensionShare> extensions;
    std::string_view extensionNames;  // the names of the shares, one after the other
    std::span<YearShare> years;
    std::unique_ptr<std::byte[]> block;
    std::vector<SharedFile> sharedFiles;  // in the order of their names
    std::int64_t bytes = 0;               // of the counted entries, shared files left out
    std::int64_t countedEntries = 0;      // every entry but the plain directories
    std::int64_t files = 0;               // the counted entries that are no directory
    std::int64_t excluded = 0;            // entries an exclusion pattern left out
    std::vector<std::uint32_t> subdirectories;  // the entries walked next, in order
    // For a saved scan: the entries the walk does not enter, as the export
    // writes them (walk_export.h).
    std::string exportText;
    // When asked for: the directory's largest files of more than 0 bytes,
    // largest first (the earlier name first among equal sizes).
    std::vector<LargeFileCandidate> largest;
    std::string largestNames;
};

// What a summary leaves out and what it keeps beside its totals.
struct SummaryOptions {
    // One flag an entry (1: left out by an exclusion pattern); may be null.
    const std::vector<std::uint8_t>* excluded = nullptr;
    std::size_t largestFiles = 0;  // how many of the largest files to keep
    // When given, the entries walked next go here (a buffer the caller keeps
    // from one directory to the next) instead of into the summary.
    std::vector<std::uint32_t>* subdirectories = nullptr;
};

// Which entries of a listing an exclusion pattern leaves out: for the
// patterns and the path of the listed directory as the walk forms it, one
// flag an entry (1: left out).  Empty when no pattern is given.
void findExcluded(const DirectorySnapshot& snapshot, const ExclusionPatterns& patterns, std::string_view path,
                  std::vector<std::uint8_t>& excluded);

// The summary of a complete listing.  Entries with the plain directory
// attribute (16) are not counted; every other entry is, a read-only or
// foreign directory as 0 bytes.  Plain and read-only directories are walked.
// An entry flagged as excluded is neither counted nor walked, only numbered
// among summary.excluded.
void summariseDirectory(const DirectorySnapshot& snapshot, DirectorySummary& summary,
                        const SummaryOptions& options = {});

// Lets go of the calling thread's buffers for summaries.
void endSummaries();

// The extension a file of this name is counted under: the text after its
// last ".", "" for a name ending in ".", and three blanks for a name without
// "." or whose only "." is its first character.
std::string_view extensionOf(std::string_view name);

// The extension share's name.
std::string_view shareName(const DirectorySummary& summary, const ExtensionShare& share);
