// Turning the argument into the program's data: a data file read into the
// data sets, or a directory handed to the disk scan.
#pragma once

#include <string>
#include <string_view>

#include "platform/text_file.h"

// The root of the directory walk, worked out from the argument.
extern std::string scanRoot;

void resetReaderState();
// Trims program.dataFileName, then reads it as a data file ("-" is standard
// input) or, when it cannot be opened as a file, takes it as a directory:
// scanRoot is then set for the disk scan.  Ends the program on every failure.
void readDataFile();
// The data file part alone, for a file that is already open: shows the
// reading message, fills the data sets and closes the file.  Ends the program
// on every failure.
void readDataText(TextFile& file);
// Works out the root of the directory walk for a trimmed argument that is not
// a file; false when it names no directory that the walk can take.
bool workOutScanRoot(const std::string& name, std::string& root);
// The directory part alone: sets scanRoot from the trimmed argument, or ends
// with "Data file not found", after a note with the
// reason the file did not open (openError, an errno value; 0 for none).
void scanDirectoryArgument(const std::string& name, int openError = 0);
// The argument without its leading and trailing blanks (code 32 only).
std::string trimBlanks(std::string_view text);
