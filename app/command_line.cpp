/*
 * Turns the program's arguments into a CommandLineResult, driven by a table of option rows.
 * parseCommandLine walks the arguments once and hands each to takeArgument or takeOption;
 * takeOption finds the row, settles the value and lets the row's own set function store it. Rules
 * that involve several options wait for checkTheWhole, after the walk, so the order of the options
 * does not matter to them. The first error ends the parse as a UsageError, and a row with another
 * action than Run ends it without those checks.
 */
#include "app/command_line.h"

#include <algorithm>

#include "app/option_table.h"
#include "platform/excerpt.h"
#include "platform/same_file.h"

namespace {

const OptionRow* rowNamed(std::span<const OptionRow> rows, std::string_view name) {
    for (const OptionRow& row : rows) {
        // A row without a short name holds an empty one, which must not match an empty name such
        // as that of "--=x" cut short.
        if (row.name == name || (!row.shortName.empty() && row.shortName == name)) {
            return &row;
        }
    }
    return nullptr;
}

// What a value of this placeholder is called when it is missing.  A file
// name or a number may not be empty either.
std::string_view valueCalled(std::string_view placeholder) {
    if (placeholder == "FILE" || placeholder == "OLD") return "a file name";
    if (placeholder == "N") return "a number";
    return "a value";
}

bool mayBeEmpty(std::string_view placeholder) { return placeholder != "FILE" && placeholder != "OLD" && placeholder != "N"; }

void takeArgument(CommandLine& line, const std::string& arg) {
    if (!line.hasArgument) {
        line.hasArgument = true;
        // The first argument is the one used; later ones are counted, and the first of those is
        // kept for the warning.
        line.argument = arg;
    } else if (line.extraArguments++ == 0) {
        line.firstExtraArgument = arg;
    }
}

void noteGiven(CommandLine& line, std::string_view name) {
    if (std::find(line.givenOptions.begin(), line.givenOptions.end(), name) == line.givenOptions.end()) {
        line.givenOptions.push_back(name);
    }
}

// One option at args[i] (a long one may carry its value after "="); i moves
// past a value taken from the next argument.  False with the reason in error.
bool takeOption(const std::vector<std::string>& args, std::size_t& i, std::span<const OptionRow> rows,
                CommandLineResult& result) {
    std::string_view arg = args[i];
    std::string_view name = arg;
    std::optional<std::string_view> attached;
    std::size_t equals = arg.find('=');
    // The cut is at the first "=", so "--title=a=b" gives the name "--title" and the value "a=b".
    // An option with a single "-" is looked up whole, "=" included.
    if (arg.starts_with("--") && equals != std::string_view::npos) {
        name = arg.substr(0, equals);
        attached = arg.substr(equals + 1);
    }
    const OptionRow* row = rowNamed(rows, name);
    if (row == nullptr) {
        result.error = "unknown option " + excerpt(name);
        return false;
    }
    if (row->value.empty() && attached) {
        result.error = std::string(name) + " takes no value";
        return false;
    }
    std::optional<std::string_view> value = attached;
    bool valueNeeded = !row->value.empty() && !row->valueIsOptional;
    // The next argument is taken as it stands, even one that starts with "-", so "-" can be a
    // value. An optional value is read only after "=", since the next argument could be the data
    // file.
    if (valueNeeded && !value && i + 1 < args.size()) {
        value = args[++i];
    }
    if ((valueNeeded && !value) || (value && value->empty() && !mayBeEmpty(row->value))) {
        result.error = std::string(name) + " needs " + std::string(valueCalled(row->value));
        return false;
    }
    // Such a row stores nothing and is not noted as given; the caller sees the changed action and
    // stops.
    if (row->action != CommandLineAction::Run) {
        result.action = row->action;
        return true;
    }
    // The row's name is noted rather than the typed one, so the short and the long form count as
    // one option. The view points at the table's text, which must outlive the result.
    noteGiven(result.line, row->name);
    return row->set(result.line, value.value_or(""), result.error);
}

// What no single option can tell: an argument after the options, and two
// outputs that would overwrite each other.
bool checkTheWhole(const std::vector<std::string>& args, CommandLineResult& result) {
    const CommandLine& line = result.line;
    if (line.png && line.report && (line.pngPath == line.reportPath || sameOutputFile(line.pngPath, line.reportPath))) {
        // If just one path is "-", the message names the other: --png /dev/stdout with --report -
        // reports "/dev/stdout". Only two "-" give the standard output text.
        const std::string& named = line.reportPath == "-" ? line.pngPath : line.reportPath;
        result.error = named == "-" ? "--png and --report both write to standard output"
                                    : "--png and --report name the same file: " + named;
        return false;
    }
    // Decimal commas need a separator that is neither "," nor a blank, which
    // group their thousands.
    if (line.decimalComma && line.separator && *line.separator != FieldSeparator::Semicolon &&
        *line.separator != FieldSeparator::Tab) {
        result.error = "--decimal-comma needs the separator ; or tab";
        return false;
    }
    if (line.xColumns.xColumn != 0 && line.xColumns.xColumn == line.xColumns.labelColumn) {
        result.error = "--x and --labels name the same column";
        return false;
    }
    if (line.xTimeGiven && line.xColumns.xColumn == 0) {
        result.error = "--x-time needs --x, the column of the times";
        return false;
    }
    // The points shown are at most those a file may have.
    if (line.lastPoints > std::max(line.maxPoints, MaxPoints)) {
        result.error = "--last " + std::to_string(line.lastPoints) + " is more than the " +
                       std::to_string(std::max(line.maxPoints, MaxPoints)) +
                       " points shown; raise --max-points to show more";
        return false;
    }
    if (line.follow && line.load) {
        result.error = "--follow: a saved scan is not followed";
        return false;
    }
    if (line.load && line.hasArgument) {
        result.error = "--load takes the place of the DIRECTORY argument: give one or the other";
        return false;
    }
    // The size counts the program's name, so "vp" alone passes, while "vp --csv" or "vp --" is an
    // error.
    if (args.size() > 1 && !line.hasArgument && !line.load) {
        result.error = "missing the DATAFILE or DIRECTORY argument";
        return false;
    }
    return true;
}

}  // namespace

CommandLineResult parseCommandLine(const std::vector<std::string>& args, std::span<const OptionRow> rows) {
    CommandLineResult result;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty string are arguments, not options, and so is everything after
        // "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            takeArgument(result.line, arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (!takeOption(args, i, rows, result)) {
            result.action = CommandLineAction::UsageError;
            return result;
        } else if (result.action != CommandLineAction::Run) {
            return result;
        }
    }
    if (!checkTheWhole(args, result)) {
        result.action = CommandLineAction::UsageError;
    }
    return result;
}

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    return parseCommandLine(args, optionTable());
}
