// Placeholder: the plot frame is being written.
#include "chart/plot_frame.h"

#include <cmath>

PlotFrame frame;

void resetPlotFrame() { frame = PlotFrame{}; }
int roundHalfAway(double value) { return static_cast<int>(std::lround(value)); }
int pointToX(int) { return 0; }
int valueToY(double) { return 0; }
void clearStackTotals() {}
