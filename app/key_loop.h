// Reading keys, and the key command loop.
#pragma once

#include <cstdint>

struct RunState;

// Waits for a key (a --keys key first, then the keyboard) and returns its
// code; sets the view's extendedKey.  With --png and no --keys key left, the
// screen is written and the program ends instead.
std::uint8_t waitKey(RunState& run);
// The same for the run in progress, for the disk scan, which is not yet
// handed the run.
std::uint8_t waitKey();
// Runs the commands until Esc.
void keyLoop(RunState& run);
