#include "app/run_state.h"

#include <memory>

#include "platform/keyboard.h"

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
    resetUsageTables();
    resetKeyboard();
}

// The old names of the records the disk scan's views still reach.
ProgramRecord& program = currentRun().program;
ViewState& view = currentRun().view;
DataSets& dataSets = currentRun().sets;
std::string& scanRoot = currentRun().scanRoot;
