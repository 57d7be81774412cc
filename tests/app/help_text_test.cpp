/*
 * Runs the program with its help and version options and compares the printed text with the tables
 * for keys and options. The captured output is split into lines, which the tests then search or
 * parse. For keys the check goes from the tables to the text. For options it goes from the text to
 * the parser, and a final count ties the text back to the option table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/key_tables.h"
#include "app/option_table.h"
#include "tests/app/program_run.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A closing newline adds no empty last line: "a\nb\n" gives two lines, which the version
    // test's count relies on.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A line that gives the key's name first and its description after it.
bool listsKey(const std::vector<std::string>& lines, std::string_view name, std::string_view description) {
    for (const std::string& line : lines) {
        std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || line.compare(start, name.size(), name) != 0) continue;
        // The name must be followed by a space, so a key "B" is not found in a line starting
        // "Bar". What stands between name and description is left open.
        std::size_t after = start + name.size();
        if (after < line.size() && line[after] == ' ' && line.ends_with(description)) return true;
    }
    return false;
}

TEST(Help, ListsEveryKeyOfTheKeyLoop) {
    RunResult r = runCaptured({"vp", "--help"});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.notes, "");
    std::vector<std::string> lines = linesOf(r.output);
    for (const CommandKey& key : commandKeys) {
        EXPECT_TRUE(listsKey(lines, key.name, key.description)) << key.name;
    }
    for (const MoveKey& key : moveKeys) {
        EXPECT_TRUE(listsKey(lines, key.name, key.description)) << key.name;
    }
    for (const DiskKey& key : diskKeys) {
        // listsKey could never find an empty name: it would look for a space at the line's first
        // non-blank character.
        if (!key.name.empty()) {
            EXPECT_TRUE(listsKey(lines, key.name, key.description)) << key.name;
        }
    }
}

TEST(Help, FitsATerminalAndIsNotTheUsageText) {
    RunResult r = runCaptured({"vp", "-h"});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("Usage: vp [options] DATAFILE|DIRECTORY\n"), std::string::npos);
    for (const std::string& line : linesOf(r.output)) {
        EXPECT_LE(line.size(), 79u) << line;
    }
    EXPECT_EQ(r.output.find("Usage: vp datafilename"), std::string::npos);
}

// Every option the help names is one the command line takes.
TEST(Help, EveryOptionItNamesIsAccepted) {
    RunResult r = runCaptured({"vp", "--help"});
    std::vector<std::string> lines = linesOf(r.output);
    auto first = std::find(lines.begin(), lines.end(), "Options:");
    // Must stop here when the heading is absent, as the loop below starts at first + 1.
    ASSERT_NE(first, lines.end());
    // A name too long for the column stands alone, its text on the next line.
    const std::regex option(R"(^  (--?[a-z-]*)( [A-Z:]+)?(, (--[a-z]+))?(  |$))");
    // A value each option takes, where "B" (a key) is none; --x-time needs --x.
    const std::map<std::string, std::vector<std::string>> values = {
        {"--separator", {"tab"}}, {"--columns", {"2-4"}},        {"--threads", {"2"}},  {"--x", {"1"}},
        {"--labels", {"2"}},      {"--x-time", {"epoch", "--x", "1"}}, {"--y-range", {"0:"}},
        {"--last", {"5"}},        {"--skip-lines", {"2"}},
        {"--max-points", {"100000"}},
    };
    int named = 0;
    for (auto it = first + 1; it != lines.end() && !it->empty(); ++it) {
        // Three leading spaces mark a continuation line; an option's own line has exactly two.
        if (it->starts_with("   ")) continue;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(*it, m, option)) << *it;
        // Groups 1 and 4 are the two spellings: "  -a, --all  " would be parsed once as -a and
        // once as --all.
        for (int spelling : {1, 4}) {
            if (!m[spelling].matched) continue;
            std::vector<std::string> args = {"vp", m[spelling]};
            if (m[2].matched) {
                // Looked up by the first spelling on the line, whichever spelling is being tried.
                const auto value = values.find(m[1]);
                const std::vector<std::string> given = value != values.end() ? value->second : std::vector<std::string>{"B"};
                args.insert(args.end(), given.begin(), given.end());
            }
            // (A saved scan takes the place of the argument.)
            if (m[1] != "--load") args.push_back("data.txt");
            EXPECT_NE(parseCommandLine(args).action, CommandLineAction::UsageError) << *it;
        }
        ++named;
    }
    // Lines are counted, not spellings, so an option added to the table without a help line fails
    // here.
    EXPECT_EQ(named, static_cast<int>(optionTable().size()) + 1);  // the options and "--"
}

TEST(Version, NameThenTheBuildsVersion) {
    RunResult r = runCaptured({"vp", "--version"});
    EXPECT_EQ(r.exitCode, 0);
    std::vector<std::string> lines = linesOf(r.output);
    ASSERT_EQ(lines.size(), 2u) << r.output;
    EXPECT_EQ(lines[0], "Vantplot v1.0");
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(vp [0-9]+\.[0-9]+\.[0-9]+)"))) << lines[1];
}

}  // namespace
