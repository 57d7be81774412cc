#include "chart/value_clip.h"

#include <algorithm>

void drawClippedSegment(Canvas& canvas, const PlotFrame& frame, int x1, double row1, int x2, double row2) {
    // The edges half a row out, so that what rounds onto an edge row is in.
    const double top = frame.plotBottom - frame.plotHeight - 0.5;
    const double bottom = frame.plotBottom + 0.5;
    if ((row1 < top && row2 < top) || (row1 >= bottom && row2 >= bottom) || row1 != row1 || row2 != row2) {
        return;
    }
    // The share of the way from the first end to the second where the
    // segment enters the rows, and where it leaves them.
    double enter = 0.0;
    double leave = 1.0;
    const double rise = row2 - row1;
    if (row1 < top) {
        enter = (top - row1) / rise;
    } else if (row2 < top) {
        leave = (top - row1) / rise;
    }
    if (row1 >= bottom) {
        enter = std::max(enter, (bottom - row1) / rise);
    } else if (row2 >= bottom) {
        leave = std::min(leave, (bottom - row1) / rise);
    }
    if (enter > leave) {
        return;
    }
    const auto pointAt = [&](double share, int& x, int& y) {
        const double row = std::clamp(row1 + rise * share, top + 0.5, bottom - 0.5);
        x = roundHalfAway(x1 + (x2 - x1) * share);
        y = roundHalfAway(row);
    };
    int fromX = x1;
    int fromY = roundHalfAway(row1);
    int toX = x2;
    int toY = roundHalfAway(row2);
    if (enter > 0.0) {
        pointAt(enter, fromX, fromY);
    }
    if (leave < 1.0) {
        pointAt(leave, toX, toY);
    }
    drawLine(canvas, fromX, fromY, toX, toY);
}
