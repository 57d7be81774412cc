#include "chart/bar_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "chart/chart_scene.h"
#include "chart/point_columns.h"
#include "chart/value_clip.h"
#include "platform/screen.h"

namespace {

// Where one set's bars go: held back when they are plain filled rectangles
// in the fill colour (flat bars, or 3-D bars of depth 0 whose thin solid
// outline is the fill colour too), else drawn at once after the bars before
// them.  Worked out once a set, since the set's colour and style are fixed.
struct BarTarget {
    Canvas& canvas;
    HeldBars& held;
    bool hold;
    bool flat;
    int depth;
    std::uint8_t colour;
    int maxY;  // the screen's last row
    // A y range of its own: the bars are cut at the plot's top and bottom.
    bool clip;
    int clipTop;
    int clipBottom;
};

void paintHeldBars(Canvas& canvas, HeldBars& held) {
    fillBars(canvas, held.bars, held.scratch);
    held.bars.clear();
}

BarTarget barTarget(const ChartScene& scene, bool flat, int depth) {
    Canvas& canvas = scene.canvas;
    HeldBars& held = scene.cache.bars;
    const GraphicsState& g = canvas.state;
    const bool plain =
        flat || (depth <= 0 && g.thickness == 1 && g.lineStyle == LineStyle::Solid && g.colour == g.fillColour);
    const bool hold = held.resolving && plain;
    if (!hold && !held.bars.empty()) {
        paintHeldBars(canvas, held);
    }
    const PlotFrame& frame = scene.frame;
    return BarTarget{canvas,
                     held,
                     hold,
                     flat,
                     depth,
                     static_cast<std::uint8_t>(g.fillColour),
                     canvas.screen.height - 1,
                     frame.ownYRange,
                     frame.plotBottom - frame.plotHeight,
                     frame.plotBottom};
}

// The bars that are not held: drawn at once after the bars before them.
[[gnu::noinline]] void drawBarNow(const BarTarget& target, int left, int top, int right, int bottom,
                                  Bar3dTop face = Bar3dTop::Yes) {
    if (target.flat) {
        fillBar(target.canvas, left, top, right, bottom);
    } else {
        drawBar3d(target.canvas, left, top, right, bottom, target.depth, face);
    }
}

// A bar cut at the plot's top and bottom; one wholly outside is no bar, and
// one cut at the top has no top face (it goes on above the frame).
[[gnu::noinline]] void drawOrHoldClippedBar(const BarTarget& target, int left, int top, int right, int bottom);

[[gnu::noinline]] void holdNewBar(HeldBars& held, const FilledBar& b) { held.bars.push_back(b); }

// Inline in the loops over the points, as most calls only widen the bar held
// just before.
[[gnu::always_inline]] inline void drawOrHoldBar(const BarTarget& target, int left, int top, int right,
                                                 int bottom) {
    if (target.clip) {
        drawOrHoldClippedBar(target, left, top, right, bottom);
        return;
    }
    if (!target.hold) {
        drawBarNow(target, left, top, right, bottom);
        return;
    }
    const FilledBar b{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom),
                      target.colour};
    // A bar in the same columns and colour as the one held just before it,
    // touching it, can be painted together with it: nothing was drawn
    // between the two.  Most neighbours of a large set share a column.
    std::vector<FilledBar>& bars = target.held.bars;
    if (!bars.empty()) {
        FilledBar& last = bars.back();
        if (last.left == b.left && last.right == b.right && last.colour == b.colour && b.top <= last.bottom + 1 &&
            last.top <= b.bottom + 1) {
            last.top = std::min(last.top, b.top);
            last.bottom = std::max(last.bottom, b.bottom);
            return;
        }
    }
    holdNewBar(target.held, b);
}

void drawOrHoldClippedBar(const BarTarget& target, int left, int top, int right, int bottom) {
    const int upper = std::min(top, bottom);
    const int lower = std::max(top, bottom);
    if (lower < target.clipTop || upper > target.clipBottom) {
        return;
    }
    const Bar3dTop face = upper < target.clipTop ? Bar3dTop::No : Bar3dTop::Yes;
    BarTarget inside = target;
    inside.clip = false;
    const int cutUpper = std::max(upper, target.clipTop);
    const int cutLower = std::min(lower, target.clipBottom);
    if (inside.hold) {
        drawOrHoldBar(inside, left, cutUpper, right, cutLower);
        return;
    }
    if (inside.flat) {
        drawBarNow(inside, left, cutUpper, right, cutLower);
        return;
    }
    // A 3-D bar's depth reaches up and to the right of its front: drawn in
    // a viewport of the plot's rows, which clips it there too.
    Canvas& canvas = inside.canvas;
    const Viewport kept = canvas.state.viewport;
    setViewport(canvas, 0, target.clipTop, canvas.screen.width - 1, target.clipBottom, Clipping::On);
    drawBarNow(inside, left, cutUpper - target.clipTop, right, cutLower - target.clipTop, face);
    setViewport(canvas, kept.left, kept.top, kept.right, kept.bottom, kept.clipping);
}

}  // namespace

