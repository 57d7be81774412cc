// Flood fill, pixels, viewports and clearing.
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics.h"
#include "platform/screen.h"
#include "raster_support.h"

namespace {

using rastertest::Art;
using rastertest::blankScreen;
using rastertest::screenMatches;

// Paints art onto the screen at (0, 0), viewport-relative.
void paint(const Art& art) {
    for (std::size_t y = 0; y < art.size(); ++y) {
        for (std::size_t x = 0; x < art[y].size(); ++x) {
            const char c = art[y][x];
            // A dot is colour 0, digits give 0 to 9 and capitals go on from 10, so 'E' is 'E' -
            // 'A' + 10 = 14 and 'F' is 15.
            const int colour = c == '.' ? 0 : (c <= '9' ? c - '0' : c - 'A' + 10);
            putPixel(static_cast<int>(x), static_cast<int>(y), colour);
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
    // Each case fills with colour 3 up to border 14. In the diagonal gap the missing corner (4, 1)
    // touches the inside only corner to corner, at (3, 2), so a fill that steps only sideways, up
    // and down can't get out.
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
        // The width comes from the first row, so the rows of a picture must be equally long.
        blankScreen(static_cast<int>(c.before[0].size()), static_cast<int>(c.before.size()));
        paint(c.before);
        setFillColour(3);
        floodFill(c.seedX, c.seedY, c.border);
        EXPECT_TRUE(screenMatches(c.after));
    }
}

TEST(RasterFill, StaysInsideTheViewportAndIgnoresSeedsOutsideIt) {
    blankScreen(12, 8);
    setViewport(2, 2, 7, 5, Clipping::On);
    setFillColour(6);
    // Seeds count from the viewport's corner: (-1, 0) is screen (1, 2) and (6, 4) is screen (8,
    // 6), both outside the 6 by 4 viewport, while (1, 1) is screen (3, 3). No pixel has border
    // colour 15, so only the viewport's edge can stop the fill.
    floodFill(-1, 0, 15);
    floodFill(6, 4, 15);
    floodFill(1, 1, 15);
    setViewport(0, 0, 11, 7, Clipping::On);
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
    initGraphics(screenSizeFor(Mode640x480), PresenterOptions{});
    // A comb of one-pixel teeth makes the most seeds a scanline fill can meet.
    setColour(9);
    // Teeth stand at odd x from 1 to 637. Those with x % 4 == 1 leave row 479 open and the others
    // leave row 0 open, so the fill must go down column 0, under the tooth at 1, up column 2, over
    // the tooth at 3 and so on.
    for (int x = 1; x < 639; x += 2) {
        drawLine(x, x % 4 == 1 ? 0 : 1, x, x % 4 == 1 ? 478 : 479);
    }
    setFillColour(2);
    floodFill(0, 0, 9);
    EXPECT_EQ(rastertest::countColour(0, 0, 0, 639, 479), 0);
    closeGraphics();
}

TEST(RasterFill, PixelsAreViewportRelativeAndClipped) {
    blankScreen(8, 8);
    setViewport(2, 2, 5, 5, Clipping::On);
    putPixel(0, 0, 17);      // colours are taken mod 16
    putPixel(3, 3, 4);
    putPixel(4, 0, 7);       // outside the viewport: clipped
    putPixel(-1, -1, 7);
    // Adding the viewport origin of 2 to 2147483647 would overflow an int, so clipping is tried at
    // the ends of the range too.
    putPixel(2147483647, -2147483647, 7);
    EXPECT_EQ(getPixel(0, 0), 1);
    EXPECT_EQ(getPixel(3, 3), 4);
    EXPECT_EQ(getPixel(-2, -2), 0);
    EXPECT_EQ(getPixel(-2147483647, 2147483647), 0);
    setViewport(0, 0, 7, 7, Clipping::On);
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
    EXPECT_EQ(getPixel(8, 0), 0);
}

TEST(RasterFill, ClippingOffDrawsBeyondTheViewportUpToTheScreenEdge) {
    blankScreen(10, 6);
    setViewport(3, 2, 5, 3, Clipping::Off);
    // With the origin at (3, 2) the line runs from x = -7 to 23 on row 2, and the bar covers
    // columns 2 to 4 from row 4 to 102; the 10 by 6 screen cuts both.
    drawLine(-10, 0, 20, 0);
    fillBar(-1, 2, 1, 100);
    setViewport(0, 0, 9, 5, Clipping::On);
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
    setFillColour(5);
    fillBar(0, 0, 7, 5);
    setViewport(2, 1, 4, 3, Clipping::On);
    moveTo(2, 2);
    clearViewport();
    EXPECT_EQ(graphicsState().currentX, 0);
    EXPECT_EQ(graphicsState().currentY, 0);
    // Starts from the position clearViewport left, so from (0, 0) it draws columns 2 to 4 of
    // screen row 1.
    lineTo(2, 0);
    setViewport(5, 4, 100, 100, Clipping::On);  // reaches past the screen edge
    clearViewport();
    setViewport(0, 0, 7, 5, Clipping::On);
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
    setColour(3);
    setFillColour(4);
    setLineStyle(LineStyle::Dotted, 3);
    setTextJustify(HorizontalJustify::Right, VerticalJustify::Bottom);
    setViewport(1, 1, 2, 2, Clipping::Off);
    moveTo(5, 5);
    resetScreen(20, 10);
    EXPECT_EQ(screen().pixels.size(), 200u);
    EXPECT_EQ(getColour(), 15);
    drawLine(0, 0, 19, 0);
    fillBar(5, 2, 6, 2);
    moveTo(0, 0);
    lineTo(0, 9);
    // The line gives 20 pixels, the bar 2 and the column 10, of which (0, 0) is already counted,
    // so 31. A leftover dotted line, fill colour 4 or shifted viewport would change the count.
    EXPECT_EQ(rastertest::countColour(15, 0, 0, 19, 9), 20 + 2 + 9);
    EXPECT_EQ(graphicsState().horizontal, HorizontalJustify::Left);
    EXPECT_EQ(graphicsState().vertical, VerticalJustify::Top);
    // A negative colour wraps upwards: -3 + 16 = 13, where % alone would give -3.
    setColour(-3);
    EXPECT_EQ(getColour(), 13);
}

}  // namespace
