// The plot frame: the record every chart drawing rewrites, and the two
// mappings that place points and values on the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "data/x_values.h"

struct PlotFrame {
    int plotLeft = 0;
    int plotBottom = 0;
    int plotWidth = 0;
    int plotHeight = 0;
    int zeroY = 0;
    double xStep = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;
    double ySpan = 0.0;
    int labelDecimals = 3;     // 3, 5, 7 or 9
    double yTopValue = 0.0;
    double tickStep = 0.0;
    std::vector<double> stackTotals;  // points 1..n at the same index

    // The scale rule's values that the grid reads again.
    double scaleFactor = 0.0;
    std::int32_t scaleCount = 0;
    int mantissaInt = 0;

    // A y range of its own (--y-range): the plot spans yMin to yMin + ySpan
    // from the bottom edge up, whatever the signs of the data, with grid
    // lines every gridStep, and what lies outside is clipped at the edges.
    bool ownYRange = false;
    double gridStep = 0.0;
    // The row bars rise from: zeroY, or with a y range of its own the row
    // of 0 wherever it lies (zeroY is then kept on the plot's rows).
    int barBase = 0;

    // The data's x values and labels, for the x labels and the readout;
    // null without them.
    const XValues* xValues = nullptr;
    // Set for a Line or Curve chart of data with x values: point p stands
    // at xPositions[p], the y axis at the x xLeft, xPixelsPerUnit pixels a
    // unit of x.  Null: the points stand xStep apart.
    const double* xPositions = nullptr;
    double xLeft = 0.0;
    double xPixelsPerUnit = 0.0;
    bool xRises = true;  // the x values never fall from one point to the next
    // Laid out for a Bar or Stacked chart: a group of bars a point, and
    // for times the form their labels take (a TimeLabelForm).
    bool barGroups = false;
    int timeLabelForm = 0;
    // The number of point 1 (DataSets::firstPointNumber): the x numbers and
    // the readout show point p as firstPointNumber + p - 1.
    int firstPointNumber = 1;
};

// Rounds to the nearest integer, halves away from zero.  Pixel positions are
// 16-bit numbers: a value far off the screen (a huge data value, or the
// division by a vanishing top value) is pinned to the edge of that range, so
// the conversion stays defined and the raster simply clips it; NaN gives 0.
// Inline, and without a library call: every bar and segment needs several.
inline int roundHalfAway(double value) {
    constexpr double Limit = 32767.0;
    if (!(value > -Limit)) {
        return value != value ? 0 : -static_cast<int>(Limit);
    }
    if (value >= Limit) {
        return static_cast<int>(Limit);
    }
    const int whole = static_cast<int>(value);  // towards zero
    const double fraction = value - whole;      // exact in this range
    // Comparisons added, not branched on: the fractions of pixel positions
    // are as good as random, and a mispredicted branch costs more than both.
    return whole + static_cast<int>(fraction >= 0.5) - static_cast<int>(fraction <= -0.5);
}

// The pixel column of an x value on a frame with x values.
inline double xToPixel(const PlotFrame& frame, double x) {
    return frame.plotLeft + (x - frame.xLeft) * frame.xPixelsPerUnit;
}
// Point 1 lies on the y axis; with x values, the least x does.
inline int pointToX(const PlotFrame& frame, int p) {
    if (frame.xPositions != nullptr) {
        return roundHalfAway(xToPixel(frame, frame.xPositions[p]));
    }
    return roundHalfAway((p - 1) * frame.xStep + frame.plotLeft);
}
// With negative data (or a y range of its own) the plot spans yMin..yMax;
// otherwise 0..yTopValue.  valueToRow is the row before rounding.
// The division comes first, then the multiplication by the plot height, then
// the subtraction; rounding another way moves lines by a pixel.  Inline, as
// every point of every redraw needs one.
inline double valueToRow(const PlotFrame& frame, bool hasNegative, double v) {
    if (!hasNegative && !frame.ownYRange) {
        return frame.zeroY - (v / frame.yTopValue) * frame.plotHeight;
    }
    return frame.plotBottom - ((v - frame.yMin) / frame.ySpan) * frame.plotHeight;
}
inline int valueToY(const PlotFrame& frame, bool hasNegative, double v) {
    return roundHalfAway(valueToRow(frame, hasNegative, v));
}
// Zeroes the stacked heights of points 1..pointCount.
void clearStackTotals(PlotFrame& frame, int pointCount);
