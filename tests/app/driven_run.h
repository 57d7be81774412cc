// A run state of a test's own, as start-up leaves it, for the tests that
// drive a part of a run (the key loop, the disk scan, the walk's stop
// request) instead of the whole program.
#pragma once

#include "app/program.h"
#include "app/run_state.h"
#include "platform/graphics.h"

// Makes the run state fresh, forgets what an earlier run left with the
// keyboard and the signal handler, enters graphics mode (640x480, with these
// presenter options) and sets the start values; false when graphics mode
// could not be entered.
inline bool startDrivenRun(RunState& run, const PresenterOptions& options = {}) {
    run = RunState{};
    forgetEarlierRuns();
    if (enterGraphicsMode(run, Mode640x480, options) != GraphicsOk) {
        return false;
    }
    initialiseState(run);
    return true;
}
