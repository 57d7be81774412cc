// Circles and pie slices: shape, radius, angles and the 640x350 aspect.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/screen.h"
#include "tests/platform/raster_support.h"

namespace {

using rastertest::canvas;

using rastertest::blankScreen;
using rastertest::screenMatches;

// Compares small circles pixel by pixel with drawn pictures, because at these sizes the general
// distance checks below are too coarse to fix the exact shape.
TEST(RasterEllipse, SmallCirclesHaveTheShapesShown) {
    struct Case {
        int radius;
        int thickness;
        rastertest::Art expected;
    };
    // Radius 0 still lights its centre pixel. Radius 2 with thickness 3 covers the distances 1 to
    // 3, so the centre stays blank, and so do its four diagonal neighbours at distance 1.41.
    const Case cases[] = {
        {0, 1, {"...", ".F.", "..."}},
        {3, 1,
         {".........",
          "...FFF...",
          "..F...F..",
          ".F.....F.",
          ".F.....F.",
          ".F.....F.",
          "..F...F..",
          "...FFF...",
          "........."}},
        {2, 3,
         {".........",
          "...FFF...",
          "..FFFFF..",
          ".FF.F.FF.",
          ".FFF.FFF.",
          ".FF.F.FF.",
          "..FFFFF..",
          "...FFF...",
          "........."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "radius " << c.radius << " thickness " << c.thickness);
        blankScreen(16, 16);
        setLineStyle(canvas, LineStyle::Dotted, c.thickness);  // circles are never dotted
        // The pictures have an odd number of rows, so halving gives their middle: 9 rows put the
        // centre at 4, 3 rows at 1.
        const int centre = static_cast<int>(c.expected.size()) / 2;
        drawCircle(canvas, centre, centre, c.radius);
        EXPECT_TRUE(screenMatches(c.expected));
    }
}

TEST(RasterEllipse, CircleOutlinesLieOnTheirRadius) {
    for (int r = 1; r <= 30; ++r) {
        blankScreen(64, 64);
        // The largest radius, 30, reaches from 2 to 62, which keeps a free border around the
        // circle: a fill that leaks out of it can run all the way to the corner.
        drawCircle(canvas, 32, 32, r);
        int lit = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                if (getPixel(canvas, x, y) != 0) {
                    ++lit;
                    const double distance = std::hypot(x - 32, y - 32);
                    EXPECT_NEAR(distance, r, 0.5) << "radius " << r << " at " << x << "," << y;
                    // With the centre at 32, column x mirrors to 64 - x, so 2 pairs with 62.
                    EXPECT_EQ(getPixel(canvas, 64 - x, y), 15) << "not mirrored: radius " << r << " at " << x << "," << y;
                }
            }
        }
        // The checks above look at lit pixels only and would pass on an empty screen. This lower
        // bound is exact for radius 1, whose outline is 4 pixels.
        EXPECT_GE(lit, 4 * r) << "radius " << r;
        // The outline is closed: a 4-connected fill from the centre stays inside.
        setFillColour(canvas, 1);
        floodFill(canvas, 32, 32, 15);
        EXPECT_EQ(getPixel(canvas, 0, 0), 0) << "gap in radius " << r;
    }
}

TEST(RasterEllipse, VerticalRadiusFollowsTheScreenHeight) {
    struct Row {
        int height;
        int r;
        int expected;
    };
    // The rows for 350 lines agree with r * 350 / 480 rounded to the nearest: 2 gives 1.46 and so
    // 1, 200 gives 145.8 and so 146. On 480 and on 40 lines the radius is unchanged.
    const Row rows[] = {{350, 0, 0}, {350, 1, 1}, {350, 2, 1}, {350, 10, 7},  {350, 48, 35},
                        {350, 100, 73}, {350, 200, 146}, {480, 100, 100}, {40, 7, 7}};
    for (const Row& row : rows) {
        resetCanvas(canvas, 640, row.height);
        EXPECT_EQ(aspectRadiusY(canvas, row.r), row.expected) << row.height << " lines, r " << row.r;
    }
    resetCanvas(canvas, 640, 350);
    drawCircle(canvas, 320, 175, 100);
    // Left, top, right and bottom of the ink: 320 - 100 and 320 + 100 across, but 175 - 73 and 175
    // + 73 down.
    EXPECT_EQ(rastertest::inkBox(), (rastertest::Box{220, 102, 420, 248}));
    resetCanvas(canvas, 640, 350);
    drawPieSlice(canvas, 320, 175, 0, 90, 40);
    // A quarter slice reaches only right and up from its centre: 40 columns to 360, and 29 lines
    // (40 * 350 / 480 = 29.17) to 146.
    EXPECT_EQ(rastertest::inkBox(), (rastertest::Box{320, 146, 360, 175}));
}

