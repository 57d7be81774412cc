// Directory search: first and next match over a snapshot of a directory.
//
// A first-match search reads the whole directory at once (names and lstat),
// closes it, and next-match steps through that snapshot, so a deep tree never
// runs out of file descriptors.  "." and ".." are never reported.  Entries
// come in byte order of their names, so a scan gives the same tables on every
// file system.
//
// A pattern ending in "*.*" lists the directory in front of it; any other
// pattern names one entry, which is looked up itself (following a symbolic
// link for that entry only).
//
// Attributes: a directory is 16, plus 1 when its mode has no write bit, plus
// 4 when it lies on another device than the scan root.  A regular file is 0
// (plus 1 likewise) with its size.  A symbolic link is never followed: it is
// 0 with the link's own size.  Devices, fifos and sockets are 4 with size 0.
// An entry is reported when its directory and system bits are all in the
// search's attribute mask (16 leaves out system entries, 63 reports all).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Attribute bits as the walk reads them.
inline constexpr std::uint8_t AttributeReadOnly = 1;
inline constexpr std::uint8_t AttributeHidden = 2;
inline constexpr std::uint8_t AttributeSystem = 4;
inline constexpr std::uint8_t AttributeDirectory = 16;
inline constexpr std::uint8_t AttributeMaskAll = 63;

struct FoundEntry {
    std::string name;            // full name, no length limit
    std::uint8_t attribute = 0;  // see the rules above
    std::int64_t size = 0;       // bytes; 0 for directories and other kinds
    int year = 0;                // modification year, local time
    // A regular file with several hard links, and what identifies the file
    // behind them (both 0 for any other entry), so that it is counted once.
    bool severalLinks = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

// A directory as a first-match search read it, kept compact: a directory of
// a million entries is a million small fixed-size records and one block of
// names.
struct ListedEntry {
    std::int64_t size;
    std::uint32_t nameOffset;  // the name is nameLength bytes there in names
    std::uint32_t linkNumber;  // 1 + its place in links for a file of several links, else 0
    std::int32_t year;
    std::uint16_t nameLength;
    std::uint8_t attribute;
};
static_assert(sizeof(ListedEntry) == 24, "a listed entry is meant to stay this small");

struct FileIdentity {
    std::uint64_t device;
    std::uint64_t inode;
};

struct DirectorySnapshot {
    std::vector<ListedEntry> entries;  // in byte order of the names
    std::string names;
    std::vector<FileIdentity> links;   // only the files with several links need one

    void swap(DirectorySnapshot& other) noexcept {
        entries.swap(other.entries);
        names.swap(other.names);
        links.swap(other.links);
    }
};

struct SearchRecord {
    FoundEntry found;            // the entry of the last successful step
    // The errno of the open, read or look-up that failed in the last
    // first-match search, 0 when everything was read.  A directory whose
    // listing worked but some of whose entries could not be looked up keeps
    // the entries that could, and the errno of the first that could not.
    int systemError = 0;
    // The search's private continuation data.
    DirectorySnapshot snapshot;
    std::size_t nextIndex = 0;
    std::uint8_t attributeMask = 0;
};

inline constexpr int SearchOk = 0;
inline constexpr int SearchNoMoreEntries = 18;
inline constexpr int SearchInterrupted = 255;

// What a file or a link counts: its length in bytes (st_size), or the space
// allocated to it (st_blocks x 512), which a sparse file has less of.
enum class SizeKind { Apparent, Allocated };

// The device of the scan root: a directory on any other device gets the
// system bit, so it is counted but never walked.  Also starts the scan's
// reuse of the last opened directory as the base for opening its children
// (so a thread keeps at most one directory open between two reads), and
// sets what sizes the scan reports.  Below the root, a scan opens no
// directory through a symbolic link, even one that replaced a directory
// after its parent was read.  The scan belongs to the calling thread: each
// thread that reads directories starts and ends its own.
void setScanRootDevice(std::string_view root, SizeKind sizeKind = SizeKind::Apparent);
// Ends the thread's scan: forgets the root device and closes the kept
// descriptor.
void endDirectoryScan();

// Non-zero when no entry was found (no further entry, or the directory or
// the entry cannot be read: then record.systemError says why).
int findFirst(std::string_view pattern, std::uint8_t attributeMask, SearchRecord& record);
int findNext(SearchRecord& record);
// Asked now and then while a directory is read; true gives the read up.
using ListingStop = std::function<bool()>;
// Every entry of the directory dir (no pattern), in byte order of the names,
// in a listing of the calling thread's own that listing points at until the
// thread reads again: SearchOk, or SearchNoMoreEntries when it cannot be
// read (error says why; a directory some of whose entries could not be
// looked up keeps the others, with the errno of the first in error), or
// SearchInterrupted with an empty listing when stop (if not null) said so.
int readDirectoryListing(std::string_view dir, const ListingStop* stop, int& error,
                         const DirectorySnapshot*& listing);
// The next reported entry whose attribute is exactly first or second; the
// entries passed over are not copied out.
int findNextWithAttribute(SearchRecord& record, std::uint8_t first, std::uint8_t second);
// Starts again at the first entry of the snapshot the record already holds,
// with another mask; the directory is not read again.
int findFirstAgain(std::uint8_t attributeMask, SearchRecord& record);

// The directories a walk enters: plain (16) or read-only (17) ones.
inline bool isWalkedDirectory(std::uint8_t attribute) {
    return attribute == AttributeDirectory || attribute == (AttributeDirectory | AttributeReadOnly);
}
// The directory search start and step that pass over every entry that is
// not a directory a walk enters.
int findFirstDirectory(std::string_view pattern, SearchRecord& record);
int findNextDirectory(SearchRecord& record);

// The calendar year of a time stamp in local time.
int localYear(std::int64_t secondsSinceEpoch);
