// Drawing values that may lie outside the plot's rows, as a y range of its
// own (--y-range) allows: what lies outside is clipped at the frame's top
// and bottom edges.
#pragma once

#include "chart/plot_frame.h"
#include "platform/screen.h"

// Whether a row (before rounding) lies on the plot's rows.
inline bool rowOnPlot(const PlotFrame& frame, double row) {
    const int y = roundHalfAway(row);
    return y >= frame.plotBottom - frame.plotHeight && y <= frame.plotBottom;
}
// The segment from (x1, row1) to (x2, row2), rows before rounding, drawn
// from the first end to the second as far as it lies on the plot's rows: a
// line that leaves the plot ends at the edge and one that comes back starts
// there.  A segment inside is drawn as drawLine draws it with its rounded
// ends; one wholly outside draws nothing.
void drawClippedSegment(Canvas& canvas, const PlotFrame& frame, int x1, double row1, int x2, double row2);
