// Placeholder: the curve is being written.
#include "chart/curve.h"

void traceCurve(int) {}
double kernelWeight(double) { return 1.0; }
double repeatedSquare(double x, unsigned) { return x; }
