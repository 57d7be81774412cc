// Directory search: first and next match over a snapshot of a directory.
//
// A first-match search reads the whole directory at once (names and lstat),
// closes it, and next-match steps through that snapshot, so a deep tree never
// runs out of file descriptors.  "." and ".." are never reported.
//
// A pattern ending in "*.*" lists the directory in front of it; any other
// pattern names one entry, which is looked up itself (following a symbolic
// link for that entry only).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Attribute bits as the walk reads them.
inline constexpr std::uint8_t AttributeReadOnly = 1;
inline constexpr std::uint8_t AttributeSystem = 4;
inline constexpr std::uint8_t AttributeDirectory = 16;
inline constexpr std::uint8_t AttributeMaskAll = 63;

struct FoundEntry {
    std::string name;            // full name, no length limit
    std::uint8_t attribute = 0;  // see the rules in dir_search.cpp
    std::int64_t size = 0;       // bytes; 0 for directories and other kinds
    int year = 0;                // modification year, local time
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t linkCount = 0;
    bool regularFile = false;
};

struct SearchRecord {
    FoundEntry found;            // the entry of the last successful step
    // The search's private continuation data.
    std::shared_ptr<const std::vector<FoundEntry>> snapshot;
    std::size_t nextIndex = 0;
    std::uint8_t attributeMask = 0;
};

inline constexpr int SearchOk = 0;
inline constexpr int SearchNoMoreEntries = 18;

// The device of the scan root: a directory on any other device gets the
// system bit, so it is counted but never walked.
void setScanRootDevice(const std::string& root);

int findFirst(const std::string& pattern, std::uint8_t attributeMask, SearchRecord& record);
int findNext(SearchRecord& record);
