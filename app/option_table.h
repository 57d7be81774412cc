// The options of the command line, one row each: its name, its value, its
// help line, the kind of argument it applies to and what it sets in the
// CommandLine.  parseCommandLine reads them, --help writes its option lines
// from them, and the tests check that the manual (docs/vp.1) and the shell
// completion (packaging/bash-completion/vp) name every row.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"

// The arguments an option is meant for; given with another kind it is
// ignored, with a note.
enum class OptionScope : std::uint8_t { AnyArgument, DataFiles, Directories };

// Takes the option's value into the command line; false with the reason in
// error (a note without "vp: ").  An option without a value gets "".
using OptionSetter = bool (*)(CommandLine& line, std::string_view value, std::string& error);

struct OptionRow {
    std::string_view name{};       // the long name, "--png"
    std::string_view shortName{};  // "-h", or empty
    // The value's placeholder in the help and the manual ("FILE"); empty for
    // an option that takes none.  A value follows as the next argument or
    // after "=" ("--png=out.png").  A FILE or N value may not be empty.
    std::string_view value{};
    // An optional value is given only after "=" ("--follow" or
    // "--follow=2"); the setter gets "" without one.
    bool valueIsOptional = false;
    std::string_view help{};  // its line in --help, after the name (the help stays within 79 columns)
    OptionScope scope = OptionScope::AnyArgument;
    // Help and Version end the parsing at once; every other row has a setter.
    CommandLineAction action = CommandLineAction::Run;
    OptionSetter set = nullptr;
};

// Every option, in the order --help lists them.
std::span<const OptionRow> optionTable();

// Parses args (the program's name first) against rows; parseCommandLine is
// this with optionTable().
CommandLineResult parseCommandLine(const std::vector<std::string>& args, std::span<const OptionRow> rows);

// One note on standard error for each option given that does not apply to
// an argument of this kind ("ignoring --title: it applies to data files").
void warnAboutOptionsThatDoNotApply(const CommandLine& line, OptionScope argument);
