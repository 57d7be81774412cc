// The change between two scans of a tree (an earlier one saved, and one of
// now): by extension, by directory and by year, for the whole tree or any
// folder in it.  Directories are matched by their path below the scanned
// root, so the two scans may have been made from different roots; what
// appears or vanishes counts from or to zero.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diskscan/directory_tree.h"
#include "diskscan/usage_tables.h"

struct Change {
    std::string name;        // the extension, the path below the folder compared ("" for the folder), the year
    std::int64_t before = 0;
    std::int64_t after = 0;
    std::int64_t delta() const { return after - before; }
};

struct ChangeTables {
    // Every extension and every directory with counted entries in either
    // scan, those of now in the order a walk meets them, then those only
    // the earlier scan holds, in its order.
    std::vector<Change> extensions;
    std::vector<Change> directories;
    Change years[YearCount + 1];  // entries 1..81, in calendar order, named by their year
    std::int64_t beforeBytes = 0;
    std::int64_t afterBytes = 0;
};

// A folder compared: its directory in each scan (NoDirectory where that
// scan has none), its path below the root.
struct ComparedFolder {
    std::uint32_t before = 0;
    std::uint32_t after = 0;
    std::string below;  // "" for the root
};

// The change in a folder's subtree from the earlier tree to the later one.
ChangeTables changeTables(const DirectoryTree& earlier, const DirectoryTree& later, const ComparedFolder& folder);

// Largest change first (by its size, growth or shrinking alike); equal
// changes keep their order.  Unchanged entries are dropped.
void sortChanges(std::vector<Change>& changes);
std::vector<Change> sortedYearChanges(const ChangeTables& tables);

// A folder's subfolders in either scan, matched by name, each with the
// change of its whole subtree, and the folder's own files as one more
// (named ""), in walk order (those of now first).
struct FolderChange {
    ComparedFolder folder;  // the subfolder (the files: the folder itself)
    std::string name;
    bool files = false;     // the files directly in the folder
    std::int64_t before = 0;
    std::int64_t after = 0;
    std::int64_t delta() const { return after - before; }
};
std::vector<FolderChange> folderChanges(const DirectoryTree& earlier, const DirectoryTree& later,
                                        const ComparedFolder& folder);

// The folder of the root of both scans, and a subfolder of a compared
// folder by its name.
ComparedFolder comparedRoot(const DirectoryTree& earlier, const DirectoryTree& later);

// The directory at this path below the root ("" the root; names joined by
// "/"), or NoDirectory.
std::uint32_t directoryAt(const DirectoryTree& tree, std::string_view below);
