#include "chart/curve.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "chart/chart_scene.h"
#include "chart/column_polyline.h"
#include "chart/point_columns.h"
#include "chart/overlays.h"
#include "chart/value_clip.h"
#include "platform/screen.h"

namespace {

struct SampleStepRow {
    int minLastPresent;  // the row applies from this many points on
    int step;
};

// Columns between computed samples, by the number of the set's last present
// point: more points make every sample dearer, so fewer samples are taken.
constexpr std::array<SampleStepRow, 7> sampleStepTable = {{
    {1501, 15}, {701, 12}, {301, 8}, {201, 6}, {101, 4}, {51, 3}, {0, 2},
}};
static_assert(sampleStepTable.size() == 7);
static_assert(sampleStepTable.back().minLastPresent == 0, "the last row must catch every count");

// The smallest far-end weight a sample divides by: a sharp kernel over a wide
// span would otherwise give far weights so small that the quotients overflow.
constexpr double FarWeightFloor = 1e-20;

// The present points of the set, in point order.
void collectPresentPoints(std::vector<WeighedPoint>& weighedPoints, const double* values, int lastPresent,
                          double xStep) {
    weighedPoints.clear();
    for (int j = 1; j <= lastPresent; ++j) {
        const double v = values[j];
        if (isPresentValue(v)) {
            weighedPoints.push_back({roundHalfAway((j - 1) * xStep), v});
        }
    }
}

// The present points of the set at their own columns (uneven x), in point
// order.  Each offset lies from 0 (the least x) to the frame's width.
void collectPlacedPoints(std::vector<WeighedPoint>& weighedPoints, const PlotFrame& frame,
                         const double* values, int lastPresent) {
    weighedPoints.clear();
    for (int j = 1; j <= lastPresent; ++j) {
        const double v = values[j];
        if (isPresentValue(v)) {
            weighedPoints.push_back({std::max(0, pointToX(frame, j) - frame.plotLeft), v});
        }
    }
}

int sampleStepFor(int lastPresent) {
    for (const SampleStepRow& row : sampleStepTable) {
        if (lastPresent >= row.minLastPresent) {
            return row.step;
        }
    }
    return sampleStepTable.back().step;
}

// The present points of a long set a pixel column at a time, by their
// offsets from the y axis: points in one column are all at its distance
// from a sample, so the column weighs in as their count and their sum.
// Returns the farthest column's offset.
int collectColumns(std::vector<WeighedColumn>& columns, const PlotFrame& frame, const double* values,
                   int lastPresent) {
    columns.clear();
    int farthest = 0;
    if (columnsRise(frame)) {
        for (int p = 1; p <= lastPresent;) {
            const int x = pointToX(frame, p);
            const int last = lastPointInColumn(frame, p, x, lastPresent);
            const RunSummary run = summariseRun(values, p, last);
            if (run.count > 0) {
                columns.push_back({std::max(0, x - frame.plotLeft), run.count, run.sum});
                farthest = std::max(farthest, columns.back().offset);
            }
            p = last + 1;
        }
        return farthest;
    }
    // Columns in any order: summed a column at a time over the plot's width.
    columns.assign(static_cast<std::size_t>(frame.plotWidth) + 1, WeighedColumn{});
    for (int p = 1; p <= lastPresent; ++p) {
        if (isPresentValue(values[p])) {
            const int offset = std::clamp(pointToX(frame, p) - frame.plotLeft, 0, frame.plotWidth);
            WeighedColumn& column = columns[static_cast<std::size_t>(offset)];
            column.offset = offset;
            ++column.count;
            column.sum += values[p];
            farthest = std::max(farthest, offset);
        }
    }
    std::erase_if(columns, [](const WeighedColumn& column) { return column.count == 0; });
    return farthest;
}

// Each present point's pixel, a column at a time for a long set: its rows
// marked first, then each row put once.
void putPointPixels(const ChartScene& scene, const double* values, int lastPresent, int colour, bool byColumns) {
    Canvas& canvas = scene.canvas;
    const PlotFrame& frame = scene.frame;
    const bool hasNegative = scene.view.hasNegative;
    const auto put = [&](int x, double row) {
        if (!frame.ownYRange || rowOnPlot(frame, row)) {
            putPixel(canvas, x, roundHalfAway(row), colour);
        }
    };
    if (!byColumns || !columnsRise(frame)) {
        for (int j = 1; j <= lastPresent; ++j) {
            if (isPresentValue(values[j])) {
                put(pointToX(frame, j), valueToRow(frame, hasNegative, values[j]));
            }
        }
        return;
    }
    const int height = canvas.screen.height;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(height));
    for (int p = 1; p <= lastPresent;) {
        const int x = pointToX(frame, p);
        const int last = lastPointInColumn(frame, p, x, lastPresent);
        std::fill(rows.begin(), rows.end(), std::uint8_t{0});
        // A row off the screen would be clipped anyway.
        markRunRows(frame, hasNegative, values, p, last, rows.data(), height);
        for (int y = 0; y < height; ++y) {
            if (rows[static_cast<std::size_t>(y)] != 0) {
                put(x, y);
            }
        }
        p = last + 1;
    }
}

int findLastPresent(const double* values, int pointCount) {
    int j = pointCount;
    while (j > 0 && !isPresentValue(values[j])) {
        --j;
    }
    return j;
}

}  // namespace

double repeatedSquare(double x, unsigned n) {
    for (unsigned i = 0; i < n; ++i) {
        x *= x;
    }
    return x;
}