TEST(RasterEllipse, QuarterSliceFillsTheUpperRightQuarterOnly) {
    blankScreen(16, 16);
    setFillColour(canvas, 2);
    // Angles run counterclockwise from the right while y grows downwards, so 0 to 90 from (5, 10)
    // covers columns 5 to 11 and rows 4 to 10. Both straight edges belong to the outline, not to
    // the fill.
    drawPieSlice(canvas, 5, 10, 0, 90, 6);
    EXPECT_TRUE(screenMatches({
        "..............",
        "..............",
        "..............",
        "..............",
        ".....FFF......",
        ".....F22F.....",
        ".....F222F....",
        ".....F2222F...",
        ".....F22222F..",
        ".....F22222F..",
        ".....FFFFFFF..",
        "..............",
    }));
}

// The angle of a pixel as the stretched screen shows it, in degrees 0..360.
double shownAngle(int dx, int dy, int rx, int ry) {
    // dy is negated because y grows downwards, and scaled by rx / ry to undo the flattening. With
    // radii 100 and 73, the offset (100, -73) becomes (100, 100) and so 45 degrees.
    const double a = std::atan2(-static_cast<double>(dy) * rx / ry, dx) * 180.0 / std::numbers::pi;
    return a < 0 ? a + 360 : a;
}

// Whether a shown angle lies within the sweep, half a degree of slack either side.
bool inSweep(double angle, int start, int end) {
    // fmod keeps the sign of its argument, hence the added turn and the second fmod: -90 becomes
    // 270.
    const double from = std::fmod(std::fmod(start, 360.0) + 360.0, 360.0);
    double sweep = end - start;
    // A negative difference means the slice runs on through 0: 350 to 10 gives -340, which is a
    // sweep of 20. Differences of 360 and more are kept, as they mean the whole disc.
    if (sweep < 0) {
        sweep = std::fmod(std::fmod(sweep, 360.0) + 360.0, 360.0);
    }
    // The offset is counted from half a degree before the start, and 720 keeps it positive. For
    // 350 to 10, angle 5 gives 15.5, within the limit of 21, while angle 345 gives 355.5 and is
    // out.
    const double offset = std::fmod(angle - from + 720.0 + 0.5, 360.0);
    return sweep >= 360 || offset <= sweep + 1.0;
}

TEST(RasterEllipse, SliceFillStaysWithinItsAnglesAndRadius) {
    struct Case {
        int start;
        int end;
        std::vector<int> inside;   // shown angles whose pixels at 0.6 r are filled
        std::vector<int> outside;  // and those that are not
    };
    // These include sweeps through 0, a negative start and more than one turn. 17 to 18 lists no
    // inside angle: at 60 pixels from the centre one degree is about a pixel wide, which leaves no
    // room for fill between the two radii.
    const Case cases[] = {
        {0, 90, {5, 45, 85}, {95, 180, 270, 355}},
        {90, 180, {95, 135, 175}, {85, 185, 270, 0}},
        {30, 200, {35, 90, 195}, {25, 205, 300}},
        {350, 10, {355, 0, 5}, {15, 180, 345}},
        {-90, 0, {275, 315, 355}, {5, 90, 180, 265}},
        {90, 0, {95, 180, 270, 355}, {5, 45, 85}},
        {300, 60, {305, 0, 55}, {65, 180, 295}},
        {17, 18, {}, {10, 25, 180}},
        {0, 360, {0, 90, 180, 270, 359}, {}},
        {45, 1000, {0, 90, 180, 270}, {}},
    };
    for (const int height : {480, 350}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.start << ".." << c.end << " on " << height << " lines");
            resetCanvas(canvas, 640, height);
            setColour(canvas, 15);
            setFillColour(canvas, 3);
            const int cx = 200;
            const int cy = 150;
            const int r = 100;
            const int ry = aspectRadiusY(canvas, r);
            drawPieSlice(canvas, cx, cy, c.start, c.end, r);
            for (const int angle : c.inside) {
                const double a = angle * std::numbers::pi / 180.0;
                // The samples lie at 0.6 of both radii, well away from the rim and the centre,
                // where the outline would hide the fill. On 350 lines, angle 90 is read at (200,
                // 106), as 0.6 * 73 rounds to 44.
                EXPECT_EQ(getPixel(canvas, cx + static_cast<int>(std::lround(60 * std::cos(a))),
                                   cy - static_cast<int>(std::lround(0.6 * ry * std::sin(a)))),
                          3)
                    << "angle " << angle;
            }
            for (const int angle : c.outside) {
                const double a = angle * std::numbers::pi / 180.0;
                EXPECT_EQ(getPixel(canvas, cx + static_cast<int>(std::lround(60 * std::cos(a))),
                                   cy - static_cast<int>(std::lround(0.6 * ry * std::sin(a)))),
                          0)
                    << "angle " << angle;
            }
            // No pixel of the fill lies outside the angles, and none of the
            // fill or outline outside the ellipse.
            const Screen& s = canvas.screen;
            for (int y = 0; y < s.height; ++y) {
                for (int x = 0; x < s.width; ++x) {
                    const int colour = s.pixels[static_cast<std::size_t>(y * s.width + x)];
                    if (colour == 0) {
                        continue;
                    }
                    // The centre has no angle of its own: atan2 gives 0 for it, which a slice such
                    // as 90 to 180 does not contain. Outline pixels are left out because rounding
                    // near the centre shifts them by many degrees.
                    if (colour == 3 && (x != cx || y != cy)) {
                        ASSERT_TRUE(inSweep(shownAngle(x - cx, y - cy, r, ry), c.start, c.end))
                            << "fill outside the angles at " << x << "," << y;
                    }
                    // Half a pixel is added to each radius, since rim pixels are rounded to the
                    // grid.
                    const double ex = static_cast<double>(x - cx) / (r + 0.5);
                    const double ey = static_cast<double>(y - cy) / (ry + 0.5);
                    ASSERT_LE(ex * ex + ey * ey, 1.0) << "outside the radius at " << x << "," << y;
                }
            }
        }
    }
}

