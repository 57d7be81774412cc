// The chart driver: every redraw is one call of drawChart.
#pragma once

#include "chart/chart_scene.h"

// Clears the screen and draws the whole picture of the scene's view for this
// chart kind (callers pass view.plotType): help lines and legend, title,
// axes and grid, x numbers, the sets, markers and crosshair, laying out the
// plot frame on the way.  A disk view without points draws just its pies'
// titles; whether to show it is the caller's decision.
void drawChart(PlotType kind, const ChartScene& scene);
