// Writing a scan in the shared export format (scan_export.h) as the events
// come, a block at a time: memory stays that of one block and the open
// directories' devices, whatever the size of the tree.
//
// The file is format 1.2: sizes, devices where they change, hard links
// (ino, hlnkc, nlink) and mtime.  A name is written as the bytes it is:
// '"', '\' and the control characters are escaped, every other byte
// (invalid UTF-8 included) is written as it stands, which is how ncdu
// writes and reads back such names byte for byte (a \u escape would come
// back as the UTF-8 of that code point).  Sizes of 0 and flags that are
// false are left out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "diskscan/scan_export.h"

// The metadata of the file.
struct ScanExportHeader {
    std::string_view progname = "vp";
    std::string_view progver;  // the build's version (BuildVersion of app/build_version.h, handed down)
    std::int64_t timestamp = 0;  // Unix seconds when the scan began
};

// Takes each block of the file; false stops the writing (the writer then
// drops everything after it).
using ScanExportSink = std::function<bool(std::string_view block)>;
// A sink writing to a descriptor (writeAllBytes, platform/safe_output.h),
// the reason of a failure going to error: inside the OutputWriter of
// writeOutputSafely, the file gets its temporary file and rename.
ScanExportSink descriptorSink(int descriptor, std::string& error);

struct ScanExportWriter {
    ScanExportSink sink;
    std::string block;                  // the bytes not yet handed to the sink
    std::vector<std::uint64_t> devices;  // of the open directories, the root first
    bool rootWritten = false;
    bool finished = false;
    bool failed = false;                // the sink said no
};

// Starts a file: the header goes out with the root.
void startScanExport(ScanExportWriter& writer, const ScanExportHeader& header, ScanExportSink sink);
// The events, in the order of scan_export.h: one root, then entries and
// subdirectories, each subdirectory closed by a leave.  An event out of
// order (an entry before the root, a leave with nothing open, a second
// root) is ignored.
void writeExportRoot(ScanExportWriter& writer, const ScanEntry& root);
void writeExportEntry(ScanExportWriter& writer, const ScanEntry& entry);
void writeExportEnter(ScanExportWriter& writer, const ScanEntry& directory);
void writeExportLeave(ScanExportWriter& writer);
// Entries of the directory open now made beforehand (by another thread,
// say) with appendExportEntry, the device of that directory given: written
// as they stand.
void appendExportEntry(std::string& out, const ScanEntry& entry, std::uint64_t directoryDevice);
void writeExportEntries(ScanExportWriter& writer, std::string_view entries);
// The device of the directory open now (the root's before the root).
std::uint64_t openDevice(const ScanExportWriter& writer);
// Closes every directory still open (a walk stopped early gives a whole
// file all the same) and hands out the last block.  False when the sink
// failed at any point, or when no root was written.  Nothing is written
// after it.
bool finishScanExport(ScanExportWriter& writer);

// A name as the file holds it, with its quotes (for tests and messages).
std::string exportString(std::string_view bytes);
