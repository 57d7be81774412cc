// The smoothed curve of one data set.
#pragma once

// Draws set `set` (1..setCount) of a Curve chart on the current plot frame:
// its markers (when pointsShown) or single pixels, then the curve in the set's
// colour and the line style in force.  Returns early, leaving the key unread,
// when a key is waiting.
void traceCurve(int set);
// The kernel weight (at most 1) of a pixel distance d >= 0, for the span and
// the smoothness of the trace in progress (or of the last one).
double kernelWeight(double d);
// x squared n times in a row: x to the power 2^n.
double repeatedSquare(double x, unsigned n);
