// Whole screens drawn by the program against the pictures in tests/golden/
// (drawn again by tools/regen-goldens.sh after a deliberate change).
#include <gtest/gtest.h>
#include <unistd.h>

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "app/run_state.h"
#include "platform/palette.h"
#include "platform/png_writer.h"
#include "platform/screen.h"

namespace {

// What draws the pictures again after a deliberate change, run from the
// source tree with the program just built.
const std::string RedrawCommand = std::string("tools/regen-goldens.sh ") + VP_BINARY;

// One line of cases.txt. The name is also the stem of the golden picture and of the two pictures
// written on a mismatch, so it has to be unique and usable as a file name.
struct GoldenCase {
    std::string name;
    std::vector<std::string> args;
};

// A list that cannot be opened gives no cases, since the first getline fails; the test asserts
// that the result is not empty, so it cannot pass with nothing compared.
std::vector<GoldenCase> goldenCases() {
    std::ifstream in(std::string(VP_SOURCE_DIR) + "/tests/golden/cases.txt");
    std::vector<GoldenCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        GoldenCase c;
        words >> c.name;
        // Arguments are split at whitespace with no quoting, so none can contain a space: "bars -w
        // 3 a.txt" gives the name bars and the arguments -w, 3 and a.txt.
        for (std::string w; words >> w;) {
            c.args.push_back(w);
        }
        cases.push_back(c);
    }
    return cases;
}

// Rows lie top to bottom without padding, three bytes a pixel, so pixel (x, y) starts at (y *
// width + x) * 3.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<png_byte> rgb;
};

// Uses libpng's simplified reading, which needs a zeroed image with its version set. On false the
// picture may be partly filled and must not be used.
bool readPng(const std::string& path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return false;
    }
    // The format is set after the header is read and before the buffer is sized, because
    // PNG_IMAGE_SIZE depends on it. Whatever the file stores is converted to RGB; 640x480 needs
    // 921600 bytes.
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    bool ok = png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// Where the pictures of a failing case go: a directory of this run's own.
std::string failureDirectory() {
    // Kept for the whole process, so all failing cases share one directory and a run without
    // failures creates none.
    static std::string directory;
    if (directory.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vp_golden_XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            directory = pattern;
        }
    }
    return directory;
}

// The difference of two pictures as a screen: white where they differ, dark
// grey where they agree on something drawn, black where both are black.
Screen differencePicture(const Screen& actual, const Picture& golden) {
    // The copy brings the width and height along. The golden picture must have the same size,
    // since both are read by one index; the test asserts this before calling.
    Screen difference = actual;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        const PaletteColour& p = screenPalette[actual.pixels[i] & 15];
        const png_byte* g = &golden.rgb[i * 3];
        // Colours are compared, not palette numbers, because the golden picture holds only RGB.
        const bool same = g[0] == p.red && g[1] == p.green && g[2] == p.blue;
        difference.pixels[i] = !same ? 15 : actual.pixels[i] == 0 ? 0 : 8;
    }
    return difference;
}

// A failed ASSERT ends the whole test, while differing pixels are recorded with ADD_FAILURE and
// the loop goes on, so one run can report several changed screens.
TEST(Golden, ScreensMatchTheirPictures) {
    std::vector<GoldenCase> cases = goldenCases();
    ASSERT_FALSE(cases.empty());
    // The titles show the file names relative to the source tree's root.
    std::filesystem::current_path(VP_SOURCE_DIR);
    // The process id keeps simultaneous runs apart. The pixels compared come from the screen taken
    // in the callback, not from this file.
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("vp_golden_" + std::to_string(::getpid()) + ".png");
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"vp", "--png", scratch.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Screen s;
        ASSERT_EQ(runProgram(args, [&s](RunState& ended) { s = std::move(ended.canvas.screen); }), 0);
        Picture golden;
        ASSERT_TRUE(readPng(std::string(VP_SOURCE_DIR) + "/tests/golden/" + c.name + ".png", golden))
            << "no picture for " << c.name << "; " << RedrawCommand << " draws it";
        ASSERT_EQ(golden.width, s.width);
        ASSERT_EQ(golden.height, s.height);
        int differing = 0;
        int firstX = -1;
        int firstY = -1;
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                const PaletteColour& p = screenPalette[s.pixels[static_cast<std::size_t>(y * s.width + x)] & 15];
                const png_byte* g = &golden.rgb[static_cast<std::size_t>(y * s.width + x) * 3];
                if (g[0] != p.red || g[1] != p.green || g[2] != p.blue) {
                    // The scan goes row by row, so the first difference is the leftmost one in the
                    // topmost differing row.
                    if (differing++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                }
            }
        }
        if (differing > 0) {
            const std::string directory = failureDirectory();
            const std::string actual = directory + "/" + c.name + "-actual.png";
            const std::string diff = directory + "/" + c.name + "-diff.png";
            std::string error;
            writeScreenPng(s, actual, error);
            writeScreenPng(differencePicture(s, golden), diff, error);
            ADD_FAILURE() << differing << " pixels differ, the first at (" << firstX << ", " << firstY
                          << "); the program's picture is " << actual << ", the differing pixels are white in "
                          << diff << "; if the change is meant, " << RedrawCommand
                          << " draws the pictures again (look at each one that changed before committing it)";
        }
    }
}

}  // namespace
