// Start-up, the program's entry, and the screen size every layout uses.
#pragma once

#include <string>
#include <vector>

struct ProgramRecord {
    std::string dataFileName;  // the first argument, full length
    int maxX = 0;              // greatest pixel x of the screen
    int maxY = 0;              // greatest pixel y of the screen
};

extern ProgramRecord program;

// Runs the whole program for these arguments (args[0] is the program name)
// and returns the exit code.  Every global record is reset first, so one
// process can run it many times.
int runProgram(const std::vector<std::string>& args);
// The same for main's own arguments, copied inside the program's catch: a
// long command line that cannot be copied ends with "Not enough memory.".
int runProgram(int argc, char** argv);

// Puts every global record of every part back to its start value.
void resetAllState();

bool isEgaOrVga();
void initialiseState();
void readArgument();
// Leaves graphics mode, writes "Not enough memory." and ends (exit 1).
[[noreturn]] void outOfMemory();

// The usage text, line by line.
std::vector<std::string> usageLines();
