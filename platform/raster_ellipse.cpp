// Circles and pie slices: both walk the same midpoint ellipse, so a slice's
// fill never reaches past the outline drawn around it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/raster_internal.h"
#include "platform/screen.h"

using raster::Coord;
using raster::Rect;

namespace {

// Radii beyond a 16-bit pixel coordinate are not drawn: no screen position of
// the program comes near, and the walk's squares must stay within 64 bits.
constexpr int MaxRadius = 32767;

struct QuadrantPoint {
    Coord x;
    Coord y;
};

// The points of the upper-right quarter of the ellipse with these radii, as
// offsets with x, y >= 0 (y counted upwards), from the top (0, ry) round to (rx, 0).
std::vector<QuadrantPoint> ellipseQuadrant(Coord rx, Coord ry) {
    std::vector<QuadrantPoint> points;
    if (rx == 0 || ry == 0) {
        for (Coord x = 0; x <= rx; ++x) {
            for (Coord y = 0; y <= ry; ++y) {
                if (x == 0 || y == 0) {
                    points.push_back({x, y});
                }
            }
        }
        return points;
    }
    const Coord rx2 = rx * rx;
    const Coord ry2 = ry * ry;
    Coord x = 0;
    Coord y = ry;
    Coord px = 0;
    Coord py = 2 * rx2 * y;
    // Decision values are kept four times their size so that they stay integers.
    Coord d = 4 * ry2 - 4 * rx2 * ry + rx2;
    while (px < py) {
        points.push_back({x, y});
        ++x;
        px += 2 * ry2;
        if (d < 0) {
            d += 4 * (ry2 + px);
        } else {
            --y;
            py -= 2 * rx2;
            d += 4 * (ry2 + px - py);
        }
    }
    // The terms here each approach 2^62 for the largest radii, their sum does not.
    using Wide = __int128;
    d = static_cast<Coord>(Wide{ry2} * (2 * x + 1) * (2 * x + 1) + Wide{4} * rx2 * (y - 1) * (y - 1) -
                           Wide{4} * rx2 * ry2);
    while (y >= 0) {
        points.push_back({x, y});
        --y;
        py -= 2 * rx2;
        if (d > 0) {
            d += 4 * (rx2 - py);
        } else {
            ++x;
            px += 2 * ry2;
            d += 4 * (rx2 - py + px);
        }
    }
    return points;
}

// Greatest x offset of the outline in each row 0..ry above (and below) the centre.
std::vector<Coord> rowHalfWidths(const std::vector<QuadrantPoint>& quadrant, Coord ry) {
    std::vector<Coord> halfWidth(static_cast<std::size_t>(ry) + 1, 0);
    for (const QuadrantPoint& p : quadrant) {
        Coord& w = halfWidth[static_cast<std::size_t>(p.y)];
        w = std::max(w, p.x);
    }
    return halfWidth;
}

Rect boundingBox(Coord cx, Coord cy, Coord rx, Coord ry) { return {cx - rx, cy - ry, cx + rx, cy + ry}; }

// The screen's pixels as the loops below write them, and the clip rectangle
// of the canvas, both taken once at the top of a primitive: held apart from
// the canvas, so that the byte stores (which may alias anything) do not make
// the compiler load them again for every pixel.
struct PixelTarget {
    std::uint8_t* pixels;
    Coord width;
    Rect clip;