// The kernel of the curve: 1 at distance 0, falling to nearly 0 at the span W
// of the set; the full span itself is weighed as W - 1 so no point ever gets a
// weight of exactly 0.
double kernelWeight(double d, std::uint16_t curveWidth, int smoothness) {
    if (d == 0.0) {
        return 1.0;
    }
    double width = curveWidth;
    if (d == width) {
        d = width - 1.0;
    }
    return repeatedSquare(1.0 - d / width, static_cast<unsigned>(smoothness));
}

// Draws the set's points (markers or single pixels), then its curve: at every
// k-th column a kernel-weighted mean of all present values, the samples joined
// by straight lines.  A stop request before any point of a sample is weighed
// ends the trace at once (the key loop's request leaves the key it saw in
// the buffer).
void traceCurve(const ChartScene& scene, int set) {
    Canvas& canvas = scene.canvas;
    const ViewState& view = scene.view;
    const PlotFrame& frame = scene.frame;
    const double* values = setValues(scene.sets, set);
    if (view.pointsShown) {
        drawMarkers(scene);
    }
    selectSetColour(canvas, view, set);
    const int colour = getColour(canvas);
    const int lastPresent = findLastPresent(values, scene.sets.pointCount);
    const double xStep = frame.xStep;
    std::uint16_t curveWidth = static_cast<std::uint16_t>(roundHalfAway((lastPresent - 1) * xStep));
    const int smoothness = view.smoothness;

    // A long set, when the view thins to fit, weighs in a column at a time.
    const bool byColumns = view.thinToFit && lastPresent > MaxPoints;
    if (!view.pointsShown) {
        putPointPixels(scene, values, lastPresent, colour, byColumns);
    }

    std::vector<WeighedPoint>& weighedPoints = scene.cache.curve.points;
    std::vector<WeighedColumn>& weighedColumns = scene.cache.curve.columns;
    weighedPoints.clear();
    weighedColumns.clear();
    if (byColumns) {
        const int farthest = collectColumns(weighedColumns, frame, values, lastPresent);
        if (frame.xPositions != nullptr) {
            curveWidth = static_cast<std::uint16_t>(farthest);
        }
    } else if (frame.xPositions != nullptr) {
        // Uneven x: each point weighs in at its own column, and the curve
        // spans the columns up to the farthest point from the y axis.
        collectPlacedPoints(weighedPoints, frame, values, lastPresent);
        int farthest = 0;
        for (const WeighedPoint& point : weighedPoints) {
            farthest = std::max(farthest, point.offset);
        }
        curveWidth = static_cast<std::uint16_t>(farthest);
    } else {
        collectPresentPoints(weighedPoints, values, lastPresent, xStep);
    }
    const int width = curveWidth;
    const bool useTable = weighedPoints.size() > static_cast<std::size_t>(width) + 1;
    std::vector<double>& weightTable = scene.cache.curve.sampleWeights;
    if (useTable && weightTable.size() < static_cast<std::size_t>(width) + 1) {
        weightTable.resize(static_cast<std::size_t>(width) + 1);
    }
    double* const sampleWeights = weightTable.data();
    const int step = sampleStepFor(lastPresent);
    const int plotLeft = frame.plotLeft;
    const double halfWidth = width / 2.0;
    ColumnPolyline line{canvas, frame.ownYRange ? &frame : nullptr};
    for (int i = 1; i <= width; ++i) {
        if (i != 1 && i % step != 0) {
            continue;
        }
        const int farDistance = i > halfWidth ? i : width - i;
        double farWeight = kernelWeight(farDistance, curveWidth, smoothness);
        if (farWeight < FarWeightFloor) {
            farWeight = FarWeightFloor;
        }
        // Keys enter the buffer only while the poll takes in window events,
        // never while a sample is being weighed, so this test before the
        // sample's first point stands for the test before each of its points.
        if (scene.stopRequested(canvas.screen)) {
            finishPolyline(line);
            return;
        }
        double weightSum = 0.0;
        double weightedSum = 0.0;
        if (byColumns) {
            for (const WeighedColumn& column : weighedColumns) {
                const std::int32_t distance = std::abs(i - column.offset);
                const double weight = kernelWeight(distance, curveWidth, smoothness) / farWeight / 1e8;
                weightSum = weightSum + weight * column.count;
                weightedSum = column.sum * weight + weightedSum;
            }
        } else if (useTable) {
            for (int d = 0; d <= width; ++d) {
                sampleWeights[d] = kernelWeight(d, curveWidth, smoothness) / farWeight / 1e8;
            }
            for (const WeighedPoint& point : weighedPoints) {
                const double weight = sampleWeights[std::abs(i - point.offset)];
                weightSum = weightSum + weight;
                weightedSum = point.value * weight + weightedSum;
            }
        } else {
            for (const WeighedPoint& point : weighedPoints) {
                const std::int32_t distance = std::abs(i - point.offset);
                const double weight = kernelWeight(distance, curveWidth, smoothness) / farWeight / 1e8;
                weightSum = weightSum + weight;
                weightedSum = point.value * weight + weightedSum;
            }
        }
        const double mean = weightedSum / weightSum;
        const int x = plotLeft + i - 1;
        const double row = valueToRow(frame, view.hasNegative, mean);
        // The first sample is a pixel of its own; the others are joined
        // back to the one before.
        if (i == 1 && (!frame.ownYRange || rowOnPlot(frame, row))) {
            putPixel(canvas, x, roundHalfAway(row), colour);
        }
        addPolylineVertex(line, x, row);
    }
    finishPolyline(line);
}
