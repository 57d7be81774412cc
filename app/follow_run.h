// Following a data file as it grows (--follow): the first read, then the
// lines that come while the key loop waits for keys, each redraw of the
// chart the view shows, and the PNG written again as they come.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "data/continued_read.h"
#include "platform/file_watch.h"
#include "platform/text_file.h"

struct RunState;

struct FollowState {
    using Clock = std::chrono::steady_clock;

    FollowState() = default;
    // Moved whole: the file and inotify's descriptor go with it.
    FollowState(FollowState&& other) noexcept;
    FollowState& operator=(FollowState&& other) noexcept;
    ~FollowState();

    bool on = false;  // a data file followed
    TextFile file;    // open for the whole run
    FileWatch watch;
    ContinuedReadOptions options;
    std::unique_ptr<ContinuedRead> read;
    std::string incoming;     // scratch: the bytes just taken
    bool inputEnded = false;  // a stream's end, or a read error: nothing more comes
    bool newsWaiting = false; // the watch said something came that is not read yet
    Clock::time_point lastRedraw{};
    Clock::time_point lastPng{};
    bool pngDue = false;  // a picture not written yet (--png)
};

// The read options the command line asks for: the format, the columns, the
// x values, the lines skipped and the points kept.
ContinuedReadOptions continuedReadOptions(const RunState& run);
// Starts following the open file `file` (the run's data file, "-" for
// standard input): what a regular file holds is read, or a stream's first
// lines and a moment of quiet after them, "Reading data file . . ." on the
// screen until then; a file with no point yet is waited on.  Ends the run
// on a failure of this first read with its message, as a data file's read
// does; the end of a stream before its first point is "No points to plot".
// Bad lines are skipped from then on.
void startFollowing(RunState& run, TextFile& file);
// The key loop's wait while a file is followed: reads what comes, redraws
// the chart the view shows with it (at most 30 times a second), writes the
// PNG of --png again (at most once a second), and ends the run on a signal.
// True once a key waits (a closed window counts); false when no key will
// come: offscreen, once the input has ended.
bool followUntilKey(RunState& run);
