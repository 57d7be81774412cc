// Axes, grid and scale labels, drawn on a frame laid out by layOutFrame.
#pragma once

#include <string>
#include <vector>

#include "chart/plot_frame.h"
#include "platform/screen.h"

// The x axis at zeroY, the y axis, then the grid at the frame's tickStep.
void drawAxes(Canvas& canvas, const PlotFrame& frame, bool hasNegative);
// The label of 0, the dotted grid lines every `step` (normalised units) and
// their labels.
void drawGrid(Canvas& canvas, const PlotFrame& frame, bool hasNegative, double step);

// A scale label at the left edge of the screen, centred on the height y.
struct ScaleLabel {
    int y = 0;
    std::string text;
    bool line = true;  // a grid line stands with it (the label of 0 has the axis)
};
// The labels drawGrid draws, in its order: 0 at the x axis first, then one
// for each grid line.  With a y range of its own: 0 first when it lies in
// the range, then the grid lines at the multiples of the grid step inside
// it, but for the one at 0.
std::vector<ScaleLabel> scaleLabels(const PlotFrame& frame, bool hasNegative, double step);
