// The points of a set a pixel column at a time: which points stand in one
// column, and what a run of them holds.  Every chart that looks at each
// point of a long set (the lines, the bars' means, the curve's weights, the
// value range) goes through these, so that a set of millions of points is
// looked at once a point, at the speed of memory.
#pragma once

#include <cstdint>
#include <limits>

#include "chart/plot_frame.h"

// The present points of a run: how many, their least and greatest value
// and their sum (absent points, NaN, left out).
struct RunSummary {
    int count = 0;
    double least = std::numeric_limits<double>::infinity();
    double greatest = -std::numeric_limits<double>::infinity();
    double sum = 0.0;
};

// Over values[from] .. values[to], both included (none when to < from).
// Two values a step.
RunSummary summariseRun(const double* values, int from, int to);
// The least and greatest of positions[from] .. positions[to] (all present),
// and whether they never fall from one to the next.
void positionRange(const double* positions, int from, int to, double& least, double& greatest, bool& rising);

// Marks rows[y] for the row y (valueToY) of every present point of
// values[from] .. values[to] that lies on the screen's `height` rows;
// those off the screen are left out.  Two points a step.
void markRunRows(const PlotFrame& frame, bool hasNegative, const double* values, int from, int to,
                 std::uint8_t* rows, int height);

// Whether valueToRow never rises as the value grows, for every finite
// value: then the highest and lowest row of a run come from its greatest
// and least value, and only those need converting.
bool rowsFallAsValuesRise(const PlotFrame& frame, bool hasNegative);

// Whether the points' columns never fall from one point to the next: at
// equal steps, or at x values that rise.
bool columnsRise(const PlotFrame& frame);

// The last point from p on (p..pointCount) whose column is x, the column of
// p, for columns that never fall (columnsRise): the points of a column
// follow each other.  With x values, a search that doubles its stride and
// then halves it; at equal steps, a guess from the step, checked.
int lastPointInColumn(const PlotFrame& frame, int p, int x, int pointCount);
