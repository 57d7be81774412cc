// What the charts keep from one redraw to the next so that a redraw
// allocates nothing new: the bars held back for painting and the curve's
// scratch.  The run owns one and hands it down in the chart scene; nothing
// in it carries over from one redraw into what the next one draws.
#pragma once

#include <cstdint>
#include <vector>

#include "data/data_sets.h"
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

// A pixel column of a long set's present points: their count and sum.
struct WeighedColumn {
    int offset = 0;
    int count = 0;
    double sum = 0.0;
};

// What a trace (chart/curve.h) keeps for the next one.
struct CurveScratch {
    std::vector<WeighedPoint> points;
    std::vector<WeighedColumn> columns;
    // The weight of every whole distance 0..W for the sample in progress:
    // all distances are whole pixels, so a sample with more points than
    // distances weighs them from this table instead of raising the kernel to
    // its power for each one.
    std::vector<double> sampleWeights;
};

// The form of the time labels under bars (a TimeLabelForm), which every
// point's time decides: worked out again only when the times change.
struct TimeFormMemo {
    const double* positions = nullptr;
    int pointCount = 0;
    double first = 0.0;
    double last = 0.0;
    int form = -1;  // none yet
};

struct ChartCache {
    HeldBars bars;
    CurveScratch curve;
    // The means of the bar groups of a long set (chart/bar_means.h).
    DataSets columnMeans;
    TimeFormMemo timeForm;
};
