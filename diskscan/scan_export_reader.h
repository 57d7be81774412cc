// Reading a scan in the shared export format (scan_export.h) one event at a
// time, from a file, standard input or memory (platform/text_file.h), a
// block at a time.  Nothing of the tree is kept: memory is one block, the
// name being read and, for the open directories, their count and the
// devices where they change.  Nesting is not recursion: any depth a file
// holds is read (a tree can be as deep as its file system lets it be).
//
// What is taken: files written by ncdu -o (with or without -e), gdu -o and
// our own writer; major version 1, any minor version from 0 to 10000;
// fields and trailing array elements it does not know are passed over
// (whatever JSON value they hold, up to MaxSkippedNesting deep).  Names are
// bytes: invalid UTF-8 is kept as it stands, \u escapes become UTF-8
// (surrogate pairs joined, a lone surrogate U+FFFD).
//
// What is refused, with the byte where it was found: anything that is not
// JSON, a file that ends early, another major version or a minor version
// past 10000, sizes or devices that are negative or do not fit in 64 bits
// (no wrapping), fractions where a whole number belongs, an entry without
// a name, an empty name, a name holding NUL, and a name below the root
// holding "/" or being "." or "..".  mtime may be negative (gdu writes
// dates before 1970 so).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diskscan/scan_export.h"
#include "platform/text_file.h"

// Values of fields the reader does not know nest at most this deep.
inline constexpr std::size_t MaxSkippedNesting = 10000;
// The longest name (the root's path included) taken.
inline constexpr std::size_t MaxExportNameLength = 65536;

// The file's metadata, known once the root has been read.
struct ScanExportInfo {
    int major = 0;
    int minor = 0;
    bool hasTimestamp = false;
    std::int64_t timestamp = 0;  // Unix seconds when the scan was made
    std::string progname;         // up to 256 bytes of each
    std::string progver;
};

// Why a file was refused: the byte (counted from 1; one past the last byte
// for a file that ends early) and what was wrong there.
struct ScanExportFailure {
    std::uint64_t byte = 0;
    std::string reason;  // such as: expected "," or "]"
};

// What a call of nextScanEvent gives.
enum class ScanReadResult : std::uint8_t {
    Event,   // reader.event and reader.entry hold the next event
    End,     // the file is complete; every directory was left
    Failed,  // reader.failure says why; every later call gives Failed again
};

struct ScanExportReader {
    TextFile* file = nullptr;
    // The bytes of the file's buffer being read, and the offset in the file
    // of the first of them.
    const char* windowBegin = nullptr;
    const char* next = nullptr;
    const char* end = nullptr;
    std::uint64_t windowOffset = 0;
    int state = 0;
    std::uint64_t depth = 0;  // directories open
    // The device in force, and where it changes: (depth, device) of each
    // directory whose device differs from its parent's.
    std::uint64_t device = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> deviceChanges;
    std::vector<std::uint8_t> skipped;  // the containers of a value being passed over
    std::string name;       // the bytes of the entry's name
    std::string key;        // the key of the field being read
    std::string scratch;    // other strings being read
    ScanEventKind event = ScanEventKind::Root;
    ScanEntry entry;
    ScanExportInfo info;
    ScanExportFailure failure;
};

// Starts reading the file, which stays open (the caller closes it).
void startScanExportReader(ScanExportReader& reader, TextFile& file);
// Reads the next event.  The file's header is read before the first event;
// reader.info holds it from then on.
ScanReadResult nextScanEvent(ScanExportReader& reader);
// "byte 1234: expected "," or "]"" (the caller puts the file's name in front).
std::string scanExportFailureText(const ScanExportFailure& failure);
