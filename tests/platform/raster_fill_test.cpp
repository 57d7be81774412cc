// Flood fill, pixels, viewports and clearing.
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics.h"
#include "platform/screen.h"
#include "tests/platform/raster_support.h"

namespace {

using rastertest::canvas;

using rastertest::Art;
using rastertest::blankScreen;
using rastertest::screenMatches;

// Paints art onto the screen at (0, 0), viewport-relative.
void paint(const Art& art) {
    for (std::size_t y = 0; y < art.size(); ++y) {
        for (std::size_t x = 0; x < art[y].size(); ++x) {
            const char c = art[y][x];
            // ASCII puts the digits below the capitals, so one comparison tells them apart: '.'
            // gives 0, '3' gives 3 and 'E' gives 'E' - 'A' + 10 = 14. Art must keep to dots,
            // digits and capitals for this to hold.
            const int colour = c == '.' ? 0 : (c <= '9' ? c - '0' : c - 'A' + 10);
            putPixel(canvas, static_cast<int>(x), static_cast<int>(y), colour);
        }
    }
}

TEST(RasterFill, FillsUpToTheBorderFourConnected) {
    struct Case {
        const char* name;
        Art before;
        int seedX, seedY, border;
        Art after;
    };
    // Border 14 is the E of the art and fill colour 3 is its digit 3, so before and after can be
    // read side by side. Seeds are (x, y) from 0 at the top left: in the winding case (5, 5) sits
    // at the far end of the lowest corridor.
    const Case cases[] = {
        {"a closed box",
         {"......", ".EEEE.", ".E..E.", ".E..E.", ".EEEE.", "......"}, 2, 2, 14,
         {"......", ".EEEE.", ".E33E.", ".E33E.", ".EEEE.", "......"}},
        {"a diagonal gap holds a 4-connected fill",
         {"......", ".EEE..", ".E..E.", ".E..E.", ".EEEE.", "......"}, 2, 2, 14,
         {"......", ".EEE..", ".E33E.", ".E33E.", ".EEEE.", "......"}},
        {"pixels of other colours and of the fill colour are filled over",
         {"......", ".EEEE.", ".E35E.", ".E53E.", ".EEEE.", "......"}, 2, 2, 14,
         {"......", ".EEEE.", ".E33E.", ".E33E.", ".EEEE.", "......"}},
        {"a gap in the border lets the fill out",
         {".....", ".E.E.", ".E.E.", ".EEE.", "....."}, 2, 2, 14,
         {"33333", "3E3E3", "3E3E3", "3EEE3", "33333"}},
        {"a winding region needs the fill to turn back",
         {"EEEEEEE", "E.....E", "EEEEE.E", "E.....E", "E.EEEEE", "E.....E", "EEEEEEE"}, 5, 5, 14,
         {"EEEEEEE", "E33333E", "EEEEE3E", "E33333E", "E3EEEEE", "E33333E", "EEEEEEE"}},
        {"a seed of the border colour fills nothing",
         {"......", ".EEEE.", ".E..E.", ".EEEE.", "......"}, 1, 1, 14,
         {"......", ".EEEE.", ".E..E.", ".EEEE.", "......"}},
        {"any other colour is no border",
         {"......", ".2222.", ".2..2.", ".2222.", "......"}, 2, 2, 14,
         {"333333", "333333", "333333", "333333", "333333"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen is just as large as the art, so a fill that escapes through a gap runs to the
        // screen edge and shows in the picture. The width comes from the first row, so the rows of
        // one case must be equally long.
        blankScreen(static_cast<int>(c.before[0].size()), static_cast<int>(c.before.size()));
        paint(c.before);
        setFillColour(canvas, 3);
        floodFill(canvas, c.seedX, c.seedY, c.border);
        EXPECT_TRUE(screenMatches(c.after));
    }
}

TEST(RasterFill, StaysInsideTheViewportAndIgnoresSeedsOutsideIt) {
    blankScreen(12, 8);
    // This viewport is 6 by 4 pixels, so relative x runs 0 to 5 and y 0 to 3. The seeds (-1, 0)
    // and (6, 4) fall just outside it, while (1, 1) lands on screen pixel (3, 3) and does the
    // filling.
    setViewport(canvas, 2, 2, 7, 5, Clipping::On);
    setFillColour(canvas, 6);
    floodFill(canvas, -1, 0, 15);
    floodFill(canvas, 6, 4, 15);
    floodFill(canvas, 1, 1, 15);
    setViewport(canvas, 0, 0, 11, 7, Clipping::On);
    EXPECT_TRUE(screenMatches({
        "............",
        "............",
        "..666666....",
        "..666666....",
        "..666666....",
        "..666666....",
        "............",
        "............",
    }));
}

TEST(RasterFill, FillsAWholeLargeScreenWithoutRecursion) {
    initGraphics(canvas, screenSizeFor(Mode640x480), PresenterOptions{});
    // A comb of one-pixel teeth makes the most seeds a scanline fill can meet.
    setColour(canvas, 9);
    // Teeth at x = 1, 5, 9... stop one row short of the bottom and those at 3, 7, 11... one row
    // short of the top. What is left is a single winding path: down column 0, through (1, 479), up
    // column 2, through (3, 0) and so on, so the one seed has to reach it all.
    for (int x = 1; x < 639; x += 2) {
        drawLine(canvas, x, x % 4 == 1 ? 0 : 1, x, x % 4 == 1 ? 478 : 479);
    }
    setFillColour(canvas, 2);
    floodFill(canvas, 0, 0, 9);
    EXPECT_EQ(rastertest::countColour(canvas.screen, 0, 0, 0, 639, 479), 0);
    // Pairs with initGraphics above. A failed EXPECT does not leave the test, so this line runs
    // either way.
    closeGraphics();
}

TEST(RasterFill, PixelsAreViewportRelativeAndClipped) {
    blankScreen(8, 8);
    setViewport(canvas, 2, 2, 5, 5, Clipping::On);
    putPixel(canvas, 0, 0, 17);      // colours are taken mod 16
    putPixel(canvas, 3, 3, 4);
    putPixel(canvas, 4, 0, 7);       // outside the viewport: clipped
    putPixel(canvas, -1, -1, 7);
    // Adding the viewport's left edge of 2 to 2147483647 does not fit in a 32-bit int, so this
    // pixel must be rejected without that sum being made in int.
    putPixel(canvas, 2147483647, -2147483647, 7);
    EXPECT_EQ(getPixel(canvas, 0, 0), 1);
    EXPECT_EQ(getPixel(canvas, 3, 3), 4);
    EXPECT_EQ(getPixel(canvas, -2, -2), 0);
    EXPECT_EQ(getPixel(canvas, -2147483647, 2147483647), 0);
    setViewport(canvas, 0, 0, 7, 7, Clipping::On);
    EXPECT_TRUE(screenMatches({
        "........",
        "........",
        "..1.....",
        "........",
        "........",
        ".....4..",
        "........",
        "........",
    }));
    EXPECT_EQ(getPixel(canvas, 8, 0), 0);
}

TEST(RasterFill, ClippingOffDrawsBeyondTheViewportUpToTheScreenEdge) {
    blankScreen(10, 6);
    setViewport(canvas, 3, 2, 5, 3, Clipping::Off);
    drawLine(canvas, -10, 0, 20, 0);
    // Relative to the origin (3, 2) this bar covers columns 2 to 4 from row 4 down to row 102, and
    // the screen edge cuts it to rows 4 and 5.
    fillBar(canvas, -1, 2, 1, 100);
    setViewport(canvas, 0, 0, 9, 5, Clipping::On);
    EXPECT_TRUE(screenMatches({
        "..........",
        "..........",
        "FFFFFFFFFF",
        "..........",
        "..FFF.....",
        "..FFF.....",
    }));
}

TEST(RasterFill, ClearViewportClearsOnlyTheViewportAndHomesThePosition) {
    blankScreen(8, 6);
    setFillColour(canvas, 5);
    fillBar(canvas, 0, 0, 7, 5);
    setViewport(canvas, 2, 1, 4, 3, Clipping::On);
    moveTo(canvas, 2, 2);
    clearViewport(canvas);
    EXPECT_EQ(canvas.state.currentX, 0);
    EXPECT_EQ(canvas.state.currentY, 0);
    // Drawn from the homed position, this lights relative (0, 0) to (2, 0), screen columns 2 to 4
    // of row 1. Had the position stayed at (2, 2), the line would run up the right-hand column
    // instead.
    lineTo(canvas, 2, 0);
    setViewport(canvas, 5, 4, 100, 100, Clipping::On);  // reaches past the screen edge
    clearViewport(canvas);
    setViewport(canvas, 0, 0, 7, 5, Clipping::On);
    EXPECT_TRUE(screenMatches({
        "55555555",
        "55FFF555",
        "55...555",
        "55...555",
        "55555...",
        "55555...",
    }));
}

TEST(RasterFill, ResetPutsEverySettingBack) {
    blankScreen(8, 8);
    setColour(canvas, 3);
    setFillColour(canvas, 4);
    setLineStyle(canvas, LineStyle::Dotted, 3);
    setTextJustify(canvas, HorizontalJustify::Right, VerticalJustify::Bottom);
    setViewport(canvas, 1, 1, 2, 2, Clipping::Off);
    moveTo(canvas, 5, 5);
    resetCanvas(canvas, 20, 10);
    EXPECT_EQ(canvas.screen.pixels.size(), 200u);
    EXPECT_EQ(getColour(canvas), 15);
    drawLine(canvas, 0, 0, 19, 0);
    fillBar(canvas, 5, 2, 6, 2);
    moveTo(canvas, 0, 0);
    lineTo(canvas, 0, 9);
    // The row gives 20 pixels, the bar 2 and the column 10, of which (0, 0) is already counted.
    // The sum holds if line style, thickness, colours and viewport are all back: dots would lower
    // it and a thickness of 3 would raise it.
    EXPECT_EQ(rastertest::countColour(canvas.screen, 15, 0, 0, 19, 9), 20 + 2 + 9);
    EXPECT_EQ(canvas.state.horizontal, HorizontalJustify::Left);
    EXPECT_EQ(canvas.state.vertical, VerticalJustify::Top);
    // Negative colours wrap upwards: -3 + 16 = 13.
    setColour(canvas, -3);
    EXPECT_EQ(getColour(canvas), 13);
}

}  // namespace
