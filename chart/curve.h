// The smoothed curve of one data set.
#pragma once

#include <cstdint>

struct ChartScene;

// Draws set `set` (1..setCount) of a Curve chart on the scene's plot frame:
// its markers (when pointsShown) or single pixels, then the curve in the
// set's colour and the line style in force.  Returns early, before weighing
// the next sample, when the scene's stop request says so.  Its scratch is
// the scene's cache (CurveScratch, chart/chart_cache.h).
void traceCurve(const ChartScene& scene, int set);
// The kernel weight (at most 1) of a pixel distance d >= 0 for a curve of
// width W = curveWidth pixels: 1 - d / W raised to 2^smoothness, the full
// width weighed as W - 1.
double kernelWeight(double d, std::uint16_t curveWidth, int smoothness);
// x squared n times in a row: x to the power 2^n.
double repeatedSquare(double x, unsigned n);