    std::uint8_t* at(Coord x, Coord y) const { return pixels + y * width + x; }
};

PixelTarget pixelTarget(Canvas& canvas) {
    return PixelTarget{canvas.screen.pixels.data(), canvas.screen.width, raster::clipRect(canvas)};
}

// The outline and row widths of the last radii a slice was drawn with: a pie
// draws all its slices, often thousands, with the same radii.
struct EllipseShape {
    Coord rx = -1;
    Coord ry = -1;
    std::vector<QuadrantPoint> quadrant;
    std::vector<Coord> halfWidth;
    // The angle in degrees of each quadrant point on the round pie the
    // screen shows (its vertical offset scaled by rx/ry): from 90 at the
    // top down to 0, never rising along the quadrant.
    std::vector<double> degrees;
};

const EllipseShape& ellipseShape(Coord rx, Coord ry) {
    static EllipseShape shape;
    if (shape.rx != rx || shape.ry != ry) {
        shape.quadrant = ellipseQuadrant(rx, ry);
        shape.halfWidth = rowHalfWidths(shape.quadrant, ry);
        shape.degrees.clear();
        for (const QuadrantPoint& p : shape.quadrant) {
            shape.degrees.push_back(std::atan2(static_cast<double>(p.y * rx), static_cast<double>(p.x * ry)) *
                                    (180.0 / std::numbers::pi));
        }
        shape.rx = rx;
        shape.ry = ry;
    }
    return shape;
}

constexpr unsigned AllQuarters = 0xF;

// Paints the four mirror images of each quadrant point that pass keep(dx, dy),
// dy being the screen offset (downwards).  Mirror k lies in quarter k of the
// turn (0 up to 90 degrees, 1 up to 180, ...), and only the quarters whose bit
// is set in `quarters` are visited.
template <typename Keep>
void plotQuadrant(const PixelTarget& target, const std::vector<QuadrantPoint>& quadrant, Coord cx, Coord cy, Coord rx,
                  Coord ry, std::uint8_t colour, Keep keep, unsigned quarters = AllQuarters) {
    const Rect clip = target.clip;
    const Rect box = boundingBox(cx, cy, rx, ry);
    if (raster::intersect(box, clip).empty()) {
        return;
    }
    const bool checked = !clip.containsRect(box);
    constexpr Coord signs[4][2] = {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
    for (unsigned k = 0; k < 4; ++k) {
        if ((quarters >> k & 1U) == 0) {
            continue;
        }
        for (const QuadrantPoint& p : quadrant) {
            const Coord mx = signs[k][0] * p.x;
            const Coord my = signs[k][1] * p.y;
            const Coord sx = cx + mx;
            const Coord sy = cy + my;
            if ((checked && !clip.contains(sx, sy)) || !keep(mx, my)) {
                continue;
            }
            *target.at(sx, sy) = colour;
        }
    }
}

void ellipseOutline(const PixelTarget& target, Coord cx, Coord cy, Coord rx, Coord ry, std::uint8_t colour) {
    plotQuadrant(target, ellipseQuadrant(rx, ry), cx, cy, rx, ry, colour, [](Coord, Coord) { return true; });
}

struct Direction {
    double x;
    double y;
};

// The unit vector of a whole-degree angle 0..359, exact on the axes so that
// slices bounded by them split pixels exactly.
Direction computeDirection(int d) {
    switch (d) {
    case 0:
        return {1, 0};
    case 90:
        return {0, 1};
    case 180:
        return {-1, 0};
    case 270:
        return {0, -1};
    default: {
        const double radians = d * (std::numbers::pi / 180.0);
        return {std::cos(radians), std::sin(radians)};
    }
    }
}

// The 360 unit vectors, worked out once: a pie of many points asks for a
// few of them for each of its hundreds of slices.
struct DirectionTable {
    Direction unit[360];
    DirectionTable() {
        for (int d = 0; d < 360; ++d) {
            unit[d] = computeDirection(d);
        }
    }
};

Direction direction(std::int64_t degrees) {
    static const DirectionTable table;
    return table.unit[((degrees % 360) + 360) % 360];
}

double cross(Direction a, Direction b) { return a.x * b.y - a.y * b.x; }

// Whether an angle lies in the closed sweep from `from` over `sweep` degrees
// (0 < sweep < 360); points are given with y upwards.
struct Sweep {
    Direction from;
    Direction to;
    bool reflex;

    // The half-plane tests the sweep is made of.  Along a row of pixels only
    // p.x changes, and each test's rounded value moves one way with it, so
    // each test changes its answer at most once along the row.
    bool notBeforeFrom(Direction p) const { return cross(from, p) >= 0; }
    bool notPastTo(Direction p) const { return cross(p, to) >= 0; }
    bool pastTo(Direction p) const { return cross(to, p) > 0; }
    bool beforeFrom(Direction p) const { return cross(p, from) > 0; }

    bool contains(Direction p) const {
        if (!reflex) {
            return notBeforeFrom(p) && notPastTo(p);
        }
        // A reflex sweep leaves out the open sector from its end round to its start.
        return !(pastTo(p) && beforeFrom(p));
    }
};

struct Offset {
    Coord x;
    Coord y;  // downwards, as on the screen
};

// Where a radius meets the arc.  Rounded towards the centre, the end lies
// inside the walked outline (rounded to nearest it can fall one pixel past
// it), and still touches the arc.
Offset arcEnd(Coord rx, Coord ry, std::int64_t degrees) {
    const Direction d = direction(degrees);
    const auto towardsCentre = [](double v) {
        // The slack keeps exact values such as 45.0 from truncating to 44.
        return static_cast<Coord>(v + (v > 0 ? 1e-9 : -1e-9));
    };
    return {towardsCentre(static_cast<double>(rx) * d.x), -towardsCentre(static_cast<double>(ry) * d.y)};
}

void radiusLine(Screen& s, const Rect& clip, Coord cx, Coord cy, Coord rx, Coord ry, std::int64_t degrees,
                std::uint8_t colour) {
    const Offset end = arcEnd(rx, ry, degrees);
    raster::walkLine(s, cx, cy, cx + end.x, cy + end.y, clip, colour, raster::SolidMask);
}

// An inclusive range of x offsets from the centre.
struct Run {
    Coord low;
    Coord high;

    bool empty() const { return low > high; }
};

Run common(Run a, Run b) { return {std::max(a.low, b.low), std::min(a.high, b.high)}; }

// The offsets in [low, high] that pass a test whose answer changes at most
// once along the range: the ends tell which way it changes, a bisection where.
// The guess, the real offset where the answer should change, is tried first:
// when the test gives different answers on either side of it, that is the one
// change, and the result is the same as the bisection's.
template <typename Test>
Run passing(Coord low, Coord high, Test test, double guess) {
    if (guess >= static_cast<double>(low) && guess < static_cast<double>(high)) {
        // Rounded down without a library call; the range keeps it small.
        Coord before = static_cast<Coord>(guess);
        before -= static_cast<double>(before) > guess ? 1 : 0;
        const bool answer = test(before);
        if (answer != test(before + 1)) {
            return answer ? Run{low, before} : Run{before + 1, high};
        }
    }
    const bool first = test(low);
    if (first == test(high)) {
        return first ? Run{low, high} : Run{1, 0};
    }
    // The answer at `low` holds up to the offset before `changed`.
    Coord same = low;
    Coord changed = high;
    while (changed - same > 1) {
        const Coord mid = same + (changed - same) / 2;
        (test(mid) == first ? same : changed) = mid;
    }
    return first ? Run{low, same} : Run{changed, high};
}

// Paints the run of offsets from column cx in the row that starts at `row`.
void paintRun(std::uint8_t* row, Coord cx, Run run, std::uint8_t colour) {
    if (!run.empty()) {
        std::memset(row + (cx + run.low), colour, static_cast<std::size_t>(run.high - run.low + 1));
    }
}

// Calls paint(row, dy, run) for the part of each row of the ellipse within
// limit: row is the row's first pixel, dy its offset from the centre, the
// run in offsets from the centre.
template <typename Paint>
void forEachRow(const PixelTarget& target, const std::vector<Coord>& halfWidth, Coord cx, Coord cy, Coord ry,
                const Rect& limit, Paint paint) {
    const Rect clip = raster::intersect(target.clip, limit);
    const Coord top = std::max(cy - ry, clip.top);
    const Coord bottom = std::min(cy + ry, clip.bottom);
    if (top > bottom) {
        return;
    }
    const Coord width = target.width;
    std::uint8_t* row = target.at(0, top);
    for (Coord sy = top; sy <= bottom; ++sy, row += width) {
        const Coord dy = sy - cy;
        const Coord w = halfWidth[static_cast<std::size_t>(dy < 0 ? -dy : dy)];
        const Run run{std::max(cx - w, clip.left) - cx, std::min(cx + w, clip.right) - cx};
        if (!run.empty()) {
            paint(row, dy, run);
        }
    }
}

void fillDisc(const PixelTarget& target, const std::vector<Coord>& halfWidth, Coord cx, Coord cy, Coord ry,
              const Rect& limit, std::uint8_t colour) {
    forEachRow(target, halfWidth, cx, cy, ry, limit,
               [cx, colour](std::uint8_t* row, Coord, Run run) { paintRun(row, cx, run, colour); });
}

// Along a row at (scaled) height py, the line through the centre in
// direction d crosses at the offset py * boundarySlope(d, ry); 0 for a
// horizontal direction, whose tests do not change along a row.
double boundarySlope(Direction d, Coord ry) {
    return d.y == 0 ? 0.0 : d.x / (d.y * static_cast<double>(ry));
}

// Fills the pixels of the ellipse's rows within limit that the sweep
// contains, the vertical offset scaled as for the outline.  Each row is cut
// by the sweep's half-planes, so it costs a few tests however wide it is.
void fillSlice(const PixelTarget& target, const std::vector<Coord>& halfWidth, Coord cx, Coord cy, Coord rx, Coord ry,
               const Rect& limit, std::uint8_t colour, const Sweep& slice) {
    const double fromSlope = boundarySlope(slice.from, ry);
    const double toSlope = boundarySlope(slice.to, ry);
    forEachRow(target, halfWidth, cx, cy, ry, limit, [&](std::uint8_t* rowStart, Coord dy, Run row) {
        const double py = static_cast<double>(-dy * rx);
        const auto at = [&](Coord dx) { return Direction{static_cast<double>(dx * ry), py}; };
        const double fromGuess = py * fromSlope;
        const double toGuess = py * toSlope;
        if (!slice.reflex) {
            const Run in = common(
                passing(row.low, row.high, [&](Coord dx) { return slice.notBeforeFrom(at(dx)); }, fromGuess),
                passing(row.low, row.high, [&](Coord dx) { return slice.notPastTo(at(dx)); }, toGuess));
            paintRun(rowStart, cx, in, colour);
            return;
        }
        const Run out =
            common(passing(row.low, row.high, [&](Coord dx) { return slice.pastTo(at(dx)); }, toGuess),
                   passing(row.low, row.high, [&](Coord dx) { return slice.beforeFrom(at(dx)); }, fromGuess));
        if (out.empty()) {
            paintRun(rowStart, cx, row, colour);
            return;
        }
        paintRun(rowStart, cx, {row.low, out.low - 1}, colour);
        paintRun(rowStart, cx, {out.high + 1, row.high}, colour);
    });
}

// The quarters of the turn (as for plotQuadrant) that the closed sweep from
// `start` over `sweep` degrees (0 < sweep < 360) meets.  A quarter it misses
// lies at least a degree outside it, far beyond the rounding of the sweep's
// tests, so none of that quarter's outline points would pass them.
unsigned quartersMet(std::int64_t start, std::int64_t sweep) {
    const std::int64_t from = ((start % 360) + 360) % 360;
    const std::int64_t to = from + sweep;
    unsigned quarters = 0;
    for (unsigned k = 0; k < 4; ++k) {
        for (const std::int64_t low : {std::int64_t{90} * k, std::int64_t{90} * k + 360}) {
            if (from <= low + 90 && low <= to) {
                quarters |= 1U << k;
            }
        }
    }
    return quarters;
}

// Paints the outline points of the slice from `start` over `sweep` degrees
// (0 < sweep <= 180, radii above 0) that pass keep, as plotQuadrant does, but tests only
// the points whose angle lies within half a degree of the sweep: every other
// point is that far outside it, far beyond the rounding of keep's tests, and
// would not pass.  A thin slice of a pie with many points so tests a few
// points instead of whole quarters of the outline.
template <typename Keep>
void plotArc(const PixelTarget& target, const EllipseShape& shape, Coord cx, Coord cy, std::uint8_t colour, Keep keep,
             std::int64_t start, std::int64_t sweep) {
    constexpr double Margin = 0.5;
    const Rect clip = target.clip;
    const Rect box = boundingBox(cx, cy, shape.rx, shape.ry);
    if (raster::intersect(box, clip).empty()) {
        return;
    }
    const bool checked = !clip.containsRect(box);
    const std::vector<QuadrantPoint>& quadrant = shape.quadrant;
    const std::vector<double>& degrees = shape.degrees;
    const auto from = static_cast<double>(((start % 360) + 360) % 360);
    const double to = from + static_cast<double>(sweep);
    constexpr Coord signs[4][2] = {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
    for (int k = 0; k < 4; ++k) {
        const double quarterLow = 90.0 * k;
        for (const double shift : {-360.0, 0.0, 360.0}) {
            const double low = std::max(from - Margin + shift, quarterLow);
            const double high = std::min(to + Margin + shift, quarterLow + 90.0);
            if (low > high) {
                continue;
            }
            // The same range as angles of the quadrant's own points.
            const bool mirrored = k == 1 || k == 3;
            const double base = k == 0 ? 0.0 : k == 3 ? 360.0 : 180.0;
            const double least = mirrored ? base - high : low - base;
            const double most = mirrored ? base - low : high - base;
            const auto begin = std::partition_point(degrees.begin(), degrees.end(), [&](double d) { return d > most; });
            const auto end = std::partition_point(begin, degrees.end(), [&](double d) { return d >= least; });
            for (auto i = static_cast<std::size_t>(begin - degrees.begin()); i < static_cast<std::size_t>(end - degrees.begin());
                 ++i) {
                const Coord mx = signs[k][0] * quadrant[i].x;
                const Coord my = signs[k][1] * quadrant[i].y;
                const Coord sx = cx + mx;
                const Coord sy = cy + my;
                if ((checked && !clip.contains(sx, sy)) || !keep(mx, my)) {
                    continue;
                }
                *target.at(sx, sy) = colour;
            }
        }
    }
}

// The screen rectangle round the slice: its centre, the ends of its arc and
// the ends of the axes the arc crosses, one pixel wider for the rounding of
// the walk.  Thin slices of a pie with many points then test few pixels.
Rect sliceBox(Coord cx, Coord cy, Coord rx, Coord ry, std::int64_t start, std::int64_t sweep) {
    Rect box{cx, cy, cx, cy};
    const auto include = [&](Coord x, Coord y) {
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    };
    for (const std::int64_t angle : {start, start + sweep}) {
        const Offset end = arcEnd(rx, ry, angle);
        include(cx + end.x, cy + end.y);
    }
    const std::int64_t from = ((start % 360) + 360) % 360;
    for (std::int64_t axis = 0; axis < 720; axis += 90) {
        if (axis >= from && axis <= from + sweep) {
            const Direction d = direction(axis);
            include(cx + static_cast<Coord>(d.x) * rx, cy - static_cast<Coord>(d.y) * ry);
        }
    }
    return {box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
}

}  // namespace

void drawCircle(Canvas& canvas, int x, int y, int radius) {
    if (radius < 0 || radius > MaxRadius) {
        return;
    }
    const Coord cx = raster::originX(canvas) + x;
    const Coord cy = raster::originY(canvas) + y;
    const Coord rx = radius;
    const Coord ry = aspectRadiusY(canvas, radius);
    const auto colour = static_cast<std::uint8_t>(canvas.state.colour);
    const PixelTarget target = pixelTarget(canvas);
    ellipseOutline(target, cx, cy, rx, ry, colour);
    if (canvas.state.thickness == 3) {
        if (rx > 0 && ry > 0) {
            ellipseOutline(target, cx, cy, rx - 1, ry - 1, colour);
        }
        ellipseOutline(target, cx, cy, rx + 1, ry + 1, colour);
    }
}

void drawPieSlice(Canvas& canvas, int x, int y, int startAngle, int endAngle, int radius) {
    if (radius < 0 || radius > MaxRadius) {
        return;
    }
    const GraphicsState& state = canvas.state;
    const auto colour = static_cast<std::uint8_t>(state.colour);
    const auto fill = static_cast<std::uint8_t>(state.fillColour);
    const Coord cx = raster::originX(canvas) + x;
    const Coord cy = raster::originY(canvas) + y;
    const Coord rx = radius;
    const Coord ry = aspectRadiusY(canvas, radius);
    const PixelTarget target = pixelTarget(canvas);
    if (raster::intersect(boundingBox(cx, cy, rx, ry), target.clip).empty()) {
        return;
    }
    std::int64_t sweep = static_cast<std::int64_t>(endAngle) - startAngle;
    if (sweep < 0) {
        sweep = (sweep % 360 + 360) % 360;
    }
    // Most slices of a pie with many points round to no width at all.
    if (sweep == 0) {
        radiusLine(canvas.screen, target.clip, cx, cy, rx, ry, startAngle, colour);
        return;
    }
    const EllipseShape& shape = ellipseShape(rx, ry);
    if (sweep >= 360) {
        fillDisc(target, shape.halfWidth, cx, cy, ry, boundingBox(cx, cy, rx, ry), fill);
        plotQuadrant(target, shape.quadrant, cx, cy, rx, ry, colour, [](Coord, Coord) { return true; });
        return;
    }
    const Sweep slice{direction(startAngle), direction(std::int64_t{startAngle} + sweep), sweep > 180};
    fillSlice(target, shape.halfWidth, cx, cy, rx, ry, sliceBox(cx, cy, rx, ry, startAngle, sweep), fill, slice);
    // The vertical offset is scaled back by rx/ry (both sides times ry), so the
    // angles are those of the round pie the stretched screen shows.
    const auto inSlice = [&](Coord dx, Coord dy) {
        return slice.contains({static_cast<double>(dx * ry), static_cast<double>(-dy * rx)});
    };
    // A pie of radius 0 is its centre alone, which has no angle.
    if (sweep <= 180 && rx > 0 && ry > 0) {
        plotArc(target, shape, cx, cy, colour, inSlice, startAngle, sweep);
    } else {
        plotQuadrant(target, shape.quadrant, cx, cy, rx, ry, colour, inSlice, quartersMet(startAngle, sweep));
    }
    radiusLine(canvas.screen, target.clip, cx, cy, rx, ry, startAngle, colour);
    radiusLine(canvas.screen, target.clip, cx, cy, rx, ry, std::int64_t{startAngle} + sweep, colour);
}
