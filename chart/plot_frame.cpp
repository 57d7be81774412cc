#include "chart/plot_frame.h"

#include <cmath>

#include "app/view_state.h"
#include "data/data_sets.h"

PlotFrame frame;

void resetPlotFrame() { frame = PlotFrame{}; }

int roundHalfAway(double value) {
    // Pixel positions are 16-bit numbers; a value far off the screen (a huge
    // data value, or the division by a vanishing top value) is pinned to the
    // edge of that range so the conversion stays defined and the raster
    // simply clips it.
    constexpr double Limit = 32767.0;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= Limit) {
        return static_cast<int>(Limit);
    }
    if (value <= -Limit) {
        return -static_cast<int>(Limit);
    }
    return static_cast<int>(std::round(value));
}

// Point 1 lies on the y axis.
int pointToX(int p) { return roundHalfAway((p - 1) * frame.xStep + frame.plotLeft); }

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
