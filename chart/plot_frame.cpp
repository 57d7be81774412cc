#include "chart/plot_frame.h"

// The division comes first, then the multiplication by the plot height, then
// the subtraction; rounding another way moves lines by a pixel.
int valueToY(const PlotFrame& frame, bool hasNegative, double v) {
    if (!hasNegative) {
        return roundHalfAway(frame.zeroY - (v / frame.yTopValue) * frame.plotHeight);
    }
    return roundHalfAway(frame.plotBottom - ((v - frame.yMin) / frame.ySpan) * frame.plotHeight);
}

void clearStackTotals(PlotFrame& frame, int pointCount) {
    // Sized by the points in use: the disk usage sets may hold more points
    // than a data file can.
    frame.stackTotals.assign(static_cast<std::size_t>(pointCount) + 1, 0.0);
}
