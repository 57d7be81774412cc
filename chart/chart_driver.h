// The chart driver: every redraw is one call of drawChart.
#pragma once

#include "app/view_state.h"

// Clears the screen and draws the whole picture of the view state for this
// chart kind (callers pass view.plotType): help lines and legend, title, axes
// and grid, x numbers, the sets, markers and crosshair, rewriting the plot
// frame on the way.  Marks the data as negative for good at the first value
// below 0.  In disk mode with no points it ends the program ("No files
// found", exit 1).
void drawChart(PlotType kind);
