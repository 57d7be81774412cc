// Turning the argument into the program's data: a data file read into the
// data sets, or a directory whose root the disk scan walks.
#pragma once

#include <string>

#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "platform/text_file.h"

enum class ArgumentKind { DataFile, Directory };

// Trims name, then reads it as a data file into sets ("-" is standard input)
// or, when it cannot be opened as a file, works out the walk's root from it.
// Ends the program on every failure, with its message.
ArgumentKind loadArgument(std::string& name, DataSets& sets, std::string& root);
// A file that is already open: shows the reading message, reads the file
// into sets and closes it.  Ends the program on every failure.
void loadDataText(TextFile& file, DataSets& sets);
// The line of standard output that tells of a failed read (without its line
// end).  After "Error in number, line N" the field follows on its own,
// with no line end.
std::string readFailureLine(const ReadFailure& failure);
// Leaves graphics mode, writes the failure's message and ends with 1; a
// signal that came during the read ends the program first.
[[noreturn]] void endOnReadFailure(const ReadFailure& failure);
