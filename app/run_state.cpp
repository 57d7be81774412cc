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

// The old names of the run's records.
CommandLine& commandLine = currentRun().commandLine;
ProgramRecord& program = currentRun().program;
ViewState& view = currentRun().view;
PlotFrame& frame = currentRun().frame;
SavedPixels& savedPixels = currentRun().savedPixels;
DataSets& dataSets = currentRun().sets;
std::string& scanRoot = currentRun().scanRoot;