void beginBars(const ChartScene& scene, BarPainting painting) {
    HeldBars& held = scene.cache.bars;
    held.bars.clear();
    held.resolving = painting == BarPainting::Resolved;
}

void finishBars(const ChartScene& scene) {
    HeldBars& held = scene.cache.bars;
    if (!held.bars.empty()) {
        paintHeldBars(scene.canvas, held);
    }
    held.resolving = false;
}

namespace {

bool presentValuesFinite(const double* values, int pointCount) {
    // v - v is 0 for a finite v, NaN for an infinite one or NaN, and a NaN
    // stays in the sum.
    double sum = 0.0;
    for (int p = 1; p <= pointCount; ++p) {
        const double v = values[p];
        sum += isPresentValue(v) ? v - v : 0.0;
    }
    return sum == 0.0;
}

// The left column of point p's bar in its set.
int barLeft(const PlotFrame& frame, int p, int set, double barWidth) {
    return roundHalfAway(frame.plotLeft + (p - 1) * frame.xStep + (set - 1) * barWidth);
}

// The last point from p on whose bar starts in column x, that of p's; as
// for the lines, the columns never fall, and a guess is checked.
int lastPointAtLeft(const PlotFrame& frame, int p, int x, int set, double barWidth, int pointCount) {
    if (frame.xStep == 0.0) {
        return pointCount;
    }
    const double guess = (x + 0.5 - frame.plotLeft - (set - 1) * barWidth) / frame.xStep + 1.0;
    int q = guess >= pointCount ? pointCount : guess <= p ? p : static_cast<int>(guess);
    while (q < pointCount && barLeft(frame, q + 1, set, barWidth) == x) {
        ++q;
    }
    while (q > p && barLeft(frame, q, set, barWidth) != x) {
        --q;
    }
    return q;
}

// drawBarSet's held bars with each point's value looked at but once.  The
// bars of the points that start in one column share their right column too
// and all reach the zero row, which lies on the screen: held one after the
// other they make one bar from the row of the greatest value to that of the
// least (rowsFallAsValuesRise), which holding those two alone gives.
void holdBarColumns(const ChartScene& scene, int set, const BarTarget& target, double barWidth) {
    const PlotFrame& frame = scene.frame;
    const bool hasNegative = scene.view.hasNegative;
    const double* values = setValues(scene.sets, set);
    const int pointCount = scene.sets.pointCount;
    const double width = scene.sets.setCount == 1 ? frame.xStep : barWidth;
    for (int p = 1; p <= pointCount;) {
        const int x = barLeft(frame, p, set, barWidth);
        const int last = lastPointAtLeft(frame, p, x, set, barWidth, pointCount);
        bool any = false;
        double least = 0.0;
        double greatest = 0.0;
        for (int q = p; q <= last; ++q) {
            const double v = values[q];
            if (!isPresentValue(v) || v == 0.0) {
                continue;
            }
            least = any ? std::min(least, v) : v;
            greatest = any ? std::max(greatest, v) : v;
            any = true;
        }
        if (any) {
            const int right = roundHalfAway(x + width);
            drawOrHoldBar(target, x, valueToY(frame, hasNegative, greatest), right, frame.barBase);
            drawOrHoldBar(target, x, valueToY(frame, hasNegative, least), right, frame.barBase);
        }
        p = last + 1;
    }
}

}  // namespace

