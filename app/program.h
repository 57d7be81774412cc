// Start-up, the program's entry, and the screen size every layout uses.
#pragma once

#include <string>
#include <vector>

struct CommandLine;
struct RunState;

struct ProgramRecord {
    std::string dataFileName;  // the first argument, full length
    int maxX = 0;              // greatest pixel x of the screen
    int maxY = 0;              // greatest pixel y of the screen
};

// Runs the whole program for these arguments (args[0] is the program name)
// and returns the exit code.  Every run starts from a fresh run state, so one
// process can run it many times.
int runProgram(const std::vector<std::string>& args);
// The same for main's own arguments, copied inside the program's catch: a
// long command line that cannot be copied ends with "Not enough memory.".
int runProgram(int argc, char** argv);

bool isEgaOrVga(const CommandLine& line);
// The run's start values once graphics mode is on: the screen size, the
// cursor at the centre, a line chart, the year buckets.
void initialiseState(RunState& run);
// The argument becomes the data file name; without one, the usage text is
// written and the program ends (exit 2).
void readArgument(RunState& run);
// What a failed allocation anywhere in the run comes to (runProgram catches
// the std::bad_alloc): leaves graphics mode, writes "Not enough memory." and
// gives the exit code, 1.
int outOfMemory();

// The usage text, line by line.
std::vector<std::string> usageLines();
