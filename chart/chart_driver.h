// The chart driver: every redraw is one call of drawChart.
#pragma once

#include "app/view_state.h"

void drawChart(PlotType kind);
