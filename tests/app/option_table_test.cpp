// The manual and the shell completion are written by hand: these checks
// name what they lack when an option is added to (or taken from) the table.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/option_table.h"

namespace {

std::vector<std::string> fileLines(const std::string& relativePath) {
    std::ifstream in(std::string(VP_SOURCE_DIR) + "/" + relativePath);
    EXPECT_TRUE(in.good()) << relativePath;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The words of a manual line as a reader sees them: "\-" is "-", and quotes
// and the macro name are dropped (".BI \-\-png " FILE"" is "--png", "FILE").
std::set<std::string> manualWords(std::string line) {
    std::string plain;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-') {
            plain += '-';
            ++i;
        } else {
            plain += line[i] == '"' ? ' ' : line[i];
        }
    }
    std::set<std::string> words;
    std::istringstream in(plain);
    for (std::string word; in >> word;) {
        if (!word.starts_with('.')) words.insert(word);
    }
    return words;
}

// The lines of the manual section that starts with ".SH NAME".
std::vector<std::string> manualSection(const std::vector<std::string>& manual, const std::string& name) {
    std::vector<std::string> section;
    bool inside = false;
    for (const std::string& line : manual) {
        if (line.starts_with(".SH ")) inside = line == ".SH " + name;
        else if (inside) section.push_back(line);
    }
    return section;
}

bool isOptionWord(const std::string& word) { return word.size() > 1 && word[0] == '-' && word != "--"; }

bool isRowName(const std::string& word) {
    for (const OptionRow& row : optionTable()) {
        if (word == row.name || word == row.shortName) return true;
    }
    return false;
}

TEST(OptionTable, EveryOptionSetsSomethingOrEndsTheParse) {
    for (const OptionRow& row : optionTable()) {
        EXPECT_EQ(row.set != nullptr, row.action == CommandLineAction::Run) << row.name;
    }
}

TEST(OptionTable, TheManualDescribesEveryOption) {
    const std::vector<std::string> manual = fileLines("docs/vp.1");
    // The first line of each entry of OPTIONS, the one after ".TP".
    std::vector<std::set<std::string>> entries;
    const std::vector<std::string> options = manualSection(manual, "OPTIONS");
    for (std::size_t i = 0; i + 1 < options.size(); ++i) {
        if (options[i] == ".TP") entries.push_back(manualWords(options[i + 1]));
    }
    std::set<std::string> synopsis;
    for (const std::string& line : manualSection(manual, "SYNOPSIS")) {
        synopsis.merge(manualWords(line));
    }
    for (const OptionRow& row : optionTable()) {
        bool described = false;
        for (const std::set<std::string>& entry : entries) {
            described = described || (entry.contains(std::string(row.name)) &&
                                      (row.shortName.empty() || entry.contains(std::string(row.shortName))) &&
                                      (row.value.empty() || entry.contains(std::string(row.value))));
        }
        EXPECT_TRUE(described) << "docs/vp.1 has no OPTIONS entry \".TP\" naming " << row.name << " "
                               << row.shortName << " " << row.value;
        EXPECT_TRUE(synopsis.contains(std::string(row.name))) << "docs/vp.1's SYNOPSIS does not name " << row.name;
    }
    for (const std::set<std::string>& entry : entries) {
        for (const std::string& word : entry) {
            EXPECT_TRUE(!isOptionWord(word) || isRowName(word)) << "docs/vp.1 describes " << word << ", no option";
        }
    }
}

// The options the completion offers after "-", and the words of the
// patterns of "case $prev in", the options after which it completes a value
// (or nothing).
struct Completion {
    std::set<std::string> offered;
    std::set<std::string> takingValues;
};

Completion readCompletion() {
    Completion completion;
    bool inCase = false;
    for (const std::string& line : fileLines("packaging/bash-completion/vp")) {
        std::size_t list = line.find("compgen -W '");
        if (list != std::string::npos && line.find("--help") != std::string::npos) {
            std::size_t start = list + 12;
            std::istringstream in(line.substr(start, line.find('\'', start) - start));
            for (std::string word; in >> word;) completion.offered.insert(word);
        }
        std::string trimmed = line.substr(std::min(line.size(), line.find_first_not_of(' ')));
        if (trimmed.starts_with("case $prev in")) inCase = true;
        else if (trimmed == "esac") inCase = false;
        else if (inCase && trimmed.ends_with(')')) {
            std::istringstream in(trimmed.substr(0, trimmed.size() - 1));
            for (std::string word; in >> word;) {
                if (word != "|") completion.takingValues.insert(word);
            }
        }
    }
    return completion;
}

TEST(OptionTable, TheCompletionKnowsEveryOption) {
    const Completion completion = readCompletion();
    ASSERT_FALSE(completion.offered.empty()) << "no option list (compgen -W '... --help ...') in the completion";
    for (const OptionRow& row : optionTable()) {
        for (std::string_view spelling : {row.name, row.shortName}) {
            if (spelling.empty()) continue;
            const std::string name(spelling);
            EXPECT_TRUE(completion.offered.contains(name)) << "the completion does not offer " << name;
            // After an option with a value comes its value, never an option or
            // the data file; after a flag, the rest of the command line.  An
            // optional value follows only after "=", so either may be right.
            if (row.valueIsOptional) continue;
            bool valueOrNothing = !row.value.empty() || row.action != CommandLineAction::Run;
            EXPECT_EQ(completion.takingValues.contains(name), valueOrNothing)
                << name << (valueOrNothing ? " takes a value: name it in" : " takes no value: leave it out of")
                << " the completion's \"case $prev in\"";
        }
    }
    for (const std::string& word : completion.offered) {
        EXPECT_TRUE(word == "--" || isRowName(word)) << "the completion offers " << word << ", no option";
    }
}

}  // namespace
