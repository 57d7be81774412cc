#include "chart/plot_frame.h"

void clearStackTotals(PlotFrame& frame, int pointCount) {
    // Sized by the points in use: the disk usage sets may hold more points
    // than a data file can.
    frame.stackTotals.assign(static_cast<std::size_t>(pointCount) + 1, 0.0);
}
