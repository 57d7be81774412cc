// The directory walk that fills the usage tables.
//
// Depth first: in each directory all its entries are counted first (the
// file pass), then its subdirectories are walked one after the other (the
// directory pass).  The caller's stop request ends it early; what was
// counted so far stays in the tables.  The walk draws nothing and reads no
// keys: whoever runs it decides what stops it.
#pragma once

#include <functional>
#include <string>

#include "diskscan/usage_tables.h"

enum class PassKind { FilePass, DirectoryPass };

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

struct WalkControl {
    // Asked after every step of the walk (and now and then while a large
    // directory is read); true stops the walk.  Empty: the walk runs to its
    // end.
    std::function<bool()> stopRequested;
};

struct WalkResult {
    bool stopped = false;  // the stop request ended the walk early
    UnreadableDirectories unreadable;
};

// Walks the tree below root and adds every file met to the tables.  The
// caller empties the extension and directory tables first (the year table
// keeps adding up).  The depth is carried on the heap, so any depth the file
// system allows is walked, in memory that grows with the depth.  Sets
// tables.scanAborted when the walk was stopped.
WalkResult walkDirectory(const std::string& root, UsageTables& tables, const WalkControl& control = {});

// The extension a file of this name is counted under: the text after its
// last ".", "" for a name ending in ".", and three blanks for a name without
// "." or whose only "." is its first character.
std::string_view extensionOf(std::string_view name);
