#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "platform/keyboard.h"

namespace {

std::vector<std::string> argv(std::initializer_list<const char*> words) {
    std::vector<std::string> args = {"vp"};
    args.insert(args.end(), words.begin(), words.end());
    return args;
}

TEST(CommandLine, OptionsAndTheArgument) {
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

    r = parseCommandLine(argv({"data.txt", "--fullscreen"}));
    EXPECT_EQ(r.line.argument, "data.txt");
    EXPECT_TRUE(r.line.fullscreen);
    EXPECT_EQ(r.line.extraArguments, 0);

    r = parseCommandLine(argv({"--", "--ega"}));
    EXPECT_EQ(r.line.argument, "--ega");
    EXPECT_FALSE(r.line.ega);

    r = parseCommandLine(argv({"a", "--", "-b", "--ega", "c"}));
    EXPECT_EQ(r.line.argument, "a");
    EXPECT_FALSE(r.line.ega);
    EXPECT_EQ(r.line.extraArguments, 3);
    EXPECT_EQ(r.line.firstExtraArgument, "-b");

    r = parseCommandLine(argv({"-"}));
    EXPECT_EQ(r.line.argument, "-");

    r = parseCommandLine(argv({}));
    EXPECT_EQ(r.action, CommandLineAction::Run);
    EXPECT_FALSE(r.line.hasArgument);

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
    EXPECT_EQ(r.line.columns, (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(r.line.hasTitle);
    EXPECT_EQ(r.line.title, "");
    EXPECT_EQ(r.line.argument, "data.csv");

    // --separator alone is enough for the format.
    r = parseCommandLine(argv({"--separator", "blank", "--title", "Rain 2026", "data.txt"}));
    EXPECT_TRUE(r.line.csv);
    EXPECT_EQ(r.line.separator, FieldSeparator::Blanks);
    EXPECT_EQ(r.line.title, "Rain 2026");
    EXPECT_EQ(parseCommandLine(argv({"--separator", ";", "x"})).line.separator, FieldSeparator::Semicolon);

    // --columns works without --csv too.
    r = parseCommandLine(argv({"--columns", "7", "data.txt"}));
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
    EXPECT_EQ(r.line.threads, 0);
    EXPECT_FALSE(r.line.diskUsage);
    EXPECT_FALSE(r.line.report);
}

TEST(CommandLine, UsageErrors) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {argv({"--bogus", "x"}), "unknown option --bogus"},
        {argv({"-x"}), "unknown option -x"},
        {argv({"x", "--png"}), "--png needs a value"},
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
    };
    for (const auto& [args, error] : cases) {
        CommandLineResult r = parseCommandLine(args);
        EXPECT_EQ(r.action, CommandLineAction::UsageError) << error;
        EXPECT_EQ(r.error, error);
    }
}

}  // namespace
