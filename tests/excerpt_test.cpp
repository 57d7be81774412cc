// A long text of the user's is cut where a note or an error quotes it, so the
// line stays readable whatever was typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/excerpt.h"
#include "program_run.h"

namespace {

TEST(Excerpt, CutsLongTextsWithoutSplittingACharacter) {
    struct Case {
        std::string text;
        std::size_t length;
        std::string expected;
    };
    const std::string e = "\xc3\xa9";             // é, 2 bytes
    const std::string clef = "\xf0\x9d\x84\x9e";  // a 4-byte character
    const Case cases[] = {
        {"", 4, ""},
        {"abcd", 4, "abcd"},
        {"abcde", 4, "abcd..."},
        {"ab" + e + "x", 4, "ab" + e + "..."},
        // The cut falls inside é: it moves back to the start of é.
        {"abc" + e, 4, "abc..."},
        {"a" + clef + "b", 4, "a..."},
        {"ab" + clef, 4, "ab..."},
        // Bytes that are no UTF-8 at all are cut at the length.
        {std::string(8, '\x80'), 4, std::string(4, '\x80') + "..."},
        {std::string(30, 'x'), ExcerptLength, std::string(24, 'x') + "..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(excerpt(c.text, c.length), c.expected) << c.text;
    }
}

// The notes that echo an argument: an option's value is cut as a --columns
// list is, a file name only past the length of one file name.
TEST(Excerpt, NotesQuoteALongArgumentInPart) {
    const std::string longName = "/nowhere/" + std::string(5000, 'n');
    const std::string shownName = longName.substr(0, PathExcerptLength) + "...";
    const std::string longOption = "--" + std::string(100, 'o');
    struct Case {
        std::vector<std::string> args;
        std::string notes;
    };
    const Case cases[] = {
        {{"vp", "--png", "/dev/null", longName}, "vp: " + shownName + ": File name too long\n"},
        {{"vp", "--png", "/dev/null", "--report", longName, VP_SOURCE_DIR "/examples"},
         "vp: cannot write the report " + shownName + ": No such file or directory\n"},
        {{"vp", longOption, "x"}, "vp: unknown option --" + std::string(22, 'o') + "...\n"},
        {{"vp", "--columns", std::string(40, '9'), "x"},
         "vp: --columns: \"" + std::string(24, '9') + "...\": \"" + std::string(24, '9') +
             "...\" is not a column number (1 to 10000) or a range such as 2-4\n"},
    };
    for (const Case& c : cases) {
        RunResult run = runCaptured(c.args);
        EXPECT_EQ(run.notes.substr(0, run.notes.find('\n') + 1), c.notes) << c.args[1];
    }
}

}  // namespace
