// The PNG a whole --png run writes: the screen as it is, a file that
// cannot be written said so, none after a failure message.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/png_reading.h"
#include "tests/app/program_run.h"

namespace {

namespace fs = std::filesystem;

// The process id in the folder name keeps test processes running side by side apart. An existing
// folder is no error for create_directories, so each call may repeat it.
fs::path scratch(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("vp_png_program_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

struct ScreenSizeCase {
    std::vector<std::string> options;
    int height;
};

TEST(PngOutput, TheProgramWritesTheScreenAsItIs) {
    const ScreenSizeCase cases[] = {{{}, 480}, {{"--ega"}, 350}};
    for (const ScreenSizeCase& c : cases) {
        // The height in the name gives each case its own file, so the second cannot pass on the
        // first one's picture.
        fs::path path = scratch("chart" + std::to_string(c.height) + ".png");
        std::vector<std::string> args = {"vp", "--png", path.string(), "--keys", "B"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // The path is relative, so the test has to run from the directory that holds examples.
        args.push_back("examples/six-sets.txt");
        RunResult r = runCaptured(args);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output, "");
        DecodedPng png = readPng(path);
        EXPECT_EQ(png.height, c.height);
        expectSameAsScreen(png, r.ended.canvas.screen);
    }
}

TEST(PngOutput, TheProgramSaysSoWhenThePngCannotBeWritten) {
    // scratch creates only its own folder, so the parent of chart.png does not exist and the write
    // has to fail.
    fs::path path = scratch("no-such-folder") / "chart.png";
    RunResult r = runCaptured({"vp", "--png", path.string(), "examples/six-sets.txt"});
    EXPECT_EQ(r.exitCode, 1);
    // Position 0 means the output begins with this text; the reason after the colon is left open.
    EXPECT_EQ(r.output.find("Cannot write PNG file " + path.string() + ": "), 0u) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1);
    EXPECT_FALSE(fs::exists(path));
    // No partly written file may stay beside the target either.
    EXPECT_FALSE(fs::exists(path.string() + ".partial"));
}

TEST(PngOutput, AFailureMessageWritesNoPng) {
    fs::path path = scratch("failed.png");
    // Clears a leftover from an earlier process with the same id, which would fail the last check;
    // removing a missing file is no error.
    fs::remove(path);
    RunResult r = runCaptured({"vp", "--png", path.string(), "no/such/data/file"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "Data file not found\n");
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
