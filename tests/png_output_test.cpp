/*
 * Writes screens to PNG files, reads them back with libpng and compares each pixel with the
 * palette colour of the screen it came from. Some tests draw on the shared screen themselves,
 * others run the whole program in this process and then look at the screen it left behind. That
 * comparison has to come before anything draws again. The failure tests check the reported error
 * and that neither the target nor its ".partial" companion is left on disk.
 */
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/console.h"
#include "platform/palette.h"
#include "platform/png_writer.h"
#include "platform/screen.h"
#include "tests/program_run.h"

namespace {

namespace fs = std::filesystem;

struct DecodedPng {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// Uses libpng's simplified interface, where the order matters: the begin call fills in the size,
// the format is chosen next, and only then does PNG_IMAGE_SIZE give the right buffer size. On
// failure ok stays false.
DecodedPng readPng(const fs::path& path) {
    DecodedPng decoded;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return decoded;
    }
    image.format = PNG_FORMAT_RGB;
    decoded.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr) == 0) {
        return decoded;
    }
    decoded.ok = true;
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    return decoded;
}

// Every pixel of the file is the palette colour of the screen's pixel.
void expectSameAsScreen(const DecodedPng& png, const Screen& s) {
    // A failed assertion leaves only this helper, not the calling test. The size checks must come
    // first, because the loop indexes the file's bytes by the screen's pixel count.
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, s.width);
    ASSERT_EQ(png.height, s.height);
    // Mismatches are counted so that a bad file gives one failure, not one for each pixel.
    int differing = 0;
    for (std::size_t i = 0; i < s.pixels.size(); ++i) {
        const PaletteColour& c = screenPalette[s.pixels[i]];
        if (png.rgb[i * 3] != c.red || png.rgb[i * 3 + 1] != c.green || png.rgb[i * 3 + 2] != c.blue) {
            ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

// The process id in the folder name keeps test processes running at the same time apart.
fs::path scratch(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("vp_png_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

TEST(PngOutput, EveryPaletteColourSurvivesTheFile) {
    resetScreen(64, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Blocks 4 pixels wide shift by one colour a row, so each row holds all 16: x = 8, y =
            // 3 gives 2 + 3 = 5.
            putPixel(x, y, (x / 4 + y) % 16);
        }
    }
    fs::path path = scratch("colours.png");
    std::string error;
    ASSERT_TRUE(writeScreenPng(screen(), path.string(), error)) << error;
    expectSameAsScreen(readPng(path), screen());
    EXPECT_FALSE(fs::exists(path.string() + ".partial"));
}

TEST(PngOutput, AnUnwritablePlaceFailsAndLeavesNoFile) {
    resetScreen(16, 16);
    // Only the scratch folder itself gets created, so the parent of x.png does not exist.
    fs::path path = scratch("missing-folder") / "x.png";
    std::string error;
    EXPECT_FALSE(writeScreenPng(screen(), path.string(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path.string() + ".partial"));
}

struct ScreenSizeCase {
    std::vector<std::string> options;
    int height;
};

TEST(PngOutput, TheProgramWritesTheScreenAsItIs) {
    const ScreenSizeCase cases[] = {{{}, 480}, {{"--ega"}, 350}};
    for (const ScreenSizeCase& c : cases) {
        fs::path path = scratch("chart" + std::to_string(c.height) + ".png");
        std::vector<std::string> args = {"vp", "--png", path.string(), "--keys", "B"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("examples/six-sets.txt");
        RunResult r = runCaptured(args);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output, "");
        DecodedPng png = readPng(path);
        EXPECT_EQ(png.height, c.height);
        expectSameAsScreen(png, screen());
    }
}

TEST(PngOutput, TheProgramSaysSoWhenThePngCannotBeWritten) {
    fs::path path = scratch("no-such-folder") / "chart.png";
    RunResult r = runCaptured({"vp", "--png", path.string(), "examples/six-sets.txt"});
    EXPECT_EQ(r.exitCode, 1);
    // Position 0 means the output starts with this text; the reason after the colon is left open.
    EXPECT_EQ(r.output.find("Cannot write PNG file " + path.string() + ": "), 0u) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path.string() + ".partial"));
}

TEST(PngOutput, AFailureMessageWritesNoPng) {
    fs::path path = scratch("failed.png");
    // Removes any earlier file of this name, so the last check speaks for this run alone.
    fs::remove(path);
    RunResult r = runCaptured({"vp", "--png", path.string(), "no/such/data/file"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "Data file not found\n");
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
