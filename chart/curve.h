// The smoothed curve of one data set.
#pragma once

void traceCurve(int set);
double kernelWeight(double d);
double repeatedSquare(double x, unsigned n);
