// Pie slices against a plain per-pixel statement of their rules: the outline
// is the midpoint ellipse walk, the fill every pixel of the walked rows whose
// angle (on the round pie the screen shows) lies in the closed sweep, then
// the outline points in the sweep, then the radii.  Whatever bounds or
// shortcuts the raster takes, a slice must come out pixel for pixel the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace {

// The canvas the tests draw on.
Canvas canvas;

using I = std::int64_t;

// Edges are inclusive, in absolute screen coordinates. With left > right or top > bottom the clip
// is empty and contains nothing.
struct Clip {
    I left;
    I top;
    I right;
    I bottom;
    bool contains(I x, I y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The screen bounds hold even with clipping off; the viewport narrows them when it is on. A
// viewport of (600,400)-(700,500) on a 640x480 screen gives (600,400)-(639,479), and on one 350
// high top exceeds bottom, so nothing is drawn.
Clip currentClip() {
    const Screen& s = canvas.screen;
    const Viewport& v = canvas.state.viewport;
    Clip c{0, 0, s.width - 1, s.height - 1};
    if (v.clipping == Clipping::On) {
        c = {std::max<I>(c.left, v.left), std::max<I>(c.top, v.top), std::min<I>(c.right, v.right),
             std::min<I>(c.bottom, v.bottom)};
    }
    return c;
}

void plot(std::vector<std::uint8_t>& picture, const Clip& clip, I x, I y, std::uint8_t colour) {
    if (clip.contains(x, y)) {
        picture[static_cast<std::size_t>(y * canvas.screen.width + x)] = colour;
    }
}

struct Point {
    I x;
    I y;
};

// The upper-right quarter of the outline, y counted upwards.
std::vector<Point> quadrant(I rx, I ry) {
    std::vector<Point> points;
    // A zero radius flattens the ellipse to a line, or to one point if both are zero. The second
    // loop starts at 1 because the first has already added (0, 0).
    if (rx == 0 || ry == 0) {
        for (I x = 0; x <= rx; ++x) {
            points.push_back({x, 0});
        }
        for (I y = 1; y <= ry; ++y) {
            points.push_back({0, y});
        }
        return points;
    }
    using W = __int128;
    // With both radii at 32767, 4 * a2 * b2 is already about 2^62, so the sums are kept in 128
    // bits.
    const W a2 = W{rx} * rx;
    const W b2 = W{ry} * ry;
    I x = 0;
    I y = ry;
    // The ellipse equation at the midpoint (x + 1, y - 1/2), times 4 so that the quarter stays a
    // whole number. While the curve is flatter than 45 degrees x advances at each step, and y
    // drops when the midpoint is not inside. Radii of 2 give (0,2), (1,2), (2,1), (2,0).
    W d = 4 * b2 - 4 * a2 * ry + a2;
    while (b2 * 2 * x < a2 * 2 * y) {
        points.push_back({x, y});
        ++x;
        if (d < 0) {
            d += 4 * (b2 + 2 * b2 * x);
        } else {
            --y;
            d += 4 * (b2 + 2 * b2 * x - 2 * a2 * y);
        }
    }
    // On the steep part the roles swap: y drops at each step and x may follow. The test value is
    // worked out afresh for the midpoint (x + 1/2, y - 1), again times 4.
    d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        points.push_back({x, y});
        --y;
        if (d > 0) {
            d += 4 * (a2 - 2 * a2 * y);
        } else {
            ++x;
            d += 4 * (a2 - 2 * a2 * y + 2 * b2 * x);
        }
    }
    return points;
}

struct Vec {
    double x;
    double y;
};

// Angles run counterclockwise from the right with y upwards. Adding 360 before the second
// remainder brings negatives into 0 to 359: -90 becomes 270, which is axes[3]. Quarter turns come
// from the table because the computed cosine of 90 degrees is not exactly 0, and pixels on an axis
// must give a cross product of exactly 0.
Vec unit(I degrees) {
    const I d = ((degrees % 360) + 360) % 360;
    if (d % 90 == 0) {
        const Vec axes[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        return axes[d / 90];
    }
    const double radians = static_cast<double>(d) * (std::numbers::pi / 180.0);
    return {std::cos(radians), std::sin(radians)};
}

// Positive when b lies counterclockwise of a by less than half a turn, and zero when they point
// the same or opposite ways.
double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }

// The radius end: the arc point rounded towards the centre.
Point radiusEnd(I rx, I ry, I degrees) {
    const Vec u = unit(degrees);
    // The cast cuts towards zero, and the nudge keeps a product such as 4.9999999999 from dropping
    // to 4. Radii of 10 at 30 degrees give (8, -5), with y now counted downwards as on the screen.
    const auto inwards = [](double v) { return static_cast<I>(v + (v > 0 ? 1e-9 : -1e-9)); };
    return {inwards(static_cast<double>(rx) * u.x), -inwards(static_cast<double>(ry) * u.y)};
}

// Both ends included; the minor offset is rounded to nearest, halves towards
// the end point.
void line(std::vector<std::uint8_t>& picture, const Clip& clip, I x1, I y1, I x2, I y2, std::uint8_t colour) {
    const I dx = std::abs(x2 - x1);
    const I dy = std::abs(y2 - y1);
    const I major = std::max(dx, dy);
    const I sx = x2 >= x1 ? 1 : -1;
    const I sy = y2 >= y1 ? 1 : -1;
    for (I i = 0; i <= major; ++i) {
        // Adding major before dividing by 2 * major rounds i * min / major to nearest. From (0,0)
        // to (2,1), step 1 gives (2 + 2) / 4 = 1, so the half goes to the end point's side. A line
        // of one point would divide by zero.
        const I minor = major == 0 ? 0 : (2 * i * std::min(dx, dy) + major) / (2 * major);
        if (dx >= dy) {
            plot(picture, clip, x1 + sx * i, y1 + sy * minor, colour);
        } else {
            plot(picture, clip, x1 + sx * minor, y1 + sy * i, colour);
        }
    }
}

// The slice as the rules state it, on a copy of the screen.
std::vector<std::uint8_t> referenceSlice(int x, int y, int startAngle, int endAngle, int radius) {
    std::vector<std::uint8_t> picture = canvas.screen.pixels;
    if (radius < 0 || radius > 32767) {
        return picture;
    }
    const Clip clip = currentClip();
    const auto colour = static_cast<std::uint8_t>(canvas.state.colour);
    const auto fill = static_cast<std::uint8_t>(canvas.state.fillColour);
    const I cx = canvas.state.viewport.left + I{x};
    const I cy = canvas.state.viewport.top + I{y};
    const I rx = radius;
    const I ry = aspectRadiusY(canvas, radius);
    // A negative sweep wraps past 0 degrees: 350 to 10 is -340, which becomes 20. From 0 to 360
    // stays a whole pie, but from 360 to 0 gives a sweep of 0 and so a single radius.
    I sweep = I{endAngle} - startAngle;
    if (sweep < 0) {
        sweep = (sweep % 360 + 360) % 360;
    }
    if (sweep == 0) {
        const Point end = radiusEnd(rx, ry, startAngle);
        // The radius stays within the pie's bounding box, so this test changes no pixel; it spares
        // walking a line that misses the clip.
        if (cx + rx >= clip.left && cx - rx <= clip.right && cy + ry >= clip.top && cy - ry <= clip.bottom) {
            line(picture, clip, cx, cy, cx + end.x, cy + end.y, colour);
        }
        return picture;
    }
    const Vec from = unit(startAngle);
    const Vec to = unit(I{startAngle} + sweep);
    const auto inSlice = [&](I dx, I dy) {
        if (sweep >= 360) {
            return true;
        }
        // Proportional to (dx / rx, -dy / ry), which turns the ellipse into a circle without
        // dividing. The minus makes y point upwards to match unit().
        const Vec p{static_cast<double>(dx * ry), static_cast<double>(-dy * rx)};
        // Up to half a turn, a point must lie on the inner side of both radii. For wider sweeps
        // that would be too strict, so the gap is tested instead: from 0 to 270, a point at 315
        // degrees is strictly between the radii of the gap and is left out. The centre gives zero
        // in both forms and belongs to any slice.
        if (sweep <= 180) {
            return cross(from, p) >= 0 && cross(p, to) >= 0;
        }
        return !(cross(to, p) > 0 && cross(p, from) > 0);
    };
    const std::vector<Point> outline = quadrant(rx, ry);
    std::vector<I> halfWidth(static_cast<std::size_t>(ry) + 1, 0);
    for (const Point& p : outline) {
        // Flat stretches put several outline points in one row, and the widest sets the fill: for
        // radii of 2, row 2 holds x = 0 and x = 1, so its half width is 1.
        halfWidth[static_cast<std::size_t>(p.y)] = std::max(halfWidth[static_cast<std::size_t>(p.y)], p.x);
    }
    for (I sy = std::max(clip.top, cy - ry); sy <= std::min(clip.bottom, cy + ry); ++sy) {
        for (I sx = std::max(clip.left, cx - rx); sx <= std::min(clip.right, cx + rx); ++sx) {
            const I dx = sx - cx;
            const I dy = sy - cy;
            if (std::abs(dx) <= halfWidth[static_cast<std::size_t>(std::abs(dy))] && inSlice(dx, dy)) {
                plot(picture, clip, sx, sy, fill);
            }
        }
    }
    for (const Point& p : outline) {
        // Mirrors the quarter into the other three. Points on an axis come up twice, which is
        // harmless as they are plotted in the same colour.
        for (const Point m : {Point{p.x, -p.y}, Point{-p.x, -p.y}, Point{-p.x, p.y}, Point{p.x, p.y}}) {
            if (inSlice(m.x, m.y)) {
                plot(picture, clip, cx + m.x, cy + m.y, colour);
            }
        }
    }
    if (sweep < 360 && cx + rx >= clip.left && cx - rx <= clip.right && cy + ry >= clip.top &&
        cy - ry <= clip.bottom) {
        for (const I angle : {I{startAngle}, I{startAngle} + sweep}) {
            const Point end = radiusEnd(rx, ry, angle);
            line(picture, clip, cx, cy, cx + end.x, cy + end.y, colour);
        }
    }
    return picture;
}

struct Slice {
    int x;
    int y;
    int start;
    int end;
    int radius;
};

std::string describe(const Slice& s) {
    return "slice at (" + std::to_string(s.x) + "," + std::to_string(s.y) + ") from " + std::to_string(s.start) +
           " to " + std::to_string(s.end) + " radius " + std::to_string(s.radius);
}

// Draws the slice over the screen as it is and compares with the reference
// drawn over the same picture.
::testing::AssertionResult drawnAsStated(const Slice& s) {
    // Must come before drawPieSlice, because the reference starts from a copy of the screen as it
    // stands.
    const std::vector<std::uint8_t> expected = referenceSlice(s.x, s.y, s.start, s.end, s.radius);
    drawPieSlice(canvas, s.x, s.y, s.start, s.end, s.radius);
    const Screen& sc = canvas.screen;
    if (sc.pixels == expected) {
        return ::testing::AssertionSuccess();
    }
    int differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (sc.pixels[i] != expected[i] && differing++ == 0) {
            first = i;
        }
    }
    const auto w = static_cast<std::size_t>(sc.width);
    return ::testing::AssertionFailure()
           << describe(s) << ": " << differing << " pixels differ, the first at (" << first % w << ","
           << first / w << "): drawn " << int{sc.pixels[first]} << ", expected " << int{expected[first]};
}