TEST(RasterEllipse, SlicesMakingAWholeTurnLeaveNoHole) {
    // Each list ends 360 degrees after its start, and neighbouring values bound one slice, so the
    // slices share their edges and together must cover the full disc.
    const std::vector<std::vector<int>> turns = {
        {0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 360},
        {17, 101, 102, 190, 269, 271, 377},
        {45, 135, 225, 315, 405},
    };
    for (const int height : {480, 350}) {
        for (const auto& turn : turns) {
            resetCanvas(canvas, 640, height);
            setColour(canvas, 15);
            setFillColour(canvas, 2);
            for (std::size_t i = 0; i + 1 < turn.size(); ++i) {
                drawPieSlice(canvas, 300, 200, turn[i], turn[i + 1], 90);
            }
            // The pie is copied before the reset, because the reference disc is drawn on the same
            // canvas. Only blank or not blank is compared, so the different fill colours do not
            // matter.
            const rastertest::Art pie = rastertest::wholeScreenArt();
            resetCanvas(canvas, 640, height);
            setFillColour(canvas, 1);
            drawPieSlice(canvas, 300, 200, 0, 360, 90);
            int disc = 0;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < 640; ++x) {
                    const char p = pie[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                    if (getPixel(canvas, x, y) != 0) {
                        ++disc;
                        ASSERT_NE(p, '.') << "hole at " << x << "," << y << " on " << height << " lines";
                    } else {
                        ASSERT_EQ(p, '.') << "outside the disc at " << x << "," << y;
                    }
                }
            }
            EXPECT_GT(disc, 18000);  // about pi * 90 * 66 on 350 lines
        }
    }
    // A thousand thin slices, as a pie of many points draws them.
    resetCanvas(canvas, 640, 480);
    setColour(canvas, 15);
    setFillColour(canvas, 3);
    for (int i = 0; i < 1000; ++i) {
        // The integer division makes most of these slices empty: i = 1 gives 0 to 0, i = 2 gives 0
        // to 1. Of the thousand, 360 are one degree wide and the other 640 draw just a radius.
        drawPieSlice(canvas, 300, 200, i * 360 / 1000, (i + 1) * 360 / 1000, 90);
    }
    // With the outside filled up to the rim, no blank pixel may be left.
    setFillColour(canvas, 4);
    floodFill(canvas, 0, 0, 15);
    EXPECT_EQ(rastertest::countColour(canvas.screen, 0, 0, 0, 639, 479), 0);
    EXPECT_GT(rastertest::countColour(canvas.screen, 3, 0, 0, 639, 479), 2000);  // the radii cover most of the rest
}

