/*
 * Starts the program in-process with various argument lists and checks the exit code, standard
 * output and notes of each run. Usage errors end with 2, print nothing on standard output and give
 * one note followed by a pointer to the help, while surplus arguments only cause a warning. The
 * usage text is compared directly, without a run. The data file is named by a relative path, so
 * the tests must start in the directory that holds examples/. The display test changes the
 * process's environment, which later tests share.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "platform/console.h"
#include "platform/presenter.h"
#include "tests/app/program_run.h"

namespace {

RunResult run(const std::vector<std::string>& args) { return runCaptured(args); }

std::string usageText() {
    std::string text;
    for (const std::string& line : usageLines()) {
        text += line + "\n";
    }
    return text;
}

TEST(StartUp, UsageTextIsExact) {
    const char* expected =
        "Vantplot v1.0\n"
        "\n"
        "Usage: vp datafilename\n"
        "    or vp directoryname (for disk usage analysis)\n"
        "\n"
        "For example, vp data.doc (to graph points in data.doc)\n"
        "          or vp c:\\  (to graph disk usage on Drive C:)\n"
        "\n"
        "Requires an EGA or VGA system\n"
        "Data file must be a text file containing up to 6 columns (sets)\n"
        "of numbers.  Each column can have up to 6428 numbers.\n";
    EXPECT_EQ(usageText(), expected);
}

constexpr const char* TryHelp = "Try 'vp --help' for more information.\n";

// "vp" alone prints the usage text (DisplayCheck.TheWindowOpensOnlyAtTheFirstPicture);
// options without the argument are a usage error like any other.
TEST(StartUp, OptionsWithoutTheArgumentAreAUsageError) {
    std::filesystem::path png = std::filesystem::temp_directory_path() / ("vp_no_argument_" + std::to_string(::getpid()) + ".png");
    // The argument is missing in two ways: nothing follows the options, or only the "--" that ends
    // them.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"vp", "--png", png.string()}, {"vp", "--png", png.string(), "--"}}) {
        RunResult r = run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.output, "");
        EXPECT_EQ(r.notes, std::string("vp: missing the DATAFILE or DIRECTORY argument\n") + TryHelp);
        // The error comes before anything is drawn, so no picture is left behind.
        EXPECT_FALSE(std::filesystem::exists(png));
    }
}

TEST(StartUp, UsageErrorsGiveOneNoteAndThePointerToTheHelp) {
    // An option's own error wins over what else is wrong: "--columns 0" also lacks the file
    // argument, and the {Sideways} case has a surplus y, yet only the option is noted. The repeat
    // counts 0 and 10001 lie just outside the range at either end.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"vp", "--frobnicate", "x"}, "vp: unknown option --frobnicate\n"},
        {{"vp", "x", "--png"}, "vp: --png needs a file name\n"},
        {{"vp", "--keys", "{Esc", "x"}, "vp: --keys: unclosed brace in \"{Esc\"\n"},
        {{"vp", "--keys", "{Sideways}", "x", "y"}, "vp: --keys: unknown key name {Sideways}\n"},
        {{"vp", "--keys", "{Up 0}", "x"}, "vp: --keys: bad repeat count in {Up 0} (1 to 10000)\n"},
        {{"vp", "--keys", "{Up 10001}", "x"}, "vp: --keys: bad repeat count in {Up 10001} (1 to 10000)\n"},
        {{"vp", "--columns", "0"}, "vp: --columns: \"0\": \"0\" is not a column number (1 to 10000) or a range such as 2-4\n"},
        {{"vp", "--report", "-", "--png", "-", "/usr"}, "vp: --png and --report both write to standard output\n"},
    };
    for (const auto& [args, note] : cases) {
        RunResult r = run(args);
        // args[1] labels a failure, so each case needs at least two arguments.
        EXPECT_EQ(r.exitCode, 2) << args[1];
        EXPECT_EQ(r.output, "") << args[1];
        EXPECT_EQ(r.notes, note + TryHelp);
    }
}

struct ExtraArgumentCase {
    std::vector<std::string> args;
    std::string notes;
};

TEST(StartUp, ExtraArgumentsAreIgnoredWithAWarning) {
    std::filesystem::path png = std::filesystem::temp_directory_path() / ("vp_extra_" + std::to_string(::getpid()) + ".png");
    const std::string data = "examples/six-sets.txt";
    // An option after a surplus argument is still taken as an option: of b.txt, --ega, "c d" and
    // e, three are counted as extra. After "--", -b is a plain argument.
    const ExtraArgumentCase cases[] = {
        {{"vp", "--png", png.string(), data}, ""},
        {{"vp", "--png", png.string(), data, "b.txt"}, "vp: ignoring extra argument b.txt\n"},
        {{"vp", "--png", png.string(), data, "--", "-b"}, "vp: ignoring extra argument -b\n"},
        {{"vp", "--png", png.string(), data, "b.txt", "--ega", "c d", "e"},
         "vp: ignoring 3 extra arguments (first: b.txt)\n"},
    };
    // The run without extras sets the output that the others must match, showing that surplus
    // arguments change the notes alone.
    RunResult alone = run(cases[0].args);
    ASSERT_EQ(alone.exitCode, 0);
    for (const ExtraArgumentCase& c : cases) {
        RunResult r = run(c.args);
        EXPECT_EQ(r.exitCode, 0) << c.notes;
        EXPECT_EQ(r.output, alone.output) << c.notes;
        EXPECT_EQ(r.notes, c.notes);
    }
    std::filesystem::remove(png);
}

TEST(StartUp, NoDisplayAndNoPngGivesTheAdapterMessage) {
    const char* display = std::getenv("DISPLAY");
    // The text is copied because the pointer from getenv may not outlive the unsetenv below;
    // afterwards the pointer only tells whether DISPLAY was set.
    std::string savedDisplay = display != nullptr ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Holds SDL to X11, which cannot open without DISPLAY; otherwise it might choose another
    // driver and find a screen.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    RunResult r = run({"vp", "examples/six-sets.txt"});
    unsetenv("SDL_VIDEODRIVER");
    if (display != nullptr) {
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    }
    windowReleaseVideo();
    EXPECT_EQ(r.exitCode, 1);
    // This message goes to standard output, not to the notes, and the exit code is 1 rather than
    // the 2 of a usage error.
    EXPECT_EQ(r.output, "Sorry, this program requires an EGA or VGA system\n");
}

}  // namespace
