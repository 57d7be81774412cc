// The live progress under the wait message while the disk is scanned.
#pragma once

#include <chrono>
#include <string>

#include "diskscan/directory_walk.h"
#include "platform/graphics.h"
#include "platform/screen.h"

// "12,345 files in 678 directories, 1,234,567,890 bytes".
std::string progressCounts(const WalkProgress& progress);

// Draws the counts and the directory being read (shortened like the
// legends) on the two lines below the wait message, over what stood there.
// The walk asks for it at any moment: the canvas's drawing state is left as
// it was.
void drawScanProgress(Canvas& canvas, const WalkProgress& progress, const ScreenSize& screen);

// Lets the progress be drawn at most ten times a second, the first time a
// tenth of a second after the scan starts (a quick scan shows none).
struct ProgressPace {
    std::chrono::steady_clock::time_point next = std::chrono::steady_clock::now() + Interval;
    static constexpr std::chrono::milliseconds Interval{100};
    bool due();
};
