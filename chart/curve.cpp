#include "chart/curve.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "chart/chart_scene.h"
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

    if (!view.pointsShown) {
        for (int j = 1; j <= lastPresent; ++j) {
            const double v = values[j];
            if (!isPresentValue(v)) {
                continue;
            }
            const double row = valueToRow(frame, view.hasNegative, v);
            if (!frame.ownYRange || rowOnPlot(frame, row)) {
                putPixel(canvas, pointToX(frame, j), roundHalfAway(row), colour);
            }
        }
    }

    std::vector<WeighedPoint>& weighedPoints = scene.cache.curve.points;
    if (frame.xPositions != nullptr) {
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
    int previousX = 0;
    int previousY = 0;
    double previousRow = 0.0;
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
            return;
        }
        double weightSum = 0.0;
        double weightedSum = 0.0;
        if (useTable) {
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
        if (frame.ownYRange) {
            const double row = valueToRow(frame, view.hasNegative, mean);
            if (i == 1 && rowOnPlot(frame, row)) {
                putPixel(canvas, x, roundHalfAway(row), colour);
            } else if (i != 1) {
                drawClippedSegment(canvas, frame, x, row, previousX, previousRow);
            }
            previousX = x;
            previousRow = row;
            continue;
        }
        const int y = valueToY(frame, view.hasNegative, mean);
        if (i == 1) {
            putPixel(canvas, x, y, colour);
        } else {
            moveTo(canvas, x, y);
            lineTo(canvas, previousX, previousY);
        }
        previousX = x;
        previousY = y;
    }
}
