#include "app/run_state.h"

#include <memory>

#include "platform/keyboard.h"
#include "platform/signals.h"

RunState& currentRun() {
    static RunState run;
    return run;
}

void startFreshRun() {
    // Built again in the same place, so the names bound to its records stay
    // valid across runs.
    RunState& run = currentRun();
    std::destroy_at(&run);
    std::construct_at(&run);
    resetKeyboard();
    forgetSignal();
}
