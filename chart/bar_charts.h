// The sets of the Bar and Stacked charts (and, through chart/line_chart.h,
// of the Line chart), one set a call, drawn in the colour, fill and line
// style the chart driver selected.
#pragma once

#include "chart/line_chart.h"

struct ChartScene;

// One bar per present non-zero point: a 3-D bar for a single set, flat bars
// side by side for several.  A negative value hangs from the zero line.
void drawBarSet(const ChartScene& scene, int set);
// The set's segment of each column on top of what the sets before it built
// (the frame's stackTotals).  Draws nothing when the data has a negative
// value.
void drawStackedSet(const ChartScene& scene, int set);

// With many points most bars land in columns that later bars paint over.
// Between beginBars and finishBars, bars that are plain filled rectangles are
// held back and then painted with each pixel written once, by its last bar
// (fillBars, platform/screen.h): the picture is the same as drawing them one
// after the other.  The held bars wait in the scene's chart cache.
enum class BarPainting { Direct, Resolved };
void beginBars(const ChartScene& scene, BarPainting painting);
void finishBars(const ChartScene& scene);
