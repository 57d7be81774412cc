// Placeholder: the axes are being written.
#include "chart/axes.h"

void drawAxes() {}
void computeScale() {}
void drawGrid(double) {}
