// Saved scans: the JSON export format that other disk-usage tools share
// (written by scan_export_writer.h, read by scan_export_reader.h), as a
// stream of events, so that neither side ever holds the whole tree.
//
// The file is one array: [1, MINOR, {metadata}, ROOT].  A directory is an
// array whose first element is its own info object, followed by its
// children; a subdirectory is again such an array, anything else a bare
// info object.  The root's name is its path as scanned, every other name one
// path component (bytes, not necessarily UTF-8).
//
// Both sides speak in the same four events, in the order of the file, which
// is the depth-first order of a walk:
//
//   Root   the scanned directory (its name the full path); opens it
//   Entry  a file, a link, a device, or a directory that was not entered
//          (excluded, or on another file system), in the directory open now
//   Enter  a subdirectory of the directory open now; opens it
//   Leave  closes the directory open now (the root last)
//
// Every event carries a ScanEntry (Leave an empty one).  A directory's own
// info comes with its Root or Enter; its files and subdirectories follow in
// any order (other writers mix them), each subdirectory complete before the
// next event of its parent.  So:
//
// - Feeding the usage tables from a file goes as a walk: keep the path of
//   the open directory (Root sets it, Enter appends "/" and the name, Leave
//   cuts it back), count each Entry under that path and its extension and
//   year, and a directory's own size (Enter) as the walk counts a directory.
//   countsLink (scan_export_links.h) counts a file of several links once.
// - A tree of directories in depth-first order: Root and each Enter take the
//   next directory number, their parent is the directory open at the time,
//   and the directories numbered from one's Enter up to its Leave are its
//   subtree, one contiguous range.
// - Writing a walk: Root when the walk starts, then for each directory fed
//   (in the walk's one-thread order) an Entry for each of its entries that
//   is not entered, and Enter ... Leave around each subdirectory walked.  A
//   walk stopped early still gives a whole file: finishing the writer closes
//   whatever is open.
#pragma once

#include <cstdint>
#include <string_view>

// Why an entry was skipped ("excluded" in the file).
enum class ExcludedReason : std::uint8_t {
    None,
    Pattern,           // "pattern": an exclusion pattern matched it
    // "otherfs": a mount point not crossed.  ncdu 1.18 writes "othfs" (and
    // reads that back as "pattern"); readers take both.
    OtherFileSystem,
    KernelFileSystem,  // "kernfs": /proc, /sys and the like
    FirmLink,          // "frmlnk"
    Other,             // any other text
};

// What the file says about one entry.  Sizes that are not given are 0.
struct ScanEntry {
    // The bytes of the name (the root's full path).  A reader's view lasts
    // until its next event.
    std::string_view name;
    std::int64_t apparentSize = 0;  // "asize": the length in bytes
    std::int64_t diskSize = 0;      // "dsize": the blocks it takes, in bytes
    // "dev": the file system the entry is on.  Readers give the one in force
    // (the parent's when the entry names none); writers write it where it
    // differs from the parent's.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;       // "ino", with hardLinked
    std::uint64_t linkCount = 0;   // "nlink", 0 when not given
    std::int64_t mtime = 0;        // "mtime": Unix seconds (before 1970: negative)
    bool hasMtime = false;         // exports made without the extended fields have none
    std::uint32_t mode = 0;        // "mode": st_mode, with hasMode (an extended field too)
    bool hasMode = false;
    bool hardLinked = false;       // "hlnkc": one of several links to one file
    bool notRegular = false;       // "notreg": neither a regular file nor a directory
    bool readError = false;        // "read_error": the directory could not be read (whole)
    ExcludedReason excluded = ExcludedReason::None;
};

enum class ScanEventKind : std::uint8_t { Root, Entry, Enter, Leave };

// The text the file uses for a reason ("" for None; "other" for Other).
std::string_view excludedText(ExcludedReason reason);
// The reason a text of the file stands for.
ExcludedReason excludedReasonOf(std::string_view text);
