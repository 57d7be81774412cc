// What the charts keep from one redraw to the next so that a redraw
// allocates nothing new: the bars held back for painting and the curve's
// scratch.  The run owns one and hands it down in the chart scene; nothing
// in it carries over from one redraw into what the next one draws.
#pragma once

#include <vector>

#include "platform/screen.h"

// The bars held back between beginBars and finishBars (chart/bar_charts.h),
// and the painter's scratch.
struct HeldBars {
    bool resolving = false;
    std::vector<FilledBar> bars;
    BarFillScratch scratch;
};

// A present point of the set being traced, with its pixel offset from the y
// axis: every sample weighs all of them, so the absent points are skipped
// and the offsets rounded only once a trace.
struct WeighedPoint {
    int offset;
    double value;
};

// What a trace (chart/curve.h) keeps for the next one.
struct CurveScratch {
    std::vector<WeighedPoint> points;
    // The weight of every whole distance 0..W for the sample in progress:
    // all distances are whole pixels, so a sample with more points than
    // distances weighs them from this table instead of raising the kernel to
    // its power for each one.
    std::vector<double> sampleWeights;
};

struct ChartCache {
    HeldBars bars;
    CurveScratch curve;
};
