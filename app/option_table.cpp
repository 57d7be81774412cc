/*
 * Holds the command line's options as one constant table, each row with its spelling, help text,
 * scope and, where it has one, a setter. A setter turns the value's text into fields of
 * CommandLine and returns true, or returns false with the reason in error. The table is checked
 * while compiling and handed out by optionTable, from which the help is written too. Once the kind
 * of argument is known, warnAboutOptionsThatDoNotApply looks the given options up in the same rows
 * and notes those whose scope does not fit.
 */
#include "app/option_table.h"

#include <algorithm>
#include <charconv>

#include "app/key_text.h"
#include "platform/excerpt.h"
#include "data/column_list.h"
#include "data/data_sets.h"
#include "data/number_field.h"
#include "data/time_field.h"
#include "platform/console.h"

namespace {

constexpr int MaxThreads = 1024;

// The number is parsed straight into line.threads, so a value out of range, such as 2000, is
// already stored there when false is returned. After a false the field must not be used.
bool setThreads(CommandLine& line, std::string_view value, std::string& error) {
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), line.threads);
    // The end check refuses text after the number: "8x" parses as 8 but stops before the x. Empty
    // text and a leading "+" already fail in from_chars.
    if (ec == std::errc{} && end == value.data() + value.size() && line.threads >= 1 && line.threads <= MaxThreads) {
        return true;
    }
    error = "--threads: " + excerpt(value) + " is not a number from 1 to " + std::to_string(MaxThreads);
    return false;
}

// A whole number from low to high for the field.
template <int CommandLine::*field, int low, int high>
bool setCount(CommandLine& line, std::string_view value, std::string& error, std::string_view name) {
    // The field and its bounds are template arguments, so each use gets its own check and message.
    // The name serves the message only; as it is a fourth parameter, the rows call this from a
    // lambda that has the three of a setter. The field is written before the range is checked, as
    // in setThreads.
    int& count = line.*field;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), count);
    if (ec == std::errc{} && end == value.data() + value.size() && count >= low && count <= high) {
        return true;
    }
    error = std::string(name) + ": \"" + excerpt(value) + "\" is not a number from " + std::to_string(low) + " to " +
            std::to_string(high);
    return false;
}

// The most lines --skip-lines reads past: any preamble a file has.
constexpr int MaxSkippedLines = 1000000;

// A column number of --x or --labels, counted as --columns counts.
template <int XColumnOptions::*field>
bool setColumn(CommandLine& line, std::string_view value, std::string& error) {
    int& column = line.xColumns.*field;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), column);
    if (ec == std::errc{} && end == value.data() + value.size() && column >= 1 && column <= MaxColumnNumber) {
        return true;
    }
    // The template argument also tells which option is being read: xColumn means --x, and anything
    // else is reported as --labels. A third column option would need its own name here.
    error = std::string(field == &XColumnOptions::xColumn ? "--x" : "--labels") + ": \"" + excerpt(value) +
            "\" is not a column number (1 to " + std::to_string(MaxColumnNumber) + ")";
    return false;
}

// Only the exact word "epoch" selects seconds; any other text, "Epoch" included, is compiled as a
// pattern, and compileTimePattern decides whether it is accepted and supplies the error.
// xTimeGiven is set before either, so it records that the option was there, not that its value was
// good.
bool setXTime(CommandLine& line, std::string_view value, std::string& error) {
    line.xTimeGiven = true;
    if (value == "epoch") {
        line.xColumns.timeText = TimeText::Epoch;
        return true;
    }
    line.xColumns.timeText = TimeText::Pattern;
    return compileTimePattern(value, line.xColumns.pattern, error);
}

