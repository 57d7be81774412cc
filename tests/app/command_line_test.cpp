/*
 * Checks how the words of a command line become an action, an error text and a filled-in
 * CommandLine. Most tests build the words with argv, parse them and compare single fields, while
 * tables of cases cover the error wordings and the different ways of writing one option. One test
 * hands the parser a small option table of its own, whose setters write to vectors shared at
 * namespace scope and therefore cleared first. The last test runs the whole program and compares
 * its notes. Tests that need real files make a directory named after the process and remove it at
 * the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/option_table.h"
#include "platform/keyboard.h"
#include "tests/app/program_run.h"

namespace {

// Puts the program name in front, as a real argument list has it, so a test writes only the words
// after it. The words are copied into strings, and the pointers need to live no longer than the
// call.
std::vector<std::string> argv(std::initializer_list<const char*> words) {
    std::vector<std::string> args = {"vp"};
    args.insert(args.end(), words.begin(), words.end());
    return args;
}

TEST(CommandLine, OptionsAndTheArgument) {
    // An option that needs a value takes the next word, so out.png and B are not counted as
    // arguments. That leaves data.txt as the argument and more as the single extra one.
    CommandLineResult r = parseCommandLine(argv({"--ega", "--png", "out.png", "--keys", "B", "data.txt", "more"}));
    ASSERT_EQ(r.action, CommandLineAction::Run);
    EXPECT_TRUE(r.line.ega);
    EXPECT_TRUE(r.line.png);
    EXPECT_EQ(r.line.pngPath, "out.png");
    ASSERT_EQ(r.line.keys.size(), 1u);
    EXPECT_EQ(r.line.keys[0].code, 'B');
    EXPECT_TRUE(r.line.hasArgument);
    EXPECT_EQ(r.line.argument, "data.txt");
    EXPECT_EQ(r.line.extraArguments, 1);
    EXPECT_EQ(r.line.firstExtraArgument, "more");
    EXPECT_FALSE(r.line.fullscreen);

    // Options are also recognised after the argument, and the argument keeps its place.
    r = parseCommandLine(argv({"data.txt", "--fullscreen"}));
    EXPECT_EQ(r.line.argument, "data.txt");
    EXPECT_TRUE(r.line.fullscreen);
    EXPECT_EQ(r.line.extraArguments, 0);

    // After a bare -- each word is an argument, even one spelled like a known option.
    r = parseCommandLine(argv({"--", "--ega"}));
    EXPECT_EQ(r.line.argument, "--ega");
    EXPECT_FALSE(r.line.ega);

    // The -- itself is not counted: a is the argument, and -b, --ega and c make three extra ones.
    r = parseCommandLine(argv({"a", "--", "-b", "--ega", "c"}));
    EXPECT_EQ(r.line.argument, "a");
    EXPECT_FALSE(r.line.ega);
    EXPECT_EQ(r.line.extraArguments, 3);
    EXPECT_EQ(r.line.firstExtraArgument, "-b");

    // A single dash is an ordinary argument, not an option without a name.
    r = parseCommandLine(argv({"-"}));
    EXPECT_EQ(r.line.argument, "-");

    // With no words at all the result is still Run, and hasArgument tells the caller that nothing
    // was named. Options without an argument are a usage error instead, as the UsageErrors table
    // shows.
    r = parseCommandLine(argv({}));
    EXPECT_EQ(r.action, CommandLineAction::Run);
    EXPECT_FALSE(r.line.hasArgument);

    // Help and version need no argument, and -h counts even when it comes after one.
    EXPECT_EQ(parseCommandLine(argv({"x", "-h"})).action, CommandLineAction::Help);
    EXPECT_EQ(parseCommandLine(argv({"--help"})).action, CommandLineAction::Help);
    EXPECT_EQ(parseCommandLine(argv({"--version"})).action, CommandLineAction::Version);
}

TEST(CommandLine, DataFileOptions) {
    CommandLineResult r = parseCommandLine(argv({"data.txt"}));
    EXPECT_FALSE(r.line.csv);
    EXPECT_FALSE(r.line.separator);
    EXPECT_TRUE(r.line.columns.empty());
    EXPECT_FALSE(r.line.hasTitle);

    r = parseCommandLine(argv({"--csv", "--columns", "3,1-2", "--title", "", "data.csv"}));
    ASSERT_EQ(r.action, CommandLineAction::Run);
    EXPECT_TRUE(r.line.csv);
    EXPECT_FALSE(r.line.separator);
    // The columns stay in the order written and a range is opened up in place, so 3,1-2 becomes 3,
    // 1, 2 and is not sorted.
    EXPECT_EQ(r.line.columns, (std::vector<int>{3, 1, 2}));
    // An empty title is a title that was given. Only hasTitle tells it from no --title at all,
    // since the text is empty both times.
    EXPECT_TRUE(r.line.hasTitle);
    EXPECT_EQ(r.line.title, "");
    EXPECT_EQ(r.line.argument, "data.csv");

    // --separator alone is enough for the format.
    r = parseCommandLine(argv({"--separator", "blank", "--title", "Rain 2026", "data.txt"}));
    EXPECT_TRUE(r.line.csv);
    EXPECT_EQ(r.line.separator, FieldSeparator::Blanks);
    EXPECT_EQ(r.line.title, "Rain 2026");
    EXPECT_EQ(parseCommandLine(argv({"--separator", ";", "x"})).line.separator, FieldSeparator::Semicolon);

    // --decimal-comma is the format too, with ";" or a tab.
    r = parseCommandLine(argv({"--decimal-comma", "data.csv"}));
    ASSERT_EQ(r.action, CommandLineAction::Run);
    EXPECT_TRUE(r.line.csv);
    EXPECT_TRUE(r.line.decimalComma);
    EXPECT_FALSE(parseCommandLine(argv({"--csv", "data.csv"})).line.decimalComma);
    r = parseCommandLine(argv({"--separator", "tab", "--decimal-comma", "data.csv"}));
    EXPECT_EQ(r.action, CommandLineAction::Run);
    EXPECT_EQ(r.line.separator, FieldSeparator::Tab);

    // The x column, its times, the labels and the y range.
    r = parseCommandLine(argv({"--x", "3", "--labels=1", "--x-time", "%d/%m/%y %H:%M", "--y-range", "-5:1e3", "d"}));
    EXPECT_EQ(r.action, CommandLineAction::Run) << r.error;
    EXPECT_EQ(r.line.xColumns.xColumn, 3);
    EXPECT_EQ(r.line.xColumns.labelColumn, 1);
    EXPECT_EQ(r.line.xColumns.timeText, TimeText::Pattern);
    // The pattern has one stretch of blanks, between the date and the time of day.
    EXPECT_EQ(r.line.xColumns.pattern.blankRuns, 1);
    // given says that the option was used and automatic that its value was auto, so a range
    // written out sets only the first.
    EXPECT_TRUE(r.line.yRange.given && !r.line.yRange.automatic);
    // The value begins with a dash and is still taken as the range, because the option needs one.
    // It is split at the colon, and 1e3 is read as 1000.
    EXPECT_EQ(r.line.yRange.low, -5.0);
    EXPECT_EQ(r.line.yRange.high, 1000.0);
    r = parseCommandLine(argv({"--x", "1", "--x-time=epoch", "--y-range", "auto", "d"}));
    EXPECT_EQ(r.line.xColumns.timeText, TimeText::Epoch);
    EXPECT_TRUE(r.line.yRange.automatic);
    r = parseCommandLine(argv({"--y-range", ":100", "d"}));
    // An end left out stays without a value instead of becoming 0, so :100 differs from 0:100. The
    // case 0: below shows the same for the high end.
    EXPECT_FALSE(r.line.yRange.low.has_value());
    EXPECT_EQ(r.line.yRange.high, 100.0);
    r = parseCommandLine(argv({"--y-range=0:", "d"}));
    EXPECT_EQ(r.line.yRange.low, 0.0);
    EXPECT_FALSE(r.line.yRange.high.has_value());

    // --columns works without --csv too.
    r = parseCommandLine(argv({"--columns", "7", "data.txt"}));
    // Unlike --separator and --decimal-comma, choosing columns does not switch the format to CSV.
    EXPECT_FALSE(r.line.csv);
    EXPECT_EQ(r.line.columns, (std::vector<int>{7}));
}

TEST(CommandLine, DiskScanOptions) {
    CommandLineResult r = parseCommandLine(argv({"--threads", "16", "--disk-usage", "--report", "-", "/usr"}));
    ASSERT_EQ(r.action, CommandLineAction::Run);
    EXPECT_EQ(r.line.threads, 16);
    EXPECT_TRUE(r.line.diskUsage);
    EXPECT_TRUE(r.line.report);
    EXPECT_EQ(r.line.reportPath, "-");
    EXPECT_EQ(r.line.argument, "/usr");
    r = parseCommandLine(argv({"/usr"}));
    // 0 means that no thread count was given. It cannot be mistaken for a typed value, because
    // --threads accepts 1 to 1024 only.
    EXPECT_EQ(r.line.threads, 0);
    EXPECT_FALSE(r.line.diskUsage);
    EXPECT_FALSE(r.line.report);
}

TEST(CommandLine, UsageErrors) {
    // Each row pairs a command line with its whole error text, so a change of wording has to be
    // made here too. Limits are tried just outside the allowed range, such as 0 and 1025 threads,
    // and --last 6429 against the 6428 points shown when --max-points is not given.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {argv({"--bogus", "x"}), "unknown option --bogus"},
        {argv({"-x"}), "unknown option -x"},
        {argv({"x", "--png"}), "--png needs a file name"},
        {argv({"--png", ""}), "--png needs a file name"},
        {argv({"--keys"}), "--keys needs a value"},
        {argv({"--keys", "{Nope}", "x"}), "--keys: unknown key name {Nope}"},
        {argv({"--separator", "|", "x"}), "--separator: unknown separator \"|\" (one of , ; tab blank)"},
        {argv({"x", "--separator"}), "--separator needs a value"},
        {argv({"--columns", "0", "x"}),
         "--columns: \"0\": \"0\" is not a column number (1 to 10000) or a range such as 2-4"},
        {argv({"--columns"}), "--columns needs a value"},
        {argv({"x", "--title"}), "--title needs a value"},
        {argv({"x", "--threads"}), "--threads needs a number"},
        {argv({"--threads", "0", "x"}), "--threads: 0 is not a number from 1 to 1024"},
        {argv({"--threads", "1025", "x"}), "--threads: 1025 is not a number from 1 to 1024"},
        {argv({"--threads", "4x", "x"}), "--threads: 4x is not a number from 1 to 1024"},
        {argv({"--threads", "-2", "x"}), "--threads: -2 is not a number from 1 to 1024"},
        {argv({"--report", "", "x"}), "--report needs a file name"},
        {argv({"x", "--report"}), "--report needs a file name"},
        // a comma or a blank cannot separate decimal commas, in either order
        {argv({"--decimal-comma", "--separator", ",", "x"}), "--decimal-comma needs the separator ; or tab"},
        {argv({"--separator", "blank", "--decimal-comma", "x"}), "--decimal-comma needs the separator ; or tab"},
        {argv({"--png=", "x"}), "--png needs a file name"},
        {argv({"--threads=", "x"}), "--threads needs a number"},
        {argv({"--ega=yes", "x"}), "--ega takes no value"},
        {argv({"--help=me"}), "--help takes no value"},
        {argv({"--bogus=1", "x"}), "unknown option --bogus"},
        {argv({"-h=1"}), "unknown option -h=1"},
        {argv({"---png", "x"}), "unknown option ---png"},
        {argv({"--png", "out.png"}), "missing the DATAFILE or DIRECTORY argument"},
        {argv({"--"}), "missing the DATAFILE or DIRECTORY argument"},
        {argv({"--png", "-", "--report", "-", "x"}), "--png and --report both write to standard output"},
        {argv({"--report=a.txt", "--png", "a.txt", "x"}), "--png and --report name the same file: a.txt"},
        {argv({"--x", "0", "d"}), "--x: \"0\" is not a column number (1 to 10000)"},
        {argv({"--x", "a", "d"}), "--x: \"a\" is not a column number (1 to 10000)"},
        {argv({"--labels", "10001", "d"}), "--labels: \"10001\" is not a column number (1 to 10000)"},
        {argv({"--x", "2", "--labels", "2", "d"}), "--x and --labels name the same column"},
        {argv({"--x-time", "epoch", "d"}), "--x-time needs --x, the column of the times"},
        {argv({"--x", "1", "--x-time", "%d.%m", "d"}),
         "--x-time: \"%d.%m\": a month or day without a year (%Y or %y)"},
        {argv({"--x", "1", "--x-time", "%Y %q", "d"}), "--x-time: \"%Y %q\": unknown conversion %q"},
        {argv({"--x", "1", "--x-time=", "d"}), "--x-time: \"\": no date or time in it (such as %Y-%m-%d %H:%M)"},
        {argv({"--y-range", "10", "d"}),
         "--y-range: \"10\" is not LO:HI (numbers, either one left out: 0: or :100) or auto"},
        {argv({"--y-range", "a:b", "d"}),
         "--y-range: \"a:b\" is not LO:HI (numbers, either one left out: 0: or :100) or auto"},
        {argv({"--y-range", "1:2:3", "d"}),
         "--y-range: \"1:2:3\" is not LO:HI (numbers, either one left out: 0: or :100) or auto"},
        {argv({"--y-range", "100:75", "d"}), "--y-range: \"100:75\": the low end must lie below the high end"},
        {argv({"--y-range", "5:5", "d"}), "--y-range: \"5:5\": the low end must lie below the high end"},
        {argv({"--max-points", "0", "d"}), "--max-points: \"0\" is not a number from 1 to 100000000"},
        {argv({"--max-points", "100000001", "d"}), "--max-points: \"100000001\" is not a number from 1 to 100000000"},
        {argv({"--max-points", "1e6", "d"}), "--max-points: \"1e6\" is not a number from 1 to 100000000"},
        {argv({"--max-points", ",", "d"}), "--max-points: \",\" is not a number from 1 to 100000000"},
        // the points shown are at most those a file may have
        {argv({"--last", "0", "d"}), "--last: \"0\" is not a number from 1 to 100000000"},
        {argv({"--last", "6429", "d"}), "--last 6429 is more than the 6428 points shown; raise --max-points to show more"},
        {argv({"--max-points", "9000", "--last", "9001", "d"}),
         "--last 9001 is more than the 9000 points shown; raise --max-points to show more"},
        {argv({"--follow", "--load", "scan.json"}), "--follow: a saved scan is not followed"},
    };
    // EXPECT lets the remaining rows run after a failure, and the expected text serves as the
    // label that tells which row it was.
    for (const auto& [args, error] : cases) {
        CommandLineResult r = parseCommandLine(args);
        EXPECT_EQ(r.action, CommandLineAction::UsageError) << error;
        EXPECT_EQ(r.error, error);
    }
}

// What a parse set, as one text a table can compare.
std::string described(const CommandLineResult& r) {
    // Two parses count as equal when the texts made here are equal, so a field takes part in the
    // comparison only if it is written out below.
    const CommandLine& l = r.line;
    std::string keys;
    for (const ScriptedKey& key : l.keys) {
        // A plain key with code 66 and count 1 becomes 66*1, and an extended one x66*1, so the two
        // kinds cannot be mixed up.
        keys += (key.extended ? "x" : "") + std::to_string(key.code) + "*" + std::to_string(key.count) + " ";
    }
    std::string columns;
    for (int column : l.columns) {
        columns += std::to_string(column) + " ";
    }
    std::string given;
    // A string_view has to be made into a string before text can be added to it with a plus sign.
    for (std::string_view name : l.givenOptions) {
        given += std::string(name) + " ";
    }
    // The bars and labels keep neighbouring fields apart, and -1 stands for no separator given.
    // The option names come last, so two parses must also agree on which options were used and in
    // what order.
    return std::to_string(static_cast<int>(r.action)) + "|" + r.error + "|" + l.argument + "|png " +
           std::to_string(l.png) + l.pngPath + "|keys " + keys + "|ega " + std::to_string(l.ega) + "|csv " +
           std::to_string(l.csv) + "|sep " + std::to_string(l.separator ? static_cast<int>(*l.separator) : -1) +
           "|columns " + columns + "|title " + std::to_string(l.hasTitle) + l.title + "|threads " +
           std::to_string(l.threads) + "|report " + std::to_string(l.report) + l.reportPath + "|given " + given;
}

// A long option's value after "=" is the value given as the next argument;
// everything after the first "=" is the value, whatever it holds.
TEST(CommandLine, ValuesAfterAnEqualsSign) {
    // Both command lines of a row must parse to the same result. With --title== the split is at
    // the first equals sign, which leaves = as the title. In the last two rows the two ways of
    // writing change places, which does not matter to the comparison.
    const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
        {argv({"--png=out.png", "d"}), argv({"--png", "out.png", "d"})},
        {argv({"--png=-", "d"}), argv({"--png", "-", "d"})},
        {argv({"--keys=B{Right 5}", "d"}), argv({"--keys", "B{Right 5}", "d"})},
        {argv({"--keys=", "d"}), argv({"--keys", "", "d"})},
        {argv({"--title=a=b", "d"}), argv({"--title", "a=b", "d"})},
        {argv({"--title==", "d"}), argv({"--title", "=", "d"})},
        {argv({"--title=", "d"}), argv({"--title", "", "d"})},
        {argv({"--separator=;", "--columns=2-3", "d"}), argv({"--separator", ";", "--columns", "2-3", "d"})},
        {argv({"--threads=8", "--report=r.txt", "d"}), argv({"--threads", "8", "--report", "r.txt", "d"})},
        // A value is taken whole, also one that looks like an option.
        {argv({"--title", "--ega", "d"}), argv({"--title=--ega", "d"})},
        {argv({"--keys", "--", "d"}), argv({"--keys=--", "d"})},
    };
    for (const auto& [joined, apart] : cases) {
        CommandLineResult r = parseCommandLine(joined);
        // Checked on its own because two parses that fail alike would also give equal texts.
        // joined[1] is the first word after the program name and labels the row.
        EXPECT_EQ(r.action, CommandLineAction::Run) << joined[1] << ": " << r.error;
        EXPECT_EQ(described(r), described(parseCommandLine(apart))) << joined[1];
    }
    // Equal results alone would not show that --ega was taken as the title, so the title and the
    // untouched flag are looked at directly.
    CommandLineResult r = parseCommandLine(argv({"--title", "--ega", "d"}));
    EXPECT_EQ(r.line.title, "--ega");
    EXPECT_FALSE(r.line.ega);
}

TEST(CommandLine, EachOptionGivenIsNamedOnceInOrder) {
    CommandLineResult r =
        parseCommandLine(argv({"--title", "a", "--ega", "--title=b", "-h"}));
    // The -h at the end decides the action although valid options come before it, and the absent
    // data file is not reported.
    EXPECT_EQ(r.action, CommandLineAction::Help);
    r = parseCommandLine(argv({"--title", "a", "--ega", "--title=b", "--separator", ",", "d"}));
    // --title appears twice but is listed once, at the place of its first use, while its value is
    // the later one, b.
    EXPECT_EQ(r.line.givenOptions, (std::vector<std::string_view>{"--title", "--ega", "--separator"}));
    EXPECT_EQ(r.line.title, "b");
}

// --png and --report may not write one file: the same name, or two names of
// one existing file, or of one entry not made yet.
TEST(CommandLine, PngAndReportNeedTwoFiles) {
    // The process id in the name keeps two test runs at the same time out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vp_outputs_" + std::to_string(::getpid()));
    // Makes the outer directory and sub in one call. sub has to exist for a path such as
    // sub/../kept.png to lead anywhere.
    std::filesystem::create_directories(dir / "sub");
    std::ofstream(dir / "kept.png") << "x";
    // A hard link can only be made to an existing file, so kept.png is written first. Afterwards
    // kept.png, linked.png and symbolic.png all lead to one file.
    std::filesystem::create_hard_link(dir / "kept.png", dir / "linked.png");
    std::filesystem::create_symlink(dir / "kept.png", dir / "symbolic.png");
    // Holds the same text as kept.png, so the pair of them shows that files are told apart by
    // identity and not by content.
    std::ofstream(dir / "other.png") << "x";
    const std::string d = dir.string();
    struct Case {
        std::string png;
        std::string report;
        bool clash;
    };
    // The rows go from names of an existing file to names of a file not made yet, where only the
    // path can show that both mean one entry. The device rows show that two different devices may
    // be used together, but the same one twice may not.
    const Case cases[] = {
        {d + "/kept.png", d + "/kept.png", true},
        {d + "/kept.png", d + "/linked.png", true},
        {d + "/kept.png", d + "/symbolic.png", true},
        {d + "/kept.png", d + "/sub/../kept.png", true},
        {d + "/new.png", d + "/./new.png", true},
        {d + "/new.png", d + "/sub/../new.png", true},
        {d + "/kept.png", d + "/other.png", false},
        {d + "/new.png", d + "/sub/new.png", false},
        {d + "/new.png", d + "/kept.png", false},
        {"/dev/null", "-", false},
        {"/dev/null", "/dev/zero", false},
        {"/dev/null", "/dev/null", true},
        {"-", "-", true},
    };
    for (const Case& c : cases) {
        // The x is there as the data argument, since without one each row would be a usage error
        // and the rows without a clash would fail.
        CommandLineResult r = parseCommandLine(argv({"--png", c.png.c_str(), "--report", c.report.c_str(), "x"}));
        EXPECT_EQ(r.action == CommandLineAction::UsageError, c.clash) << c.png << " " << c.report << ": " << r.error;
    }
    std::filesystem::remove_all(dir);
}

// The table's kinds of option that no row of today's has: one given many
// times, and one whose value is optional.
std::vector<std::string> excluded;
// Gets one entry for each --follow, in order, and an empty one where no value was written. The
// setters in testRows capture nothing, so what they receive is collected at namespace scope.
std::vector<std::string> followed;

// The named fields have to keep the order in which OptionRow declares them, and those left out
// take their defaults.
constexpr OptionRow testRows[] = {
    {.name = "--exclude",
     .value = "PATTERN",
     .help = "leave out what PATTERN matches (may be given more than once)",
     .set = [](CommandLine&, std::string_view value, std::string&) {
         // emplace_back builds a string from the view, so the list owns its text and does not
         // depend on how long the parsed words live.
         excluded.emplace_back(value);
         return true;
     }},
    {.name = "--follow",
     .value = "N",
     .valueIsOptional = true,
     .help = "keep reading, every N seconds (default 1)",
     .set = [](CommandLine&, std::string_view value, std::string&) {
         followed.emplace_back(value);
         return true;
     }},
    {.name = "--quiet",
     .shortName = "-q",
     .help = "say nothing",
     .set = [](CommandLine& line, std::string_view, std::string&) {
         // Borrows the ega flag as a visible sign that the setter ran and was handed the line
         // being filled in.
         line.ega = true;
         return true;
     }},
};

TEST(CommandLine, RepeatedAndOptionalValues) {
    // The lists outlive a test, so entries from an earlier pass, for example when the tests are
    // repeated in one process, would spoil the comparison.
    excluded.clear();
    followed.clear();
    CommandLineResult r = parseCommandLine(
        argv({"--exclude", "*.o", "--follow", "--exclude=.git", "--follow=5", "-q", "data.txt", "--follow"}),
        testRows);
    ASSERT_EQ(r.action, CommandLineAction::Run) << r.error;
    EXPECT_EQ(excluded, (std::vector<std::string>{"*.o", ".git"}));
    // A bare --follow gives an empty value, both before another option and as the last word, and
    // only --follow=5 delivers the 5.
    EXPECT_EQ(followed, (std::vector<std::string>{"", "5", ""}));
    EXPECT_TRUE(r.line.ega);
    EXPECT_EQ(r.line.argument, "data.txt");
    EXPECT_EQ(r.line.extraArguments, 0);
    // The short -q is recorded under its long name --quiet, and the repeated options appear once
    // each.
    EXPECT_EQ(r.line.givenOptions, (std::vector<std::string_view>{"--exclude", "--follow", "--quiet"}));

    // An equals sign with nothing after it is an error, although --follow with no equals sign is
    // fine.
    EXPECT_EQ(parseCommandLine(argv({"--follow=", "d"}), testRows).error, "--follow needs a number");
    EXPECT_EQ(parseCommandLine(argv({"d", "--exclude"}), testRows).error, "--exclude needs a value");
    // The table passed in takes the place of the usual one, so even --png is unknown here.
    EXPECT_EQ(parseCommandLine(argv({"--png", "x", "d"}), testRows).error, "unknown option --png");
}

// Options meant for the other kind of argument are named on standard error,
// once each, in the order given; the run is the same as without them.
TEST(CommandLine, OptionsThatDoNotApplySaySo) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vp_scope_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The runs below go through the whole program, so the file has to hold numbers that can really
    // be charted.
    std::ofstream(dir / "a.txt") << "1 2\n3 4\n";
    const std::string data = (dir / "a.txt").string();
    const std::string report = (dir / "report.txt").string();
    struct Case {
        std::vector<std::string> args;
        std::string notes;
    };
    // The first row gives directory options to a data file and the second data file options to a
    // directory; --threads is used twice but noted once, and --png and --ega bring no note. In the
    // last two rows the options fit the argument, so the notes are empty.
    const Case cases[] = {
        {{"vp", "--png", "/dev/null", "--report", report, "--threads", "2", "--disk-usage", "--threads=3", data},
         "vp: ignoring --report: it applies to directories\n"
         "vp: ignoring --threads: it applies to directories\n"
         "vp: ignoring --disk-usage: it applies to directories\n"},
        {{"vp", "--png", "/dev/null", "--title", "T", "--separator", ",", "--columns", "1", "--csv", "--ega",
          dir.string()},
         "vp: ignoring --title: it applies to data files\n"
         "vp: ignoring --separator: it applies to data files\n"
         "vp: ignoring --columns: it applies to data files\n"
         "vp: ignoring --csv: it applies to data files\n"},
        {{"vp", "--png", "/dev/null", "--keys", "B", "--csv", "--title", "T", data}, ""},
        {{"vp", "--png", "/dev/null", "--keys", "x", "--threads", "1", "--disk-usage", dir.string()}, ""},
    };
    for (const Case& c : cases) {
        RunResult r = runCaptured(c.args);
        // An option that does not apply is only noted and does not make the run fail, so the exit
        // code stays 0.
        EXPECT_EQ(r.exitCode, 0) << c.notes;
        EXPECT_EQ(r.notes, c.notes);
    }
    // An ignored --report must not write its file either. This has to be checked before the
    // directory is removed, because afterwards the file would be gone in any case.
    EXPECT_FALSE(std::filesystem::exists(report));
    std::filesystem::remove_all(dir);
}

}  // namespace
