// The command line: the options (their table is app/option_table.h) and
// the argument.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/y_range.h"
#include "data/csv_fields.h"
#include "data/data_sets.h"
#include "data/x_column.h"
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
    XColumnOptions xColumns;                 // --x, --labels, --x-time
    bool xTimeGiven = false;                 // --x-time
    YRangeRequest yRange;                    // --y-range
    bool follow = false;     // --follow: keep reading the file as it grows
    int lastPoints = 0;      // --last N: only the last N points; 0 for all
    int skipLines = 0;       // --skip-lines N: the first N lines are no points
    int maxPoints = MaxPoints;               // --max-points: the most lines a data file may hold
    bool maxPointsGiven = false;
    bool hasTitle = false;
    std::string title;  // --title, shown instead of the data file's name
    int threads = 0;          // --threads: directory reading threads, 0 for one a core
    bool diskUsage = false;   // --disk-usage: allocated space instead of file lengths
    bool report = false;      // --report FILE: the sorted tables as text
    std::string reportPath;
    bool exportScan = false;  // --export FILE: the scan saved in the shared export format
    std::string exportPath;
    bool load = false;        // --load FILE: the disk views from a saved scan instead of a walk
    std::string loadPath;
    bool compare = false;     // --compare OLD: the change since the saved scan OLD
    std::string comparePath;
    std::vector<std::string> excludes;      // --exclude PATTERN, each given
    std::vector<std::string> excludeFiles;  // --exclude-from FILE, each given
    // The long name of each option given, once, in the order first given.
    std::vector<std::string_view> givenOptions;
};

enum class CommandLineAction : std::uint8_t { Run, Help, Version, UsageError };

struct CommandLineResult {
    CommandLineAction action = CommandLineAction::Run;
    CommandLine line;
    std::string error;  // what is wrong, for UsageError (a note without "vp: ")
};

// args holds the program's name first.  "vp" alone is a Run without an
// argument (the usage text); options without an argument are a usage error.
CommandLineResult parseCommandLine(const std::vector<std::string>& args);
