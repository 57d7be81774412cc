// The command line: options, the argument, and the --keys text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/csv_fields.h"
#include "platform/keyboard.h"

struct CommandLine {
    bool hasArgument = false;
    std::string argument;
    int extraArguments = 0;          // further arguments, which are ignored
    std::string firstExtraArgument;  // the first of them, for the warning
    bool png = false;
    std::string pngPath;
    KeyScript keys;  // the keys of --keys
    bool ega = false;
    bool fullscreen = false;
    bool csv = false;                        // --csv, or --separator
    std::optional<FieldSeparator> separator;  // none: the first data line decides
    std::vector<int> columns;                // --columns; empty: every column in turn
    bool decimalComma = false;               // --decimal-comma: "," is the decimal point (implies --csv)
    bool hasTitle = false;
    std::string title;  // --title, shown instead of the data file's name
    int threads = 0;          // --threads: directory reading threads, 0 for one a core
    bool diskUsage = false;   // --disk-usage: allocated space instead of file lengths
    bool report = false;      // --report FILE: the sorted tables as text
    std::string reportPath;
};

enum class CommandLineAction { Run, Help, Version, UsageError };

struct CommandLineResult {
    CommandLineAction action = CommandLineAction::Run;
    CommandLine line;
    std::string error;  // what is wrong, for UsageError (a note without "vp: ")
};

CommandLineResult parseCommandLine(const std::vector<std::string>& args);
// Turns a --keys text into its keys, a repeated key kept as one entry with
// its count; false with the reason in error.
bool parseKeyText(std::string_view text, KeyScript& keys, std::string& error);

