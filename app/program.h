// Start-up, the program's entry, and the screen size every layout uses.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics.h"

struct CommandLine;
struct RunState;

struct ProgramRecord {
    std::string dataFileName;  // the first argument, full length
    ScreenSize screen;         // the screen of the graphics mode, maxX and maxY
};

// Handed the run's state once the run has ended, however it ended, before
// runProgram returns: how a whole-program test or tool looks at the records
// (the sets, the usage tables, the screen) that a run left.
using RunObserver = std::function<void(RunState& ended)>;

// Runs the whole program for these arguments (args[0] is the program name)
// and returns the exit code.  Each run owns a fresh run state of its own, so
// one process can run it many times; atEnd, when given, sees it last.
int runProgram(const std::vector<std::string>& args, const RunObserver& atEnd = {});
// The same for main's own arguments, copied inside the program's catch: a
// long command line that cannot be copied ends with "Not enough memory.".
int runProgram(int argc, char** argv);

bool isEgaOrVga(const CommandLine& line);
// Graphics mode for the run: the screen of the mode becomes the run's screen
// size, and the screen and the presenter are made for it.  Returns
// initGraphics's result code.
int enterGraphicsMode(RunState& run, int modeNumber, const PresenterOptions& options);
// The run's start values once graphics mode is on: the cursor at the centre
// of the screen, a line chart, the year buckets.
void initialiseState(RunState& run);
// The argument becomes the data file name; without one, the usage text is
// written and the program ends (exit 2).
void readArgument(RunState& run);
// The usage text, line by line.
std::vector<std::string> usageLines();