// A fresh screen with the slice colours set and a few pixels of another
// colour scattered over it, so that a slice painting more or less than its
// own pixels shows.
void freshScreen(int height, std::mt19937& random) {
    resetCanvas(canvas, 640, height);
    Screen& s = canvas.screen;
    for (int k = 0; k < 400; ++k) {
        s.pixels[random() % s.pixels.size()] = 9;
    }
    setColour(canvas, 15);
    setFillColour(canvas, 4);
}

// Both bounds are included and low must not exceed high. The standard leaves the distribution's
// method open, so the same seed can give other slices with another standard library.
int pick(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

TEST(RasterPieExact, RandomSlicesMatchTheRules) {
    std::mt19937 random(20261230);
    const int radii[] = {0, 1, 2, 3, 5, 8, 13, 40, 93, 127, 159, 250};
    for (const int height : {480, 350}) {
        for (int k = 0; k < 1500; ++k) {
            freshScreen(height, random);
            const int radius = radii[static_cast<std::size_t>(k) % std::size(radii)];
            Slice s{pick(random, -radius - 10, 650 + radius), pick(random, -radius - 10, height + radius + 10), 0,
                    0, radius};
            switch (k % 6) {
            case 0:  // anywhere, any order
                s.start = pick(random, -720, 720);
                s.end = pick(random, -720, 720);
                break;
            case 1:  // thin
                s.start = pick(random, 0, 359);
                s.end = s.start + pick(random, 1, 3);
                break;
            case 2:  // zero width
                s.start = pick(random, -400, 400);
                // When k is a multiple of 4 the end may move by a full turn: +360 makes a whole
                // pie, while -360 wraps to a zero sweep.
                s.end = s.start + 360 * pick(random, -1, 1) * (k % 4 == 0 ? 1 : 0);
                break;
            case 3:  // near a half or a whole turn
                s.start = pick(random, 0, 359);
                // Gives sweeps of 178 to 182 or 358 to 362, on both sides of the points where the
                // reference changes its rule.
                s.end = s.start + pick(random, 178, 182) + 180 * pick(random, 0, 1);
                break;
            case 4:  // bounded by axes and diagonals
                s.start = 45 * pick(random, -4, 8);
                s.end = 45 * pick(random, -4, 8);
                break;
            default:  // well inside the screen
                s.x = pick(random, std::min(radius, 320), std::max(639 - radius, 320));
                // The min and max keep the range valid when the pie is taller than the screen:
                // radius 250 at height 350 gives 175 to 175, the middle row.
                s.y = pick(random, std::min(radius, height / 2), std::max(height - 1 - radius, height / 2));
                s.start = pick(random, 0, 359);
                s.end = pick(random, 0, 359);
                break;
            }
            ASSERT_TRUE(drawnAsStated(s)) << "on 640x" << height;
        }
    }
}

// A pie of thousands of slices, most of them a degree or less wide, drawn
// one over the other as the disk usage pies are.
TEST(RasterPieExact, PiesOfManyThinSlicesMatchTheRules) {
    std::mt19937 random(7);
    for (const int height : {480, 350}) {
        freshScreen(height, random);
        const int radius = 127;
        const int cx = 160;
        const int cy = height / 2;
        double start = 0;
        for (int i = 1; i <= 3000; ++i) {
            const double share = i % 97 == 0 ? 20.0 : 0.05 * (random() % 8);
            const double end = i == 3000 ? 360.0 : std::min(360.0, start + share);
            setFillColour(canvas, i % 16);
            // A slice's end becomes the next one's start before rounding, so neighbours share the
            // same whole degree. Many shares round to a zero sweep and draw a single radius, as do
            // the slices after the running total reaches 360.
            const Slice s{cx, cy, static_cast<int>(std::lround(start)), static_cast<int>(std::lround(end)), radius};
            ASSERT_TRUE(drawnAsStated(s)) << "slice " << i << " on 640x" << height;
            start = end;
        }
    }
}

TEST(RasterPieExact, ViewportsAndClippingMatchTheRules) {
    struct Case {
        Viewport viewport;
        Slice slice;
    };
    // Centres are viewport-relative: (250, 180) lands on (350, 230), outside the viewport, yet
    // radius 60 reaches back into it. The centre at x = -20000 with radius 20300 brings the rim to
    // x = 300. Radius 32767 is the largest that draws, and 32768 must leave the screen untouched.
    const Case cases[] = {
        {{100, 50, 300, 200, Clipping::On}, {0, 0, 10, 300, 120}},
        {{100, 50, 300, 200, Clipping::On}, {100, 75, 200, 100, 90}},
        {{100, 50, 300, 200, Clipping::Off}, {-50, 0, 30, 250, 140}},
        {{100, 50, 300, 200, Clipping::On}, {250, 180, 0, 360, 60}},
        {{0, 0, 639, 479, Clipping::On}, {320, 240, 90, 90, 5000}},
        {{0, 0, 639, 479, Clipping::On}, {320, 240, 10, 20, 32767}},
        {{0, 0, 639, 479, Clipping::On}, {320, 240, 0, 360, 32768}},
        {{0, 0, 639, 479, Clipping::On}, {-20000, 240, 350, 10, 20300}},
        {{600, 400, 700, 500, Clipping::On}, {20, 40, 200, 80, 60}},
    };
    std::mt19937 random(3);
    for (const int height : {480, 350}) {
        for (const Case& c : cases) {
            freshScreen(height, random);
            const Viewport& v = c.viewport;
            // Has to follow freshScreen, whose resetCanvas puts the viewport back to the whole
            // screen.
            setViewport(canvas, v.left, v.top, v.right, v.bottom, v.clipping);
            EXPECT_TRUE(drawnAsStated(c.slice)) << "on 640x" << height;
        }
    }
}

}  // namespace
