// The notes and errors that quote a long argument of the user's cut it, so
// the line stays readable whatever was typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/excerpt.h"
#include "tests/app/program_run.h"

namespace {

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
