// A Bar or Stacked chart of more points than the plot has pixel columns,
// when the view thins to fit (ViewState::thinToFit): one group of bars a
// pixel column, each bar the mean of its set's present values at the
// points of that column.  Groups are points of sets of their own, which
// the bar charts draw as they draw any points.
#pragma once

#include "chart/plot_frame.h"
#include "chart/view_state.h"
#include "data/data_sets.h"
#include "platform/graphics.h"

// The groups the plot's columns hold: one a pixel column over the 92 % of
// the x axis that the points spread over.
int barGroupCount(const ScreenSize& screen);
// Whether a chart of this kind over pointCount points shows the columns'
// means.
bool drawsColumnMeans(const ViewState& view, PlotType kind, int pointCount, const ScreenSize& screen);
// The first point of group g (1..groups) of pointCount points: the points
// spread evenly, point p in the group whose column its own bar group would
// start in, round((p - 1) * (groups - 1) / (pointCount - 1)) + 1.
int firstPointOfGroup(int g, int groups, int pointCount);
// Sets 1..setCount of `means` become the groups' means, points 1..groups;
// a group where the set has no present point is absent.
void columnMeans(const DataSets& sets, int groups, DataSets& means);
// The frame the groups are drawn on: the chart's, with the groups' step.
PlotFrame groupFrame(const PlotFrame& frame, int groups);
