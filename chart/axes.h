// Axes, grid and scale labels.
#pragma once

void drawAxes();
void computeScale();
void drawGrid(double step);
