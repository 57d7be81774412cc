// Watching a data file that is followed as it grows: what the idle wait
// waits on, the bytes that came, and whether the file was cut short or
// its name now names another file (log rotation).
//
// A regular file is watched through inotify: the open file itself and,
// for a named file, its directory, where a new file of the same name
// appears.  Where inotify is not there (or WatchMethod::Poll asks for it)
// the file is looked at four times a second.  Anything else (a pipe, a
// FIFO, a terminal, a device) is waited on through its own descriptor.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

enum class WatchKind : std::uint8_t {
    Stream,    // bytes come through the descriptor; its end is the input's end
    Notified,  // a regular file, with inotify
    Polled,    // a regular file, looked at every PollIntervalMs
};

enum class WatchMethod : std::uint8_t { Best, Poll };

inline constexpr int PollIntervalMs = 250;

struct FileWatch {
    WatchKind kind = WatchKind::Stream;
    int descriptor = -1;      // the followed file's (not owned: its TextFile's)
    int notify = -1;          // inotify's, owned
    int directoryWatch = -1;  // the directory of the name, -1 for none
    std::string path;         // the name the file was opened by; empty for standard input
    std::string baseName;     // the name's last part, which the directory's events are matched on
    std::uint64_t offset = 0; // of a regular file: the bytes taken so far
};

// Starts watching the open file `descriptor`, opened by `path` ("" or "-"
// for standard input, whose name is not looked at).  Never fails: what
// cannot be watched through inotify is polled.
void startFileWatch(FileWatch& watch, const std::string& path, int descriptor, WatchMethod method = WatchMethod::Best);
// Releases inotify's descriptor; the file's is left open.
void stopFileWatch(FileWatch& watch);

// The descriptor the idle wait watches (inotify's, or the stream's own);
// -1 for a polled file.
int watchWaitDescriptor(const FileWatch& watch);
// How long the idle wait may last at most: PollIntervalMs for a polled
// file, -1 (no limit) otherwise.
int watchWaitTimeoutMs(const FileWatch& watch);
// After a wait on watchWaitDescriptor: takes inotify's events in without
// waiting, so that its descriptor is quiet again.  True when one of them
// concerns the file or its name; always true for the other kinds.
bool takeWatchEvents(FileWatch& watch);

enum class TakenBytes : std::uint8_t {
    Some,     // bytes were appended
    NoneYet,  // nothing new now
    Ended,    // a stream's end: nothing will come any more
    Failed,   // a read error (errno says why)
};
// Appends to `into` at most `most` bytes that can be had now, without
// waiting: a regular file's from watch.offset to its end as it stands, a
// stream's that have come.  A signal gives up at once (NoneYet or Some).
TakenBytes takeNewBytes(FileWatch& watch, std::string& into, std::size_t most);

enum class FileChange : std::uint8_t {
    None,
    Truncated,  // the file is now shorter than the bytes taken
    Replaced,   // the name names another file now
};
// Whether the regular file was cut short or replaced under its name (a
// name that names nothing now is no change: the old file may still be
// written).  Always None for a stream.
FileChange lookAtFile(const FileWatch& watch);
