// Axes, grid and scale labels, drawn on a frame laid out by layOutFrame.
#pragma once

#include "chart/plot_frame.h"

// The x axis at zeroY, the y axis, then the grid at the frame's tickStep.
void drawAxes(const PlotFrame& frame, bool hasNegative);
// The label of 0, the dotted grid lines every `step` (normalised units) and
// their labels.
void drawGrid(const PlotFrame& frame, bool hasNegative, double step);
