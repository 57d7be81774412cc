/*
 * Builds the lines of --help and --version as lists of strings; printing them is left to the
 * caller. The option and key sections are walked out of optionTable and the key tables, so a new
 * row with a name appears in the help in its table's order, while the usage, exit status and
 * examples are written out by hand. Small helpers pad the left part of a line so that the texts
 * beside it line up. Nothing here wraps or measures those texts, so their length has to be watched
 * where they are written.
 */
#include "app/help_text.h"

#include <string_view>

#include "app/build_version.h"
#include "app/key_tables.h"
#include "app/option_table.h"
#include "data/data_sets.h"

namespace {

// Where the text of an entry starts, after its option, key or code.
constexpr std::size_t EntryColumn = 18;
constexpr std::size_t ExampleColumn = 42;

// Pads the indented name with blanks up to EntryColumn. "-h, --help" takes 12 columns with its
// indent, so 6 blanks follow and the text starts at column 18, counted from 0. A name of 16
// characters or more still gets one blank, which pushes its text to the right instead of joining
// the two.
std::string entry(std::string_view name, std::string_view text) {
    std::string line = "  ";
    line += name;
    line.append(line.size() < EntryColumn ? EntryColumn - line.size() : 1, ' ');
    line += text;
    return line;
}

// The command must stay below 40 characters. At 40 no blank is left before the text, and beyond
// that the unsigned subtraction wraps to a huge count that append refuses with an exception;
// longExample is there for such commands.
std::string example(std::string_view command, std::string_view text) {
    std::string line = "  ";
    line += command;
    line.append(ExampleColumn - line.size(), ' ');
    line += text;
    return line;
}

// An example whose command takes a line of its own.
std::vector<std::string> longExample(std::string_view command, std::string_view text) {
    return {"  " + std::string(command), std::string(ExampleColumn, ' ') + std::string(text)};
}

std::string continued(std::string_view text) { return std::string(EntryColumn, ' ') + std::string(text); }

// "-h, --help", "--png FILE", "--follow[=N]".
std::string optionSpelling(const OptionRow& option) {
    std::string spelling;
    if (!option.shortName.empty()) {
        spelling.append(option.shortName).append(", ");
    }
    spelling.append(option.name);
    // Tested before the plain value because an option with an optional value has a value name too,
    // and would otherwise be shown as if the value were required.
    if (option.valueIsOptional) {
        spelling.append("[=").append(option.value).append("]");
    } else if (!option.value.empty()) {
        spelling.append(" ").append(option.value);
    }
    return spelling;
}

}  // namespace

std::vector<std::string> helpLines() {
    std::vector<std::string> lines = {
        std::string(ProgramTitle) + ": charts of a data file, or of the disk usage below a directory",
        "",
        "Usage: vp [options] DATAFILE|DIRECTORY",
        "       vp [options] --load FILE",
        "",
        entry("vp DATAFILE", "charts a text file of numbers: up to " + std::to_string(MaxSets) +
                                 " columns, each a set,"),
        continued("up to " + std::to_string(MaxPoints) + " lines, each a point (\"-\": standard input);"),
        continued("with --max-points N up to N lines"),
        entry("vp DIRECTORY", "shows the bytes of the files below DIRECTORY as pies"),
        continued("by extension and by directory, then, after a key, by year"),
        entry("vp --load FILE", "the same of a scan saved by vp --export, ncdu or gdu"),
        "",
        "Options:",
    };
    for (const OptionRow& option : optionTable()) {
        // The 4 stands for the indent and at least two blanks before the text. "--max-points N"
        // has 14 characters and just shares its line; "--decimal-comma" has 15 and gets a line of
        // its own.
        std::string spelling = optionSpelling(option);
        // A name too long for the column stands alone, its text on the next line.
        if (spelling.size() + 4 > EntryColumn) {
            lines.push_back("  " + spelling);
            lines.push_back(continued(option.help));
        } else {
            lines.push_back(entry(spelling, option.help));
        }
    }
    lines.insert(lines.end(), {
        entry("--", "end of the options"),
        "",
        "Keys:",
    });
    for (const CommandKey& key : commandKeys) {
        lines.push_back(entry(key.name, key.description));
    }
    for (const MoveKey& key : moveKeys) {
        lines.push_back(entry(key.name, key.description));
    }
    // Rows without a name are left out: the digits 2 to 9 and 0 are covered by the row named
    // "1..9, 0".
    for (const DiskKey& key : diskKeys) {
        if (!key.name.empty()) {
            lines.push_back(entry(key.name, key.description));
        }
    }
    // These full screen keys are in none of the three key tables, so their line is kept by hand.
    lines.insert(lines.end(), {
        entry("F11, Alt+Enter", "full screen on or off"),
        "",
        "Exit status:",
        entry("0", "a normal end: Esc, the window closed, the PNG written"),
        entry("1", "after a failure message, such as \"Data file not found\""),
        entry("2", "a usage error: no argument, an unknown option, bad --keys"),
        entry("130, 143", "ended by SIGINT or SIGTERM"),
        "",
        "Examples:",
        example("vp sales.txt", "chart sales.txt in a window"),
        example("vp --png bars.png --keys B sales.txt", "write its Bar chart to bars.png"),
        example("vp --csv --columns 2-4 log.csv", "chart columns 2 to 4 of a CSV file"),
        example("vp --csv --x 1 log.csv", "chart it over the times of column 1"),
        example("vp --follow --png live.png app.log", "redraw live.png as app.log grows"),
    });
    // Built apart from the list because longExample gives two lines, while each element of the
    // list is a single one.
    const std::vector<std::string> vmstat =
        longExample("vmstat -n 1 | vp --follow --csv --skip-lines 1 --columns 13-16 -", "the processor's time, live");
    lines.insert(lines.end(), vmstat.begin(), vmstat.end());
    lines.insert(lines.end(), {
        example("vp ~", "the disk usage of your home directory"),
        example("vp --report - --png /dev/null /usr", "its tables as tab-separated lines"),
        example("vp --export srv.json /srv", "show /srv and save its scan"),
        example("vp --load srv.json", "look at that scan on another machine"),
        "",
        "The manual page vp(1) describes the data file format and every key.",
    });
    return lines;
}

std::vector<std::string> versionLines() { return {ProgramTitle, std::string("vp ") + BuildVersion}; }