// The most points a data file may have: 1 to MaxPointsLimit, with or
// without the "," or "_" that group a long number's thousands.
bool setMaxPoints(CommandLine& line, std::string_view value, std::string& error) {
    // The grouping characters are dropped wherever they stand, without a check of their places:
    // "1,000,000" and "10_00000" both become 1000000. The error further down quotes the value as
    // typed, not these digits.
    std::string digits;
    for (char c : value) {
        if (c != ',' && c != '_') {
            digits.push_back(c);
        }
    }
    // Parsed into a local first, so line.maxPoints keeps its former value when the text is
    // refused. The range check comes before the cast to int, and a number too long even for long
    // long fails in from_chars.
    long long count = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    if (ec == std::errc{} && end == digits.data() + digits.size() && !digits.empty() && count >= 1 &&
        count <= MaxPointsLimit) {
        line.maxPoints = static_cast<int>(count);
        line.maxPointsGiven = true;
        return true;
    }
    error = "--max-points: \"" + excerpt(value) + "\" is not a number from 1 to " + std::to_string(MaxPointsLimit);
    return false;
}

// LO:HI, either side a number or left out, or "auto".
bool setYRange(CommandLine& line, std::string_view value, std::string& error) {
    YRangeRequest& range = line.yRange;
    // Starting afresh makes a repeated option replace the earlier one whole: "0:" followed by
    // ":100" leaves only the high end set, not both.
    range = YRangeRequest{};
    range.given = true;
    if (value == "auto") {
        range.automatic = true;
        return true;
    }
    const std::size_t colon = value.find(':');
    // An empty side succeeds and leaves its end unset, which is how "0:" and ":100" are accepted.
    // By the same rule ":" alone passes with neither end set.
    const auto side = [](std::string_view text, std::optional<double>& end) {
        double number = 0.0;
        if (text.empty()) {
            return true;
        }
        if (!parseNumberField(text, number)) {
            return false;
        }
        end = number;
        return true;
    };
    // The test for a missing colon must come first. Without it, npos + 1 would wrap to 0 and the
    // whole text would be read as both ends. With "0:" the second substr starts right at the end
    // of the text, which is allowed and gives an empty side.
    if (colon == std::string_view::npos || !side(value.substr(0, colon), range.low) ||
        !side(value.substr(colon + 1), range.high)) {
        error = "--y-range: \"" + excerpt(value) + "\" is not LO:HI (numbers, either one left out: 0: or :100) or auto";
        return false;
    }
    // Compared only when both ends are given. Written as a negated "less than", it refuses equal
    // ends such as "5:5" and also a NaN, for which every such comparison is false.
    if (range.low && range.high && !(*range.low < *range.high)) {
        error = "--y-range: \"" + excerpt(value) + "\": the low end must lie below the high end";
        return false;
    }
    return true;
}

// The setter of a flag: the option sets its field to true.
template <bool CommandLine::*field>
bool setFlag(CommandLine& line, std::string_view, std::string&) {
    line.*field = true;
    return true;
}

// The setter of an option whose value is kept as it stands, with a flag
// that says it was given.
template <bool CommandLine::*given, std::string CommandLine::*text>
bool setText(CommandLine& line, std::string_view value, std::string&) {
    // The flag, not the text, records that the option was given, so an empty text still counts. A
    // repeated option replaces the text.
    line.*given = true;
    line.*text = value;
    return true;
}

// An empty result of the look-up means an unknown name. csv is set only after a known one, so
// --separator works without --csv beside it, in whichever order the two are given.
bool setSeparator(CommandLine& line, std::string_view value, std::string& error) {
    line.separator = separatorNamed(value);
    if (!line.separator) {
        error = "--separator: unknown separator \"" + excerpt(value) + "\" (one of , ; tab blank)";
        return false;
    }
    line.csv = true;
    return true;
}

