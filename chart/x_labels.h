// The labels under the x axis when the data has x values or labels: round
// ticks of numbers or of the calendar on a Line or Curve chart, the points'
// labels (or x values) under the points and bars, and the x axis's name.
// As many as fit: none touches another, the legend or a help line.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "chart/plot_frame.h"
#include "chart/view_state.h"
#include "data/x_values.h"

struct ChartScene;

// The row of the screen the labels stand in (8 rows from `top`), the
// columns they may use, and the columns other texts take on those rows.
struct LabelRow {
    int top = 0;
    int left = 0;
    int right = 0;
    std::vector<std::pair<int, int>> blocked;  // first and last column, inclusive
};

// A label: the column of its point or tick, and where its text starts.
struct XLabel {
    int at = 0;
    int left = 0;
    std::string text;
};

// The columns a label keeps free on each side of it: one character.
inline constexpr int LabelGap = 8;

// The label row of the scene's chart: under the x axis, clear of the
// legend, the scale labels and the help lines on those rows, and of the
// axis's name at the right end (nameLeft: where the name starts, or -1).
LabelRow xLabelRow(const ChartScene& scene, const std::string& name, int& nameLeft);
// Round ticks of numbers from the frame's y axis to its right end: the
// step of 1, 2 or 5 times a power of ten that gives the most labels that
// fit.
std::vector<XLabel> numberTicks(const PlotFrame& frame, const LabelRow& row);
// Round point numbers under the points (or their bar groups) when the data
// has no x values and the view thins to fit: the multiples of the step of
// 1, 2 or 5 times a power of ten that gives the most labels that fit.
std::vector<XLabel> pointNumberTicks(const PlotFrame& frame, PlotType kind, int pointCount, const LabelRow& row);
// Round ticks of the calendar: the shortest step whose labels fit.
std::vector<XLabel> timeTicksOnAxis(const PlotFrame& frame, const XValues& x, const LabelRow& row);
// Under each point or bar group its text (cut to fit when `cuttable`),
// every so many points where they would touch: texts[p] for point p.
std::vector<XLabel> pointLabels(const PlotFrame& frame, PlotType kind, const PointLabels& texts, int pointCount,
                                bool cuttable, const LabelRow& row);
// The same with the text of point p made by textOf(p) for the points shown
// only; `longest` is about the longest text's length (one longer is left
// out where it would touch its neighbour).
std::vector<XLabel> pointLabels(const PlotFrame& frame, PlotType kind, const std::function<std::string(int)>& textOf,
                                std::size_t longest, int pointCount, bool cuttable, const LabelRow& row);
// The numbers of the points from frame.firstPointNumber on, under their
// points or bar groups: round ones (every 1, 2 or 5 times a power of ten),
// as many as fit.
std::vector<XLabel> pointNumberTicks(const PlotFrame& frame, PlotType kind, int pointCount, const LabelRow& row);
// The labels of the scene, as drawXNumbers draws them.
std::vector<XLabel> xLabels(const ChartScene& scene, const LabelRow& row);
// The column under point p's bars: its group's middle (Bar), its column's
// front face's (Stacked), or the point itself (pointToX).
int pointColumn(const PlotFrame& frame, PlotType kind, int p);
// The text of x value x in the axis's labels: a number with the decimals
// of the step, or "-" for none.
std::string axisNumber(double value, int decimals);
// Draws the ticks, the labels and the name; the round point numbers when
// there are no x values and the view thins to fit.
void drawXLabels(const ChartScene& scene);
// Draws the point numbers of pointNumberTicks: the x numbers of points
// that do not start at 1 (the oldest of a followed file were dropped).
void drawPointNumbers(const ChartScene& scene);
