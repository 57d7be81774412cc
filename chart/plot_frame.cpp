#include "chart/plot_frame.h"

#include <cmath>

#include "app/view_state.h"
#include "data/data_sets.h"

PlotFrame frame;

void resetPlotFrame() { frame = PlotFrame{}; }

// The division comes first, then the multiplication by the plot height, then
// the subtraction; rounding another way moves lines by a pixel.
int valueToY(double v) {
    if (!view.hasNegative) {
        return roundHalfAway(frame.zeroY - (v / frame.yTopValue) * frame.plotHeight);
    }
    return roundHalfAway(frame.plotBottom - ((v - frame.yMin) / frame.ySpan) * frame.plotHeight);
}

void clearStackTotals() {
    // Sized by the points in use: the disk usage sets may hold more points
    // than a data file can.
    frame.stackTotals.assign(static_cast<std::size_t>(dataSets.pointCount) + 1, 0.0);
}
