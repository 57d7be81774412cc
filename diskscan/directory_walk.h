// The directory walk that fills the usage tables.
//
// Depth first: in each directory all its entries are counted first (the
// file pass), then its subdirectories are walked one after the other (the
// directory pass).  The caller's stop request ends it early; what was
// counted so far stays in the tables, always whole directories.  The walk
// draws nothing and reads no keys: whoever runs it decides what stops it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "diskscan/scan_exclusions.h"
#include "diskscan/scan_export_writer.h"
#include "diskscan/usage_tables.h"
#include "platform/dir_search.h"

// The directories a walk could not read, for the notes after the scan (and
// for anything else that tells the user how complete the totals are).
struct UnreadableDirectories {
    int count = 0;               // the root included
    std::string firstPath;       // the first met, as the walk formed its path
    int firstError = 0;          // its errno
    bool rootUnreadable = false; // the first is the root itself (unread, or read in part)
    // The directories that could not be read for want of descriptors even
    // when one thread alone read them (EMFILE, ENFILE): the walk then missed
    // what it could have read, and its totals are partial.  The first of
    // them, and why.
    int resourceCount = 0;
    std::string resourcePath;
    int resourceError = 0;
};

// How far a walk has come: what it has fed into the tables so far.
struct WalkProgress {
    std::int64_t files = 0;        // counted entries that are no directory
    std::int64_t directories = 0;  // directories fed (read or not)
    std::int64_t bytes = 0;        // bytes counted
    std::string_view currentPath;  // the directory the walk is at
};

struct WalkControl {
    // Asked after every directory fed into the tables, every few
    // milliseconds while the walk waits for a directory to be read, and now
    // and then while it reads a large one itself; true stops the walk.
    // Always asked on the calling thread.  Empty: the walk runs to its end.
    std::function<bool()> stopRequested;
    // Told how far the walk has come, as often as the stop request is asked
    // (the caller decides how often to show it).  May be empty.
    std::function<void(const WalkProgress&)> progress;
    // Threads reading directories: 1 reads them one after the other on the
    // calling thread; more start that many threads that read ahead of the
    // walk.  Whatever the count, the tables are fed in the same order.
    int threads = 1;
    SizeKind sizeKind = SizeKind::Apparent;
    // A saved scan the walk writes as it feeds the tables, in the same
    // order (its header already started; the caller finishes it): the root,
    // then in each directory its entries that are not entered, and each
    // subdirectory entered.  May be null.
    ScanExportWriter* exportTo = nullptr;
    // The root's name in the saved scan (its full path); empty: the root as
    // the walk was given it.
    std::string exportRootName;
    // A file the walk does not count (the saved scan itself, when it is
    // written inside the tree); an inode of 0 leaves nothing out.
    FileIdentity leftOut;
    // Entries whose path matches one of these are neither counted nor
    // entered (scan_exclusions.h); may be null.
    const ExclusionPatterns* exclusions = nullptr;
    // How many of the largest files (of more than 0 bytes) the result lists.
    std::size_t largestFiles = 0;
};

// One of the largest files of a scan.
struct LargeFile {
    std::string path;  // as the walk forms it
    std::int64_t bytes = 0;
    bool operator==(const LargeFile&) const = default;
};

// Keeps the largest files met, largest first, the first met first among
// equal sizes.
void addLargeFile(std::vector<LargeFile>& largest, std::size_t keep, std::int64_t bytes, std::string_view directory,
                  std::string_view name);

struct WalkResult {
    bool stopped = false;  // the stop request ended the walk early
    UnreadableDirectories unreadable;
    // Directories left out that are no error: one that was no longer the
    // directory its parent listed when the walk came to open it (removed,
    // or replaced by a link, a file or another directory); the root of
    // another mount of the root's file system (a bind mount); a directory
    // met again on its own path (a file system loop).
    std::int64_t changed = 0;
    std::int64_t otherMounts = 0;
    std::int64_t loops = 0;
    int threadsShed = 0;  // reading threads that ended for want of descriptors
    std::int64_t files = 0;
    std::int64_t directories = 0;
    std::int64_t bytes = 0;
    std::int64_t excluded = 0;  // entries an exclusion pattern left out
    std::vector<LargeFile> largestFiles;  // as many as WalkControl::largestFiles asks for
};

// Walks the tree below root and adds every file met to the tables.  The
// caller empties the extension and directory tables first (the year table
// keeps adding up).  The depth is carried on the heap, so any depth the file
// system allows is walked, in memory that grows with the depth.  No thread
// holds more than two directories open, beside the root, which stays open.
// A thread that finds no descriptor ends and leaves its directories to the
// others, down to the walking thread alone.  Sets tables.scanAborted when
// the walk was stopped.  Throws std::bad_alloc when memory runs out, in any
// thread: the tables are then not those of the tree.
WalkResult walkDirectory(const std::string& root, UsageTables& tables, const WalkControl& control = {});
