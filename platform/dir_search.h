// Reading directories for the walk: each directory opened relative to the
// open directory above it, and listed whole (names and lstat) in one go.
//
// Below the root nothing is opened through a symbolic link: every open
// names one entry of a directory already open, with O_NOFOLLOW, and what
// it opened must be the directory its parent's listing saw (same device
// and inode), so a directory swapped for a link or for another directory
// after its parent was read is never read.  Paths play no part below the
// root, so any depth is reached with two descriptors.
//
// A listing holds every entry but "." and "..", in byte order of the names,
// so a scan gives the same tables on every file system.
//
// Attributes: a directory is 16, plus 1 when its mode has no write bit, plus
// 4 when it lies on another device than the scan root or is the root of a
// mount (a bind mount of the same file system).  A regular file is 0 (plus 1
// likewise) with its size.  A symbolic link is never followed: it is 0 with
// the link's own size.  Devices, fifos and sockets are 4 with size 0.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Attribute bits as the walk reads them.
inline constexpr std::uint8_t AttributeReadOnly = 1;
inline constexpr std::uint8_t AttributeSystem = 4;
inline constexpr std::uint8_t AttributeDirectory = 16;

// What tells one directory or file from every other.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// A directory as it was listed, kept compact: a directory of a million
// entries is a million small fixed-size records and one block of names.
struct ListedEntry {
    std::int64_t size;
    std::uint32_t nameOffset;  // the name is nameLength bytes there in names
    // 1 + its place in identities for a regular file of several links or a
    // directory, else 0.
    std::uint32_t identityNumber;
    std::int32_t year;
    std::uint16_t nameLength;
    std::uint8_t attribute;
};
static_assert(sizeof(ListedEntry) == 24, "a listed entry is meant to stay this small");

// What a saved scan keeps of an entry beside its listed record, when the
// scan's rules ask for it (ScanRules::keepDetails).
enum class EntryKind : std::uint8_t { File, Directory, Link, Other };
struct EntryDetail {
    std::int64_t length = 0;     // st_size
    std::int64_t allocated = 0;  // st_blocks x 512
    std::int64_t modified = 0;   // Unix seconds
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t links = 0;
    std::uint32_t mode = 0;      // st_mode
    EntryKind kind = EntryKind::Other;
};

struct DirectorySnapshot {
    std::vector<ListedEntry> entries;  // in byte order of the names
    std::vector<EntryDetail> details;  // with keepDetails: one an entry, in the same order
    std::string names;
    // Only the directories and the files with several links need one.
    std::vector<FileIdentity> identities;
    // The directories among the entries that are the root of another mount
    // of the scan root's device (a bind mount): listed with the system bit.
    std::uint32_t mountRoots = 0;
};

// The directories a walk enters: plain (16) or read-only (17) ones.
inline bool isWalkedDirectory(std::uint8_t attribute) {
    return attribute == AttributeDirectory || attribute == (AttributeDirectory | AttributeReadOnly);
}

// What a file or a link counts: its length in bytes (st_size), or the space
// allocated to it (st_blocks x 512), which a sparse file has less of.
enum class SizeKind { Apparent, Allocated };

// What a listing needs to know of its scan.
struct ScanRules {
    FileIdentity root;  // the scan root's device (and inode)
    SizeKind sizeKind = SizeKind::Apparent;
    // Threads that may look up the entries of one large directory together.
    int lookUpThreads = 1;
    // The listings keep each entry's EntryDetail.
    bool keepDetails = false;
    // A file no listing holds (the scan's own output, being written inside
    // the tree); an inode of 0 leaves nothing out.
    FileIdentity leftOut;
};

enum class OpenOutcome {
    Opened,
    // The entry is gone, or no longer the directory listed (a link, a file
    // or another directory in its place): it changed during the walk.
    Changed,
    Failed,  // error says why
};

struct OpenedDirectory {
    int fd = -1;
    OpenOutcome outcome = OpenOutcome::Failed;
    int error = 0;
};

// Opens the scan root as the user named it (a symbolic link is followed
// there, and a path of any length is opened part by part), with its rules:
// its identity, and the size kind given.
OpenedDirectory openScanRoot(std::string_view root, SizeKind sizeKind, ScanRules& rules);
// The identity of an open file; all zeros when it cannot be looked at.
FileIdentity identityOfOpenFile(int fd);
// The detail of an open directory (for the root of a saved scan); false
// with errno set when it cannot be looked at.
bool describeDirectory(int fd, EntryDetail& detail);
// Opens the entry name of the open directory parent without following a
// link, when it is the directory expected.
OpenedDirectory openSubdirectory(int parent, std::string_view name, const FileIdentity& expected);
void closeDirectory(int fd);

// Asked now and then while a directory is read; true gives the read up.
using ListingStop = std::function<bool()>;
inline constexpr int ListingOk = 0;
inline constexpr int ListingFailed = 1;
inline constexpr int ListingInterrupted = 2;
// Every entry of the open directory fd, in byte order of the names, in a
// listing of the calling thread's own that listing points at until the
// thread reads again: ListingOk, or ListingFailed when it cannot be read
// (error says why; a directory some of whose entries could not be looked up
// keeps the others, with the errno of the first in error), or
// ListingInterrupted with an empty listing when stop (if not null) said so.
// With rules.lookUpThreads above 1, the entries of a large directory are
// looked up by that many threads at once (eight at most); stop is asked on
// the calling thread only.  A failed allocation throws std::bad_alloc.
int readDirectoryListing(int fd, const ScanRules& rules, const ListingStop* stop, int& error,
                         const DirectorySnapshot*& listing);
// Lets go of the calling thread's listing buffers and remembered years.
void endDirectoryReading();

// How many descriptors the process may have open (its soft limit).
int descriptorLimit();

// True when path (a symbolic link followed) is a directory.
bool isDirectory(std::string_view path);
