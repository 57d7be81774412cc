// Ending the program with a message or normally.  The mechanism itself is
// platform/program_exit.h.
#pragma once

#include <string_view>

#include "platform/program_exit.h"

struct CommandLine;

// Leaves graphics mode, writes the line to standard output and ends with 1.
[[noreturn]] void failWithMessage(std::string_view line);
// The normal end (Esc, or the --keys script used up with --png): writes the
// PNG when one was asked for, then ends with exitCode (or 1 when it cannot
// be written).
[[noreturn]] void finishNormally(const CommandLine& line, int exitCode = 0);
