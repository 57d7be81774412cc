// What the charts keep from one redraw to the next so that a redraw
// allocates nothing new: the bars held back for painting and the curve's
// scratch.  The run owns one and hands it down in the chart scene; nothing
// in it carries over from one redraw into what the next one draws.
#pragma once

#include "chart/bar_charts.h"
#include "chart/curve.h"

struct ChartCache {
    HeldBars bars;
    CurveScratch curve;
};
