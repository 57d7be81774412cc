// Helpers for pixel tests on tiny screens: pictures as ASCII art, one hex digit
// a pixel ('.' for colour 0), compared with the screen region they describe.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/colour_count.h"
#include "platform/screen.h"

namespace rastertest {

using ::countColour;

using Art = std::vector<std::string>;

// The canvas the raster tests draw on.
inline Canvas canvas;

// A blank screen of any size (initGraphics only makes the full-size ones),
// with every drawing setting at its initial value.
inline void blankScreen(int width, int height) { resetCanvas(canvas, width, height); }

inline char pixelChar(int colour) { return colour == 0 ? '.' : "0123456789ABCDEF"[colour & 15]; }

// The region of the screen as art; pixels off the screen show as '?'.
inline Art screenArt(int left, int top, int width, int height) {
    const Screen& s = canvas.screen;
    Art art;
    for (int y = top; y < top + height; ++y) {
        std::string row;
        for (int x = left; x < left + width; ++x) {
            const bool on = x >= 0 && y >= 0 && x < s.width && y < s.height;
            row += on ? pixelChar(s.pixels[static_cast<std::size_t>(y * s.width + x)]) : '?';
        }
        art.push_back(row);
    }
    return art;
}

inline Art wholeScreenArt() { return screenArt(0, 0, canvas.screen.width, canvas.screen.height); }

inline std::string joined(const Art& art) {
    std::string text;
    for (const std::string& row : art) {
        text += "  " + row + "\n";
    }
    return text;
}

// Compares the screen region whose top-left corner is (left, top) with the
// art; on a mismatch the message shows expected, actual and where they differ.
inline ::testing::AssertionResult screenMatches(const Art& expected, int left = 0, int top = 0) {
    const int width = expected.empty() ? 0 : static_cast<int>(expected.front().size());
    for (const std::string& row : expected) {
        if (static_cast<int>(row.size()) != width) {
            return ::testing::AssertionFailure() << "the expected art has rows of different widths";
        }
    }
    const Art actual = screenArt(left, top, width, static_cast<int>(expected.size()));
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    Art difference;
    for (std::size_t r = 0; r < expected.size(); ++r) {
        std::string row;
        for (std::size_t c = 0; c < expected[r].size(); ++c) {
            row += expected[r][c] == actual[r][c] ? '.' : '#';
        }
        difference.push_back(row);
    }
    return ::testing::AssertionFailure() << "\nexpected:\n"
                                         << joined(expected) << "actual:\n"
                                         << joined(actual) << "difference (#):\n"
                                         << joined(difference);
}

struct Box {
    int left;
    int top;
    int right;
    int bottom;
    bool operator==(const Box&) const = default;
};

// The smallest rectangle holding every pixel that is not 0; left > right when
// the screen is blank.
inline Box inkBox() {
    const Screen& s = canvas.screen;
    Box box{s.width, s.height, -1, -1};
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            if (s.pixels[static_cast<std::size_t>(y * s.width + x)] != 0) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

}  // namespace rastertest