// A new option is one more row (and its field in CommandLine).  A flag sets
// its field with setFlag, a text with setText; a repeatable option appends
// each value to a list (line.excludes.emplace_back(value)); an option of a
// few words looks its value up as setSeparator does and names the words in
// its error.
constexpr OptionRow rows[] = {
    {.name = "--help", .shortName = "-h", .help = "show this help and exit", .action = CommandLineAction::Help},
    {.name = "--version", .help = "show the version and exit", .action = CommandLineAction::Version},
    {.name = "--png",
     .value = "FILE",
     .help = "write the screen to FILE as a PNG, no window (\"-\": stdout)",
     .set = setText<&CommandLine::png, &CommandLine::pngPath>},
    {.name = "--keys",
     .value = "KEYS",
     .help = "keys typed first (with --png, the only ones): \"B{Right 5}H\"",
     .set = [](CommandLine& line, std::string_view value, std::string& error) {
         return parseKeyText(value, line.keys, error);
     }},
    {.name = "--ega",
     .help = "the 640x350 screen instead of 640x480",
     .set = setFlag<&CommandLine::ega>},
    {.name = "--fullscreen",
     .help = "start the window in full screen",
     .set = setFlag<&CommandLine::fullscreen>},
    {.name = "--csv",
     .help = "columns split by \",\" \";\" or tab, as the first line has them",
     .scope = OptionScope::DataFiles,
     .set = setFlag<&CommandLine::csv>},
    {.name = "--separator",
     .value = "C",
     .help = "the separator for --csv: \",\" \";\" tab or blank (implies --csv)",
     .scope = OptionScope::DataFiles,
     .set = setSeparator},
    {.name = "--decimal-comma",
     .help = "\",\" is the decimal point: 1.234,5 is 1234.5 (implies --csv)",
     .scope = OptionScope::DataFiles,
     .set = [](CommandLine& line, std::string_view, std::string&) {
         // Sets csv as well, so the option has the same effect with or without --csv.
         line.decimalComma = true;
         line.csv = true;
         return true;
     }},
    {.name = "--columns",
     .value = "LIST",
     .help = "chart these columns in this order: \"2,5,7\", \"2-4\" (up to 6)",
     .scope = OptionScope::DataFiles,
     .set = [](CommandLine& line, std::string_view value, std::string& error) {
         return parseColumnList(value, line.columns, error);
     }},
    {.name = "--x",
     .value = "N",
     .help = "column N is each point's x: numbers, dates and times, or text",
     .scope = OptionScope::DataFiles,
     .set = setColumn<&XColumnOptions::xColumn>},
    {.name = "--x-time",
     .value = "FORM",
     .help = "the x column's times: \"epoch\" seconds, or \"%d/%m/%y %H:%M\"",
     .scope = OptionScope::DataFiles,
     .set = setXTime},
    {.name = "--labels",
     .value = "N",
     .help = "column N holds a label for each point, shown under it",
     .scope = OptionScope::DataFiles,
     .set = setColumn<&XColumnOptions::labelColumn>},
    {.name = "--y-range",
     .value = "LO:HI",
     .help = "the y axis from LO to HI (\"0:\" \":100\"), or the data's: \"auto\"",
     .scope = OptionScope::DataFiles,
     .set = setYRange},
    {.name = "--max-points",
     .value = "N",
     .help = "read up to N lines (points), up to 100000000 (default 6428)",
     .scope = OptionScope::DataFiles,
     .set = setMaxPoints},
    {.name = "--follow",
     .help = "keep reading the file as it grows, the chart redrawn",
     .scope = OptionScope::DataFiles,
     .set = setFlag<&CommandLine::follow>},
    {.name = "--last",
     .value = "N",
     .help = "show only the last N points (up to 6428 or --max-points)",
     .scope = OptionScope::DataFiles,
     .set = [](CommandLine& line, std::string_view value, std::string& error) {
         // The bound is MaxPointsLimit and not line.maxPoints, which an option further along the
         // command line may still change. 0 is refused.
         return setCount<&CommandLine::lastPoints, 1, MaxPointsLimit>(line, value, error, "--last");
     }},
    {.name = "--skip-lines",
     .value = "N",
     .help = "read past the first N lines (a preamble, headers): no points",
     .scope = OptionScope::DataFiles,
     .set = [](CommandLine& line, std::string_view value, std::string& error) {
         return setCount<&CommandLine::skipLines, 0, MaxSkippedLines>(line, value, error, "--skip-lines");
     }},
    {.name = "--title",
     .value = "TEXT",
     .help = "show TEXT as the title instead of the file's name",
     .scope = OptionScope::DataFiles,
     .set = setText<&CommandLine::hasTitle, &CommandLine::title>},
    {.name = "--threads",
     .value = "N",
     .help = "read directories with N threads (default: one a processor)",
     .scope = OptionScope::Directories,
     .set = setThreads},
    {.name = "--disk-usage",
     .help = "count the blocks given to files, not their lengths",
     .scope = OptionScope::Directories,
     .set = setFlag<&CommandLine::diskUsage>},
    {.name = "--report",
     .value = "FILE",
     .help = "write the sorted disk scan tables to FILE (\"-\": stdout)",
     .scope = OptionScope::Directories,
     .set = setText<&CommandLine::report, &CommandLine::reportPath>},
    {.name = "--export",
     .value = "FILE",
     .help = "save the scan to FILE as ncdu -o and gdu -o do (\"-\": stdout)",
     .scope = OptionScope::Directories,
     .set = setText<&CommandLine::exportScan, &CommandLine::exportPath>},
    {.name = "--compare",
     .value = "OLD",
     .help = "the change since OLD, a scan saved by --export, ncdu or gdu",
     .scope = OptionScope::Directories,
     .set = setText<&CommandLine::compare, &CommandLine::comparePath>},
    {.name = "--exclude",
     .value = "PATTERN",
     .help = "leave out what the glob PATTERN matches (a name or a path)",
     .scope = OptionScope::Directories,
     .set = [](CommandLine& line, std::string_view value, std::string&) {
         // Each use adds a pattern to the list, in the order given, where the setText options keep
         // only their last value.
         line.excludes.emplace_back(value);
         return true;
     }},
    {.name = "--exclude-from",
     .value = "FILE",
     .help = "leave out what matches a pattern of FILE, one a line",
     .scope = OptionScope::Directories,
     .set = [](CommandLine& line, std::string_view value, std::string&) {
         // Only the file's name is kept at this point; the file is not opened while the options
         // are set.
         line.excludeFiles.emplace_back(value);
         return true;
     }},
    {.name = "--load",
     .value = "FILE",
     .help = "the disk views of a scan saved by --export, ncdu -o or gdu -o",
     .set = setText<&CommandLine::load, &CommandLine::loadPath>},
};

