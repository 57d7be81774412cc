/*
 * Runs the program in-process with chosen arguments and holds its exit code and captured output to
 * what start-up should give when no plot can be made. The usage text is compared once with a
 * literal; the other tests then build their expected output from usageLines(), so a change of
 * wording needs only that literal updated. Usage errors exit with 2, a missing display with 1.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/console.h"
#include "platform/presenter.h"
#include "tests/program_run.h"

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

TEST(StartUp, NoArgumentPrintsTheUsageWithExitTwo) {
    // The process id keeps test processes running side by side from sharing the name.
    std::filesystem::path png = std::filesystem::temp_directory_path() / ("vp_no_argument_" + std::to_string(::getpid()) + ".png");
    RunResult r = run({"vp", "--png", png.string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.output, usageText());
    EXPECT_FALSE(std::filesystem::exists(png));
}

TEST(StartUp, UsageErrorsGiveOneLineThenTheUsage) {
    // In order: an unknown option, an option without its value, an unclosed brace, an unknown key
    // name, and repeat counts of 0 and 10001, outside the accepted range.
    const std::vector<std::string> cases[] = {
        {"vp", "--frobnicate", "x"},
        {"vp", "x", "--png"},
        {"vp", "--keys", "{Esc", "x"},
        {"vp", "--keys", "{Sideways}", "x"},
        {"vp", "--keys", "{Up 0}", "x"},
        {"vp", "--keys", "{Up 10001}", "x"},
    };
    for (const auto& args : cases) {
        RunResult r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args[1];
        std::size_t firstLineEnd = r.output.find('\n');
        // Must stop here on failure: npos + 1 wraps to 0, and the comparison below would then take
        // the whole output.
        ASSERT_NE(firstLineEnd, std::string::npos);
        EXPECT_EQ(r.output.substr(0, 4), "vp: ");
        EXPECT_EQ(r.output.substr(firstLineEnd + 1), usageText()) << args[1];
    }
}

TEST(StartUp, NoDisplayAndNoPngGivesTheAdapterMessage) {
    const char* display = std::getenv("DISPLAY");
    // Copied because the pointer from getenv may not outlive the changes to the environment below.
    std::string savedDisplay = display != nullptr ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Holds SDL to the X11 driver, which can't open a window without DISPLAY.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    RunResult r = run({"vp", "examples/six-sets.txt"});
    unsetenv("SDL_VIDEODRIVER");
    if (display != nullptr) {
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    }
    windowReleaseVideo();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "Sorry, this program requires an EGA or VGA system\n");
}

}  // namespace
