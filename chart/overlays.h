// Set colours, help lines and legend, title, x numbers and point markers.
#pragma once

#include "chart/view_state.h"
#include "platform/screen.h"

struct ChartScene;

// The set's colour for lines and its solid fill; white lines (not fills) on
// Line and Curve charts when the view asks for them.
void selectSetColour(Canvas& canvas, const ViewState& view, int set);
// The help lines at the bottom of the screen and, for more than one set, the
// set legend at the bottom left.  A pie gets only the chart kinds, centred.
void drawHelpAndLegend(const ChartScene& scene);
// The scene's title at the top; in the first disk view the hint below it.
void drawTitle(const ChartScene& scene);
// Whether point n of pointCount points gets a number.
bool numberWanted(int n, int pointCount);
// A tick and the number under the x axis for every wanted point.  The key
// loop, which adds them to the chart on the screen, marks them shown.
void drawXNumbers(const ChartScene& scene);
// Every present point's marker at its Line chart position, in the line style
// in force.  The key loop, which adds them, marks them shown.
void drawMarkers(const ChartScene& scene);
