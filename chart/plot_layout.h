// Laying out a chart: the value range of the data, the plot rectangle of the
// screen, the scale of the y axis and the spacing of the points.  The chart
// driver lays out every chart with layOutFrame; a test or a benchmark that
// wants the frame of some chart gets it from the same function.
#pragma once

#include "chart/chart_cache.h"
#include "chart/plot_frame.h"
#include "chart/view_state.h"
#include "chart/y_range.h"
#include "data/data_sets.h"
#include "data/x_values.h"
#include "platform/graphics.h"

// The least and greatest present value, never above and below 0; and the
// data's own least and greatest, whatever their signs (0 and 0 without a
// present value).
struct ValueRange {
    double yMin = 0.0;
    double yMax = 0.0;
    double least = 0.0;
    double greatest = 0.0;
};

// The range a chart of this kind spans: a Stacked chart reaches up to its
// tallest column, the other kinds to the greatest value.
ValueRange findValueRange(const DataSets& sets, PlotType kind);

// The decade rule: the reference (the span with negative data, else yMax)
// is brought into 1..10; its integer part raised by a half or a whole step
// is the top of the axis.  Fills scaleFactor, scaleCount, mantissaInt,
// tickStep and yTopValue.
void computeScale(PlotFrame& frame, bool hasNegative);

// A value of the normalised scale back in data units: divided by the factor
// once for each multiplication that brought the reference into 1..10.
// Repeated division, not one power, so the values come out exactly as the
// normalising loop made them.
double rescaled(const PlotFrame& frame, double v);

// The grid step of the decade rule for a span: what the scale's tickStep
// stands for in data units.
double gridStepFor(double span);

// Rewrites the frame for a chart of this kind over pointCount points: the
// range, ySpan and labelDecimals; for every kind but Pie the plot rectangle,
// zeroY and the scale (a Pie keeps those of the last other chart); then
// xStep.  For every kind but Pie, too: a y range that is asked for, and
// the x values (positions on a Line or Curve chart; the labels and the
// readout on every kind).
//
// The form of the time labels under bars is kept in `timeForm` when it is
// given, and worked out again only for other times.
void layOutFrame(PlotFrame& frame, const ValueRange& range, bool hasNegative, PlotType kind, int pointCount,
                 const ScreenSize& screen, const XValues* x = nullptr, const YRangeRequest& yRange = {},
                 TimeFormMemo* timeForm = nullptr);