// Mistakes a new row could make, caught when the program is built.
constexpr bool rowsAreWellFormed() {
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const OptionRow& row = rows[i];
        // A name needs at least one character after its dashes, so no row can take the bare "--"
        // that ends the options.
        if (!row.name.starts_with("--") || row.name.size() < 3 || row.help.empty()) return false;
        if (row.valueIsOptional && row.value.empty()) return false;
        // Comparing each row with those before it covers every pair once. Empty short names are
        // left out of the comparison, since many rows have none and would otherwise clash.
        for (std::size_t j = 0; j < i; ++j) {
            if (rows[j].name == row.name || (!row.shortName.empty() && rows[j].shortName == row.shortName)) {
                return false;
            }
        }
    }
    return true;
}
// (Whether each row has its setter is a test's: under UBSan, GCC 12 cannot
// compare a function template's address in a constant expression.)
static_assert(rowsAreWellFormed(),
              "each option needs a \"--\" name used once and a help text; an optional value needs its placeholder");

// Whatever is not DataFiles is called directories, so AnyArgument must be ruled out by the caller,
// as the one below does.
std::string_view argumentKindName(OptionScope scope) {
    return scope == OptionScope::DataFiles ? "data files" : "directories";
}

}  // namespace

// The span views a constant array of static lifetime, so it stays valid for the whole run. The
// order of the rows is the order in which --help lists them.
std::span<const OptionRow> optionTable() { return rows; }

// Writes one note for each entry of givenOptions that does not fit and changes nothing in line.
// With a directory, --csv gives "ignoring --csv: it applies to data files".
void warnAboutOptionsThatDoNotApply(const CommandLine& line, OptionScope argument) {
    for (std::string_view name : line.givenOptions) {
        // Entries are matched against the long names only, so one recorded as "-h" would find no
        // row. The test for the end of the table must stay first in the condition below, because
        // the rest of it reads the row.
        auto row = std::find_if(std::begin(rows), std::end(rows), [name](const OptionRow& r) { return r.name == name; });
        if (row != std::end(rows) && row->scope != OptionScope::AnyArgument && row->scope != argument) {
            writeNote("ignoring " + std::string(name) + ": it applies to " + std::string(argumentKindName(row->scope)));
        }
    }
}