void drawBarSet(const ChartScene& scene, int set) {
    const PlotFrame& frame = scene.frame;
    const bool hasNegative = scene.view.hasNegative;
    const double* values = setValues(scene.sets, set);
    const int setCount = scene.sets.setCount;
    const double xStep = frame.xStep;
    const double barWidth = xStep / setCount;
    const BarTarget target = barTarget(scene, setCount > 1, roundHalfAway(xStep / 5));
    if (target.hold && xStep >= 0.0 && std::isfinite(xStep) && frame.barBase >= 0 && frame.barBase <= target.maxY &&
        rowsFallAsValuesRise(frame, hasNegative) && presentValuesFinite(values, scene.sets.pointCount)) {
        holdBarColumns(scene, set, target, barWidth);
        return;
    }
    for (int p = 1; p <= scene.sets.pointCount; ++p) {
        const double v = values[p];
        if (!isPresentValue(v)) {
            continue;
        }
        if (v == 0.0) {
            continue;
        }
        const int x = roundHalfAway(frame.plotLeft + (p - 1) * xStep + (set - 1) * barWidth);
        const int y = valueToY(frame, hasNegative, v);
        if (setCount == 1) {
            // The front faces of neighbouring points touch; the depth of one
            // lies over the next.
            drawOrHoldBar(target, x, y, roundHalfAway(x + xStep), frame.barBase);
        } else {
            drawOrHoldBar(target, x, y, roundHalfAway(x + barWidth), frame.barBase);
        }
    }
}

namespace {

// One stacked bar as drawStackedSet draws it, its totals brought up to date.
[[gnu::always_inline]] inline void stackOrHoldBar(PlotFrame& frame, const BarTarget& target, int set, int p, int x,
                                                  int right, double v) {
    double below = 0.0;
    if (set == 1) {
        frame.stackTotals[static_cast<std::size_t>(p)] = 0.0;
    } else {
        below = frame.stackTotals[static_cast<std::size_t>(p)];
    }
    const double top = below + v;
    drawOrHoldBar(target, x, valueToY(frame, false, top), right, valueToY(frame, false, below));
    frame.stackTotals[static_cast<std::size_t>(p)] = top;
}

// drawStackedSet's held bars with two rows converted a run of points instead
// of two a point.  The bars of the points that start in one column share
// their right column and colour; while each one's span of values meets the
// span of those before it, their rows meet too (rowsFallAsValuesRise), so
// together they cover the rows from that of the greatest top to that of the
// least bottom and nothing else: one bar over those rows paints the same
// pixels.  A span that leaves a gap starts the next such run.
void holdStackedColumns(const ChartScene& scene, int set, const BarTarget& target) {
    PlotFrame& frame = scene.frame;
    const double* values = setValues(scene.sets, set);
    const int pointCount = scene.sets.pointCount;
    const double xStep = frame.xStep;
    double* totals = frame.stackTotals.data();
    for (int p = 1; p <= pointCount;) {
        const int x = pointToX(frame, p);
        const int last = lastPointInColumn(frame, p, x, pointCount);
        const int right = roundHalfAway(x + xStep - xStep / 5);
        bool open = false;
        double least = 0.0;
        double greatest = 0.0;
        const auto holdRun = [&] {
            if (open) {
                drawOrHoldBar(target, x, valueToY(frame, false, greatest), right, valueToY(frame, false, least));
                open = false;
            }
        };
        for (int q = p; q <= last; ++q) {
            const double v = values[q];
            if (!isPresentValue(v) || v == 0.0) {
                continue;
            }
            const double below = set == 1 ? 0.0 : totals[q];
            const double top = below + v;
            totals[q] = top;
            if (!(v > 0.0)) {
                // A negative value's bar hangs below its total: drawn alone.
                holdRun();
                drawOrHoldBar(target, x, valueToY(frame, false, top), right, valueToY(frame, false, below));
                continue;
            }
            if (open && (below > greatest || top < least)) {
                holdRun();
            }
            least = open ? std::min(least, below) : below;
            greatest = open ? std::max(greatest, top) : top;
            open = true;
        }
        holdRun();
        p = last + 1;
    }
}

}  // namespace

void drawStackedSet(const ChartScene& scene, int set) {
    if (scene.view.hasNegative) {
        return;
    }
    PlotFrame& frame = scene.frame;
    const double* values = setValues(scene.sets, set);
    const double xStep = frame.xStep;
    const BarTarget target = barTarget(scene, false, roundHalfAway(xStep / 5));
    if (target.hold && xStep >= 0.0 && std::isfinite(xStep) && rowsFallAsValuesRise(frame, false) &&
        presentValuesFinite(values, scene.sets.pointCount)) {
        holdStackedColumns(scene, set, target);
        return;
    }
    for (int p = 1; p <= scene.sets.pointCount; ++p) {
        const double v = values[p];
        if (!isPresentValue(v)) {
            continue;
        }
        if (v == 0.0) {
            continue;
        }
        const int x = pointToX(frame, p);
        // The front face is four fifths of a step wide, so a column's depth
        // ends where the next column begins.
        stackOrHoldBar(frame, target, set, p, x, roundHalfAway(x + xStep - xStep / 5), v);
    }
}
