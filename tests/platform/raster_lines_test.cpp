// Lines, rectangles, bars and 3-D bars on tiny screens.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "tests/platform/raster_support.h"

namespace {

using rastertest::canvas;

using rastertest::Art;
using rastertest::blankScreen;
using rastertest::screenMatches;

// Both ends belong to the line. Their order matters too, because a dotted line starts its mask at
// (x1, y1).
struct Endpoints {
    int x1, y1, x2, y2;
};

// One line into each octant and onto each axis from the centre of a 32x32 screen.
const Endpoints octantLines[] = {
    {16, 16, 29, 20}, {16, 16, 20, 29}, {16, 16, 12, 29}, {16, 16, 3, 20},
    {16, 16, 3, 12},  {16, 16, 12, 3},  {16, 16, 20, 3},  {16, 16, 29, 12},
    {16, 16, 29, 16}, {16, 16, 16, 29}, {16, 16, 3, 16},  {16, 16, 16, 3},
    {16, 16, 27, 27}, {16, 16, 5, 5},   {16, 16, 16, 16},
};

TEST(RasterLines, BothEndPointsAndOnePixelPerMajorStepInEveryOctant) {
    for (const Endpoints& e : octantLines) {
        for (const bool reversed : {false, true}) {
            blankScreen(32, 32);
            setColour(canvas, 3);
            const Endpoints l = reversed ? Endpoints{e.x2, e.y2, e.x1, e.y1} : e;
            drawLine(canvas, l.x1, l.y1, l.x2, l.y2);
            SCOPED_TRACE(::testing::Message() << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ")");
            EXPECT_EQ(getPixel(canvas, l.x1, l.y1), 3);
            EXPECT_EQ(getPixel(canvas, l.x2, l.y2), 3);
            const int dx = std::abs(l.x2 - l.x1);
            const int dy = std::abs(l.y2 - l.y1);
            // A line has one pixel per step along its longer axis plus the starting one:
            // (16,16)-(29,20) has dx 13 and dy 4, so 14 pixels. The single-point entry gives 0 + 1
            // = 1.
            EXPECT_EQ(rastertest::countColour(canvas.screen, 3, 0, 0, 31, 31), std::max(dx, dy) + 1);
            // Exactly one pixel in each column (or row) the line crosses, so
            // the walk neither doubles up nor leaves gaps.
            for (int m = 0; m <= std::max(dx, dy); ++m) {
                // An exact diagonal counts as shallow here and is checked by columns; its rows
                // would give the same result.
                if (dx >= dy) {
                    const int x = std::min(l.x1, l.x2) + m;
                    EXPECT_EQ(rastertest::countColour(canvas.screen, 3, x, 0, x, 31), 1) << "column " << x;
                } else {
                    const int y = std::min(l.y1, l.y2) + m;
                    EXPECT_EQ(rastertest::countColour(canvas.screen, 3, 0, y, 31, y), 1) << "row " << y;
                }
            }
        }
    }
}

// The draw member is a plain function pointer, so the lambdas can capture nothing. They work on
// the shared canvas and make their own settings before drawing.
struct ArtCase {
    const char* name;
    void (*draw)();
    Art expected;
};

// F is the drawing colour 15. In the shallow case y climbs 3 over 9 columns, so rounding to
// nearest moves it down a row at columns 3, 6 and 9. Thickness 3 adds one pixel on either side
// across the longer axis, and at the screen edge the row above is simply lost. In the 3-D bars a
// depth of 4 shifts the back 4 right and 3 up, so the front corner (1, 4) meets the back at (5,
// 1). Fill colour 18 shows as 18 mod 16 = 2.
const ArtCase lineArt[] = {
    {"shallow", [] { drawLine(canvas, 1, 1, 10, 4); },
     {"............",
      ".FF.........",
      "...FFF......",
      "......FFF...",
      ".........FF.",
      "............"}},
    {"steep, drawn upwards", [] { drawLine(canvas, 2, 6, 1, 1); },
     {"....",
      ".F..",
      ".F..",
      ".F..",
      "..F.",
      "..F.",
      "..F.",
      "...."}},
    {"thick shallow line widens vertically", [] { setLineStyle(canvas, LineStyle::Solid, 3); drawLine(canvas, 1, 2, 8, 4); },
     {"..........",
      ".FF.......",
      ".FFFFFF...",
      ".FFFFFFFF.",
      "...FFFFFF.",
      ".......FF.",
      ".........."}},
    {"thick steep line widens horizontally", [] { setLineStyle(canvas, LineStyle::Solid, 3); drawLine(canvas, 3, 1, 3, 4); },
     {".......",
      "..FFF..",
      "..FFF..",
      "..FFF..",
      "..FFF..",
      "......."}},
    {"thick line at the screen edge", [] { setLineStyle(canvas, LineStyle::Solid, 3); drawLine(canvas, 0, 0, 5, 0); },
     {"FFFFFF..",
      "FFFFFF..",
      "........"}},
    {"rectangle with swapped corners", [] { drawRectangle(canvas, 6, 4, 1, 1); },
     {"........",
      ".FFFFFF.",
      ".F....F.",
      ".F....F.",
      ".FFFFFF.",
      "........"}},
    {"filled bar has no outline and uses the fill colour", [] { setColour(canvas, 1); setFillColour(canvas, 18); fillBar(canvas, 5, 3, 2, 1); },
     {"........",
      "..2222..",
      "..2222..",
      "..2222..",
      "........"}},
    {"3-D bar with top", [] { setFillColour(canvas, 4); drawBar3d(canvas, 1, 4, 5, 8, 4, Bar3dTop::Yes); },
     {"...........",
      ".....FFFFF.",
      "...FF..FFF.",
      "..F...F..F.",
      ".FFFFF...F.",
      ".F444F...F.",
      ".F444F.FF..",
      ".F444FF....",
      ".FFFFF.....",
      "..........."}},
    {"3-D bar without top", [] { setFillColour(canvas, 4); drawBar3d(canvas, 1, 4, 5, 8, 4, Bar3dTop::No); },
     {"...........",
      ".........F.",
      ".........F.",
      ".........F.",
      ".FFFFF...F.",
      ".F444F...F.",
      ".F444F.FF..",
      ".F444FF....",
      ".FFFFF.....",
      "..........."}},
    {"3-D bar of depth 0 is the outlined front", [] { setFillColour(canvas, 4); drawBar3d(canvas, 1, 1, 4, 3, 0, Bar3dTop::Yes); },
     {"......",
      ".FFFF.",
      ".F44F.",
      ".FFFF.",
      "......"}},
};

TEST(RasterLines, DrawsTheShapesShown) {
    for (const ArtCase& c : lineArt) {
        SCOPED_TRACE(c.name);
        // The cases rely on this to undo the settings of the one before: the rectangle follows
        // three cases of thickness 3 and is still expected to be one pixel thin.
        blankScreen(16, 16);
        c.draw();
        EXPECT_TRUE(screenMatches(c.expected));
        // Nothing outside the art.
        const int w = static_cast<int>(c.expected[0].size());
        const int h = static_cast<int>(c.expected.size());
        // Two strips make up the rest of the 16x16 screen: the columns right of the art at full
        // height, then the rows below it. For the 12x6 shallow art that is 4 * 16 = 64 and 10 * 12
        // = 120 pixels, which with the art's 72 make 256.
        EXPECT_EQ(rastertest::countColour(canvas.screen, 0, w, 0, 15, 15), (16 - w) * 16);
        EXPECT_EQ(rastertest::countColour(canvas.screen, 0, 0, h, w - 1, 15), (16 - h) * w);
    }
}

TEST(RasterLines, DottedLinesStepTheMaskFromTheFirstPointInEveryDirection) {
    const int directions[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    constexpr int length = 30;
    for (const auto& d : directions) {
        for (const int thickness : {1, 3}) {
            SCOPED_TRACE(::testing::Message() << "direction " << d[0] << "," << d[1] << " thickness " << thickness);
            blankScreen(64, 64);
            setLineStyle(canvas, LineStyle::Dotted, thickness);
            // Centres the line on (32, 32), so it runs between 17 and 47 on a moving axis and
            // stays on the screen. The length must be even for the halves to match.
            const int x1 = 32 - d[0] * length / 2;
            const int y1 = 32 - d[1] * length / 2;
            drawLine(canvas, x1, y1, x1 + d[0] * length, y1 + d[1] * length);
            int on = 0;
            for (int i = 0; i <= length; ++i) {
                // Samples the middle of the line, so the same check serves both thicknesses.
                const bool lit = getPixel(canvas, x1 + d[0] * i, y1 + d[1] * i) == 15;
                EXPECT_EQ(lit, i % 4 < 2) << "step " << i;
                on += lit ? 1 : 0;
            }
            // Steps 0 to 30 hold seven whole groups of four with 14 lit pixels, then steps 28 and
            // 29 are lit and step 30 is dark.
            EXPECT_EQ(on, 16);
        }
    }
}

TEST(RasterLines, ADottedRectangleIsDottedOnEverySide) {
    blankScreen(24, 16);
    setLineStyle(canvas, LineStyle::Dotted, 1);
    drawRectangle(canvas, 1, 1, 12, 8);
    // The mask restarts on each side at its left or top end. The top side's step 11 is dark at
    // column 12, yet (12, 1) is lit because the right side begins there. At (12, 8) the bottom
    // side is at step 11 and the right side at step 7, both dark, so that corner stays empty.
    EXPECT_TRUE(screenMatches({
        "..............",
        ".FF..FF..FF.F.",
        ".F..........F.",
        "..............",
        "..............",
        ".F..........F.",
        ".F..........F.",
        "..............",
        ".FF..FF..FF...",
        "..............",
    }));
}

TEST(RasterLines, LineToDrawsFromAndMovesTheCurrentPosition) {
    blankScreen(16, 16);
    moveTo(canvas, 1, 1);
    lineTo(canvas, 4, 1);
    lineTo(canvas, 4, 3);
    drawLine(canvas, 0, 5, 2, 5);  // does not move the current position
    // Starts from (4, 3), where the last lineTo ended. Had drawLine moved the position to (2, 5),
    // this would come out as a slanted line.
    lineTo(canvas, 1, 3);
    EXPECT_TRUE(screenMatches({
        "......",
        ".FFFF.",
        "....F.",
        ".FFFF.",
        "......",
        "FFF...",
        "......",
    }));
    EXPECT_EQ(canvas.state.currentX, 1);
    EXPECT_EQ(canvas.state.currentY, 3);
}

// A clipped line must light exactly the pixels of the whole line that lie in
// the clip, wherever its ends are.
TEST(RasterLines, ClippingKeepsTheUnclippedWalk) {
    const Endpoints lines[] = {
        {-20, -7, 80, 45}, {70, -3, -9, 50},  {5, 50, 12, -30}, {-100, 20, 190, 21},
        {33, -80, 30, 110}, {-5, 3, 60, 3},   {20, 20, 21, 90}, {39, 27, 10, 8},
        {-90, -70, 180, 110}, {15, -50, 16, 100},
    };
    for (const Endpoints& e : lines) {
        for (const int thickness : {1, 3}) {
            SCOPED_TRACE(::testing::Message() << "(" << e.x1 << "," << e.y1 << ")-(" << e.x2 << "," << e.y2
                                              << ") thickness " << thickness);
            // The whole line, on a screen that holds all of it...
            blankScreen(300, 200);
            // The ends above go as low as x = -100 and y = -80, so an origin of (100, 80) brings
            // the whole line onto the screen.
            setViewport(canvas, 100, 80, 299, 199, Clipping::Off);
            // Dots make the phase of the walk visible: a clipped line that restarted its mask
            // where it enters the clip would light the wrong pixels.
            setLineStyle(canvas, LineStyle::Dotted, thickness);
            drawLine(canvas, e.x1, e.y1, e.x2, e.y2);
            const Art whole = rastertest::screenArt(110, 88, 30, 20);
            // ...cut to the region (10,8)-(39,27) must be the clipped line.
            blankScreen(64, 40);
            setViewport(canvas, 10, 8, 39, 27, Clipping::On);
            setLineStyle(canvas, LineStyle::Dotted, thickness);
            // The viewport origin adds (10, 8) back, so the line passes over the region exactly as
            // the whole one did.
            drawLine(canvas, e.x1 - 10, e.y1 - 8, e.x2 - 10, e.y2 - 8);
            EXPECT_TRUE(screenMatches(whole, 10, 8));
            // Dark pixels of the whole screen plus lit ones inside the clip must account for all
            // 2560. A pixel lit outside the clip falls in neither count and makes the sum too
            // small.
            EXPECT_EQ(rastertest::countColour(canvas.screen, 0, 0, 0, 63, 39) + rastertest::countColour(canvas.screen, 15, 10, 8, 39, 27),
                      64 * 40);
        }
    }
}

TEST(RasterLines, HugeCoordinatesAreClippedSafely) {
    blankScreen(16, 16);
    setLineStyle(canvas, LineStyle::Solid, 3);
    // The ends are 4294967294 apart on either axis, which does not fit in a 32-bit int, and
    // walking that far pixel by pixel would take far too long.
    drawLine(canvas, -2147483647, -2147483647, 2147483647, 2147483647);
    drawRectangle(canvas, -2147483647, -2147483647, 2147483647, 2147483647);
    drawBar3d(canvas, 2147483000, 3, 2147483647, 2147483647, 2147483647, Bar3dTop::Yes);
    fillBar(canvas, -2147483647, 14, 2147483647, 2147483647);
    // The diagonal is thick (three pixels across), the bar fills the last two rows.
    EXPECT_EQ(getPixel(canvas, 0, 0), 15);
    EXPECT_EQ(getPixel(canvas, 5, 5), 15);
    // The diagonal widens vertically, so column 6 is lit in rows 5 to 7 and includes (6, 5), while
    // column 7 starts at row 6 and leaves (7, 5) dark.
    EXPECT_EQ(getPixel(canvas, 6, 5), 15);
    EXPECT_EQ(getPixel(canvas, 7, 5), 0);
    EXPECT_EQ(rastertest::countColour(canvas.screen, 15, 0, 14, 15, 15), 32);
}

// fillBars paints each pixel once, by its last bar: the picture must be that
// of filling the bars one after the other, whatever the viewport, the
// clipping, the corners' order or the number of bars a column holds.
TEST(RasterLines, ManyBarsPaintAsFillingThemInTurn) {
    struct ViewportCase {
        const char* what;
        Viewport viewport;
    };
    const ViewportCase viewports[] = {
        {"whole screen", {0, 0, 47, 31, Clipping::On}},
        {"offset viewport, clipped", {5, 3, 30, 20, Clipping::On}},
        {"offset viewport, not clipped", {5, 3, 30, 20, Clipping::Off}},
        {"viewport off the screen", {40, 25, 80, 60, Clipping::On}},
    };
    // Few bars a column, many (past the painter's short lists), bars far off
    // the screen and bars whose corners come in either order.
    const int barCounts[] = {1, 7, 40, 300};
    for (const ViewportCase& v : viewports) {
        for (int count : barCounts) {
            SCOPED_TRACE(std::string(v.what) + ", " + std::to_string(count) + " bars");
            std::uint32_t noise = 12345u + static_cast<std::uint32_t>(count);
            // Unsigned arithmetic wraps by definition, so the sequence is the same on any
            // platform. The shift drops the low bits, which repeat quickly in a generator of this
            // kind. Seeding by count gives the four viewports the same bars.
            const auto next = [&noise](int range) {
                noise = noise * 1664525u + 1013904223u;
                return static_cast<int>((noise >> 8) % static_cast<std::uint32_t>(range));
            };
            std::vector<FilledBar> bars;
            for (int i = 0; i < count; ++i) {
                const int left = next(60) - 10;
                const int top = next(50) - 10;
                // The right edge lies from left - 2 to left + 9, or to left for the largest count,
                // and the bottom from top - 5 to top + 24, so corners come in both orders. Braces
                // evaluate left to right, which fixes the order of the next() calls. Colours reach
                // 20, so some need reducing mod 16.
                bars.push_back(FilledBar{left, top, left + next(count > 40 ? 3 : 12) - 2, top + next(30) - 5,
                                         static_cast<std::uint8_t>(1 + next(20))});
            }
            // Comes last, so it wins wherever it is visible. Its top and bottom are swapped: with
            // the origin at (0, 0) it covers rows 28 to 31 across the full width.
            bars.push_back(FilledBar{-2147483647, 2147483647, 2147483647, 28, 4});

            blankScreen(48, 32);
            canvas.state.viewport = v.viewport;
            for (const FilledBar& b : bars) {
                setFillColour(canvas, b.colour);
                fillBar(canvas, b.left, b.top, b.right, b.bottom);
            }
            const std::vector<std::uint8_t> oneByOne = canvas.screen.pixels;

            blankScreen(48, 32);
            canvas.state.viewport = v.viewport;
            BarFillScratch scratch;
            fillBars(canvas, bars, scratch);
            EXPECT_EQ(canvas.screen.pixels, oneByOne);
            // The scratch is kept for the next call, which paints the same.
            blankScreen(48, 32);
            canvas.state.viewport = v.viewport;
            // The scratch now holds what the 300-bar or smaller run left in it, and none of that
            // may show in the second picture.
            fillBars(canvas, bars, scratch);
            EXPECT_EQ(canvas.screen.pixels, oneByOne);
        }
    }
}

}  // namespace
