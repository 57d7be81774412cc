// The view state: what the charts show and how.  The key loop edits it, every
// chart is drawn for it, and the cursor keeps its place in it.
#pragma once

#include <cstdint>

#include "chart/y_range.h"

enum class PlotType : std::uint8_t { Line = 0, Bar = 1, Stacked = 2, Curve = 3, Pie = 4 };

struct ViewState {
    PlotType plotType = PlotType::Line;
    bool numbersShown = true;
    bool pointsShown = false;
    bool cursorHidden = true;
    int smoothness = 3;       // 1..6
    int lineThickness = 1;    // 1 or 3
    bool whiteLines = false;
    bool hasNegative = false; // worked out when the data is loaded, never cleared
    bool diskMode = false;
    int cursorX = 0;          // crosshair centre, set at start-up
    int cursorY = 0;
    YRangeRequest yRange;     // --y-range; not given: the usual scale
    // --max-points or --x: the point numbers are round ones that never
    // touch, the markers are thinned so they stand apart, and a Bar or
    // Stacked chart of more points than pixel columns shows a group of
    // bars a column, of the column's means.  Without it the charts are
    // the usual ones.
    bool thinToFit = false;
};
