// Checks a screenshot of the program's window (an XWD file) against the
// screen the program draws offscreen for the same arguments.
//
//   window_check SHOT.xwd vp [options] ARGUMENT
//
// Exit 0 when at least 99% of the screen's pixels appear in the shot, scaled
// onto the window's 4:3 frame, in their palette colours.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "app/run_state.h"
#include "platform/console.h"
#include "platform/palette.h"
#include "platform/screen.h"

namespace {

// Pixels lie row by row, (x, y) at y * width + x. readShot sets the sizes before its checks, so
// after a failed read they may be set while rgb is still empty.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB
};

// Puts the most significant byte first, the order of an XWD header: bytes 0, 0, 2, 128 give 640.
// The caller makes sure that four bytes exist from at on.
std::uint32_t readCard32(const std::vector<unsigned char>& data, std::size_t at) {
    return (std::uint32_t(data[at]) << 24) | (std::uint32_t(data[at + 1]) << 16) |
           (std::uint32_t(data[at + 2]) << 8) | data[at + 3];
}

// Counts the zero bits below the mask's lowest set bit: 0x00FF00 gives 8. An empty mask gives 0;
// without that test the loop would never end.
int maskShift(std::uint32_t mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

bool readShot(const std::string& path, Shot& shot) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fixed part of the header has 100 bytes, and the last field read below ends at byte 80.
    if (data.size() < 100) {
        return false;
    }
    std::uint32_t headerSize = readCard32(data, 0);
    std::uint32_t format = readCard32(data, 8);
    shot.width = static_cast<int>(readCard32(data, 16));
    shot.height = static_cast<int>(readCard32(data, 20));
    std::uint32_t byteOrder = readCard32(data, 28);
    std::uint32_t bitsPerPixel = readCard32(data, 44);
    std::uint32_t bytesPerLine = readCard32(data, 48);
    std::uint32_t masks[3] = {readCard32(data, 56), readCard32(data, 60), readCard32(data, 64)};
    std::uint32_t colourCount = readCard32(data, 76);
    if (format != 2 || bitsPerPixel != 32) {
        std::cerr << "window_check: expected a 32-bit ZPixmap shot\n";
        return false;
    }
    // The pixels follow the header, whose stated size includes the window's name, and a colour
    // table of 12 bytes an entry.
    std::size_t pixelsAt = headerSize + colourCount * 12;
    if (data.size() < pixelsAt + std::size_t(bytesPerLine) * shot.height) {
        return false;
    }
    shot.rgb.resize(std::size_t(shot.width) * shot.height);
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            // Rows start bytesPerLine apart, not width * 4, since a row may be padded.
            std::size_t at = pixelsAt + std::size_t(y) * bytesPerLine + std::size_t(x) * 4;
            // Order 0 means the least significant byte comes first. The pixels have their own
            // order, whatever the header uses.
            std::uint32_t value = byteOrder == 0
                                      ? (std::uint32_t(data[at + 3]) << 24) | (std::uint32_t(data[at + 2]) << 16) |
                                            (std::uint32_t(data[at + 1]) << 8) | data[at]
                                      : readCard32(data, at);
            std::uint32_t channel[3];
            for (int c = 0; c < 3; ++c) {
                // Moves each channel down to bit 0, so shots with different channel layouts end up
                // as the same 0xRRGGBB. This counts on masks of eight bits.
                channel[c] = (value & masks[c]) >> maskShift(masks[c]);
            }
            shot.rgb[std::size_t(y) * shot.width + x] = (channel[0] << 16) | (channel[1] << 8) | channel[2];
        }
    }
    return true;
}

}  // namespace

// Returns 2 for a wrong command line and 1 for any other failure, a poor match included.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: window_check SHOT.xwd vp [options] ARGUMENT\n";
        return 2;
    }
    Shot shot;
    if (!readShot(argv[1], shot)) {
        std::cerr << "window_check: cannot read " << argv[1] << "\n";
        return 1;
    }
    // The program's name comes first, as in a real command line. The picture file is not compared:
    // the screen is taken from the ended run and the file removed.
    std::vector<std::string> args = {argv[2], "--png", "/tmp/window_check_reference.png"};
    args.insert(args.end(), argv + 3, argv + argc);
    std::string output;
    // Keeps the run's messages out of this tool's own output; they are shown only if the run
    // fails.
    setConsoleCapture(&output);
    Screen s;
    int code = runProgram(args, [&s](RunState& ended) { s = std::move(ended.canvas.screen); });
    setConsoleCapture(nullptr);
    std::remove("/tmp/window_check_reference.png");
    if (code != 0) {
        std::cerr << "window_check: the offscreen run ended with " << code << ": " << output;
        return 1;
    }
    // The 4:3 frame inside the window, as the window backend places it.
    int scale = std::min(shot.width / 640, shot.height / 480);
    int fw = scale >= 1 ? 640 * scale : std::min(shot.width, shot.height * 4 / 3);
    int fh = scale >= 1 ? 480 * scale : fw * 3 / 4;
    int fx = (shot.width - fw) / 2;
    int fy = (shot.height - fh) / 2;
    long matching = 0;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            // Adding half the frame aims at the middle of the enlarged pixel, away from its edges.
            // With 640 columns on a frame of 1280, column 10 covers 20 and 21 and is read at 21.
            int sx = fx + (x * fw + fw / 2) / s.width;
            int sy = fy + (y * fh + fh / 2) / s.height;
            const PaletteColour& c = screenPalette[s.pixels[std::size_t(y) * s.width + x]];
            std::uint32_t expected = (std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8) | c.blue;
            if (shot.rgb[std::size_t(sy) * shot.width + sx] == expected) {
                ++matching;
            }
        }
    }
    long total = long(s.width) * s.height;
    long nonBlack = std::count_if(s.pixels.begin(), s.pixels.end(), [](std::uint8_t p) { return p != 0; });
    std::cout << "window_check: " << matching << " of " << total << " pixels match (" << nonBlack
              << " drawn) in a " << shot.width << "x" << shot.height << " window\n";
    // A blank screen would match a black window perfectly, so something must have been drawn.
    // Multiplying keeps the share exact: 640x480 pixels need 304128 matches.
    return (nonBlack > 0 && matching * 100 >= total * 99) ? 0 : 1;
}