TEST(RasterEllipse, FullDiscIsTheCircleFilled) {
    blankScreen(40, 40);
    drawCircle(canvas, 20, 20, 15);
    const rastertest::Art circle = rastertest::wholeScreenArt();
    blankScreen(40, 40);
    setFillColour(canvas, 5);
    drawPieSlice(canvas, 20, 20, 0, 360, 15);
    int filled = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool onCircle = circle[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 'F';
            // Requiring the outline colour exactly where the circle has it also shows that a whole
            // turn draws no line from the centre to the rim.
            EXPECT_EQ(getPixel(canvas, x, y) == 15, onCircle) << x << "," << y;
            filled += getPixel(canvas, x, y) == 5 ? 1 : 0;
        }
    }
    // Filling the inside by hand must find nothing left to fill.
    setFillColour(canvas, 6);
    // The fill stops only at colour 15, so it repaints the slice's own fill. A count above the
    // earlier one would reveal blank pixels inside, a lower one a part cut off from the centre.
    floodFill(canvas, 20, 20, 15);
    EXPECT_EQ(rastertest::countColour(canvas.screen, 6, 0, 0, 39, 39), filled);
    // The corners of this square are 14.1 from the centre, within the radius of 15, so the whole
    // square lies in the disc.
    EXPECT_EQ(rastertest::countColour(canvas.screen, 0, 10, 10, 30, 30), 0);
}

TEST(RasterEllipse, EqualAnglesDrawOnlyTheRadius) {
    blankScreen(32, 32);
    setFillColour(canvas, 4);
    drawPieSlice(canvas, 10, 20, 0, 0, 8);
    drawPieSlice(canvas, 10, 20, 90, 90, 8);
    // 200 and -160 are the same direction. A difference of -360 therefore counts as no sweep,
    // whereas 0 to 360 is a whole turn.
    drawPieSlice(canvas, 10, 20, 200, 200 - 360, 8);
    EXPECT_EQ(rastertest::countColour(canvas.screen, 4, 0, 0, 31, 31), 0);
    // The bounds are inclusive: columns 10 to 18 are 9 pixels, the centre and the 8 of the radius.
    EXPECT_EQ(rastertest::countColour(canvas.screen, 15, 10, 20, 18, 20), 9);
    EXPECT_EQ(rastertest::countColour(canvas.screen, 15, 10, 12, 10, 20), 9);
    // The 200 degree radius ends at (10 - 7.5, 20 + 2.7) rounded towards the centre.
    EXPECT_EQ(getPixel(canvas, 3, 22), 15);
    // The three radii share the centre pixel, which is counted once, in the 9. The slanted one
    // adds columns 3 to 9, which are 7 pixels.
    EXPECT_EQ(rastertest::countColour(canvas.screen, 15, 0, 0, 31, 31), 9 + 8 + 7);
}

TEST(RasterEllipse, ShapesAreClippedToTheViewport) {
    blankScreen(24, 24);
    setViewport(canvas, 4, 4, 11, 11, Clipping::On);
    setFillColour(canvas, 2);
    // Coordinates count from the viewport's corner, so this centre is screen pixel (4, 4). Radius
    // 20 exceeds the viewport's diagonal of about 10, so the slice alone covers all of it.
    drawPieSlice(canvas, 0, 0, 0, 360, 20);
    drawCircle(canvas, 3, 3, 5);
    // These centres are near the limits of int, where a squared distance no longer fits 32 bits.
    // Both shapes lie far outside and must add no ink.
    drawCircle(canvas, -2000000000, 5, 30000);
    drawPieSlice(canvas, 2000000000, 2000000000, 10, 20, 30000);
    EXPECT_EQ(rastertest::inkBox(), (rastertest::Box{4, 4, 11, 11}));
    EXPECT_EQ(rastertest::countColour(canvas.screen, 0, 4, 4, 11, 11), 0);
}

TEST(RasterEllipse, TheLargestRadiiStillMeetTheScreenWhereTheyShould) {
    for (const int height : {480, 350}) {
        resetCanvas(canvas, 640, height);
        // The centre is far off the screen, placed so that the rightmost point falls on column
        // 100. The slice below mirrors this: its left half begins at column 300, with fill from
        // 301 on. Both points are level with the centre, so the flattening on 350 lines does not
        // move them.
        drawCircle(canvas, 100 - 32767, 200, 32767);
        setFillColour(canvas, 2);
        drawPieSlice(canvas, 300 + 32767, 200, 90, 270, 32767);
        EXPECT_EQ(getPixel(canvas, 100, 200), 15) << height;
        EXPECT_EQ(getPixel(canvas, 300, 200), 15) << height;
        EXPECT_EQ(getPixel(canvas, 301, 200), 2) << height;
        EXPECT_EQ(getPixel(canvas, 299, 200), 0) << height;
    }
}

}  // namespace
