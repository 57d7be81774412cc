#include "chart/line_chart.h"

#include <algorithm>
#include <cmath>

#include "chart/chart_scene.h"
#include "chart/column_polyline.h"
#include "chart/point_columns.h"
#include "chart/value_clip.h"
#include "platform/screen.h"

namespace {

// Every segment on its own, from the later point back to the earlier one:
// what the columns' drawing must give.
void drawEverySegment(const ChartScene& scene, const double* values) {
    Canvas& canvas = scene.canvas;
    const PlotFrame& frame = scene.frame;
    bool started = false;
    int previousX = 0;
    double previousRow = 0.0;
    for (int p = 1; p <= scene.sets.pointCount; ++p) {
        const double v = values[p];
        if (!isPresentValue(v)) {
            continue;
        }
        const int x = pointToX(frame, p);
        const double row = valueToRow(frame, scene.view.hasNegative, v);
        if (started) {
            if (frame.ownYRange) {
                drawClippedSegment(canvas, frame, x, row, previousX, previousRow);
            } else {
                moveTo(canvas, x, roundHalfAway(row));
                lineTo(canvas, previousX, roundHalfAway(previousRow));
            }
        }
        started = true;
        previousX = x;
        previousRow = row;
    }
}

// Whether a segment of the run covers its top or its bottom row alone: a
// thick line draws such a segment as a point, which reaches a row further.
// Each segment's rows are cut to the plot's on a y range of its own.
// Without that, only points within a row and a half of an extreme value
// can lie on its row, and only theirs are converted.
void markRestingSegments(const PlotFrame& frame, bool hasNegative, const double* values, int p, int last,
                         const RunSummary& sum, PolylineRun& run) {
    const bool clipped = frame.ownYRange;
    const int plotTop = frame.plotBottom - frame.plotHeight;
    int top = roundHalfAway(run.topRow);
    int bottom = roundHalfAway(run.bottomRow);
    if (clipped) {
        top = std::max(top, plotTop);
        bottom = std::min(bottom, frame.plotBottom);
    }
    const double perRow = (!hasNegative && !clipped ? frame.yTopValue : frame.ySpan) / frame.plotHeight;
    const double margin = 1.5 * perRow;
    bool previousKnown = false;
    int previousY = 0;
    for (int r = p; r <= last; ++r) {
        const double v = values[r];
        if (!isPresentValue(v)) {
            continue;
        }
        const bool known = clipped || v >= sum.greatest - margin || v <= sum.least + margin;
        const int y = known ? valueToY(frame, hasNegative, v) : 0;
        if (known && previousKnown) {
            int low = std::min(y, previousY);
            int high = std::max(y, previousY);
            if (clipped) {
                low = std::max(low, plotTop);
                high = std::min(high, frame.plotBottom);
            }
            if (low == high) {
                run.restsOnTop = run.restsOnTop || low == top;
                run.restsOnBottom = run.restsOnBottom || high == bottom;
            }
        }
        previousKnown = known;
        previousY = y;
    }
}

// The run of the present points p..last of one column (p present): its
// first, last and extreme rows; for a thick line also whether two points in
// a row rest on its top or bottom row.
PolylineRun columnRun(const ChartScene& scene, const double* values, int p, int last, int x, const RunSummary& sum) {
    const PlotFrame& frame = scene.frame;
    const bool hasNegative = scene.view.hasNegative;
    const auto row = [&](double v) { return valueToRow(frame, hasNegative, v); };
    PolylineRun run;
    run.x = x;
    run.count = sum.count;
    run.firstRow = row(values[p]);
    run.topRow = row(sum.greatest);
    run.bottomRow = row(sum.least);
    int q = last;
    while (!isPresentValue(values[q])) {
        --q;
    }
    run.lastRow = row(values[q]);
    if (sum.count >= 2) {
        do {
            --q;
        } while (!isPresentValue(values[q]));
        run.beforeLastRow = row(values[q]);
    }
    if (scene.canvas.state.thickness == 3 && sum.count >= 2) {
        markRestingSegments(frame, hasNegative, values, p, last, sum, run);
    }
    return run;
}

}  // namespace

void drawLineSet(const ChartScene& scene, int set, LineJoining joining) {
    Canvas& canvas = scene.canvas;
    const PlotFrame& frame = scene.frame;
    const bool hasNegative = scene.view.hasNegative;
    const double* values = setValues(scene.sets, set);
    const int pointCount = scene.sets.pointCount;
    if (joining == LineJoining::EverySegment) {
        drawEverySegment(scene, values);
        return;
    }
    ColumnPolyline line{canvas, frame.ownYRange ? &frame : nullptr};
    // A dotted pattern starts again with each segment: those are drawn one
    // by one, as are the points of columns that may fall.
    const bool byColumns = canvas.state.lineStyle == LineStyle::Solid && columnsRise(frame) &&
                           rowsFallAsValuesRise(frame, hasNegative);
    for (int p = 1; p <= pointCount;) {
        if (!isPresentValue(values[p])) {
            ++p;
            continue;
        }
        const int x = pointToX(frame, p);
        if (!byColumns) {
            addPolylineVertex(line, x, valueToRow(frame, hasNegative, values[p]));
            ++p;
            continue;
        }
        const int last = lastPointInColumn(frame, p, x, pointCount);
        const RunSummary sum = summariseRun(values, p, last);
        if (std::isfinite(sum.least) && std::isfinite(sum.greatest)) {
            addPolylineRun(line, columnRun(scene, values, p, last, x, sum));
        } else {
            for (int q = p; q <= last; ++q) {
                if (isPresentValue(values[q])) {
                    addPolylineVertex(line, x, valueToRow(frame, hasNegative, values[q]));
                }
            }
        }
        p = last + 1;
    }
    finishPolyline(line);
}
