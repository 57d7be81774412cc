// Turning the argument into the program's data: a data file read into the
// data sets, or a directory handed to the disk scan.
#pragma once

#include <string>

// The root of the directory walk, worked out from the argument.
extern std::string scanRoot;

void resetReaderState();
void readDataFile();
