/*
 * Clears input state kept outside RunState, so one run's leftovers cannot reach the next.
 */
#include "app/run_state.h"

#include "platform/keyboard.h"
#include "platform/signals.h"

void forgetEarlierRuns() {
    resetKeyboard();
    forgetSignal();
}
