// Turning the argument into the program's data: a data file read into the
// data sets, or a directory whose root the disk scan walks.
#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"
#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "platform/screen.h"
#include "platform/text_file.h"

// FollowedFile: a data file opened for --follow, left to the follow to read.
enum class ArgumentKind { DataFile, Directory, FollowedFile };

// Trims name, then reads it as a data file into sets ("-" is standard input)
// or, when it cannot be opened as a file, works out the walk's root from it.
// Ends the program on every failure, with its message.
// "Reading data file . . ." is drawn on the canvas, and a long read shows it.
// With --follow the data file is not read but handed out open in
// `followed`, and a directory is a usage error: a disk scan is not
// followed.
ArgumentKind loadArgument(Canvas& canvas, std::string& name, DataSets& sets, std::string& root,
                          const CommandLine& options, TextFile& followed);
// A file that is already open: shows the reading message, reads the file
// into sets (as --csv, --decimal-comma and --columns say) and closes it.
// Ends the program on every failure.  The notes of readNotes go to standard
// error first.
void loadDataText(Canvas& canvas, TextFile& file, DataSets& sets, const CommandLine& options = CommandLine{});
// The hint for a failed read in the default format when the file looks like
// CSV (a bad number that starts with "#" or a quote, holds a tab or a ";",
// or is a missing-value word); empty when there is none.
std::string csvHintFor(const ReadFailure& failure, const ReadHints& hints = {});
// What the notes on standard error tell of a read, in order (without
// "vp: "): the hint that names the option a file needs, how many columns a
// line of too many has, a --columns list beyond the lines, and the fields
// read as absent.
std::vector<std::string> readNotes(const ReadFailure& failure, const ReadHints& hints, const CommandLine& options);
// Leaves graphics mode, writes the failure's message and ends with 1; a
// signal that came during the read ends the program first.
[[noreturn]] void endOnReadFailure(const ReadFailure& failure);
