// Files of several hard links in a loaded export, counted once: at the
// first of their links met, later links counting 0 bytes, as the walk
// counts them.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "diskscan/scan_export.h"

struct ExportLinkKey {
    std::uint64_t device;
    std::uint64_t inode;
    bool operator==(const ExportLinkKey&) const = default;
};

struct ExportLinkKeyHash {
    std::size_t operator()(const ExportLinkKey& key) const {
        return std::hash<std::uint64_t>{}(key.inode * 0x9E3779B97F4A7C15ULL ^ key.device);
    }
};

struct CountedLinks {
    std::unordered_set<ExportLinkKey, ExportLinkKeyHash> counted;  // the files met so far
};

// Whether an Entry's bytes count.  A regular file marked as one of several
// links (hlnkc, or nlink above 1) counts at the first link met with its
// (dev, ino) and not at the later ones; every other entry counts, a linked
// one without an inode number too (nothing says which file it is).  gdu
// marks only the links after the first that it met, and leaves the
// inode number out of that first one: its export of a file of k links
// counts the file twice here (once unmarked, once for the marked links),
// which is what gdu itself counts when it reads that export back.
bool countsLink(CountedLinks& links, const ScanEntry& entry);
