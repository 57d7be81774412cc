// The smoothed curve of one data set.
#pragma once

#include <cstdint>
#include <vector>

struct ChartScene;

// A present point of the set being traced, with its pixel offset from the y
// axis: every sample weighs all of them, so the absent points are skipped
// and the offsets rounded only once a trace.
struct WeighedPoint {
    int offset;
    double value;
};

// What a trace keeps for the next one, in the run's chart cache, so a
// redraw allocates nothing new.
struct CurveScratch {
    std::vector<WeighedPoint> points;
    // The weight of every whole distance 0..W for the sample in progress:
    // all distances are whole pixels, so a sample with more points than
    // distances weighs them from this table instead of raising the kernel to
    // its power for each one.
    std::vector<double> sampleWeights;
};

// Draws set `set` (1..setCount) of a Curve chart on the scene's plot frame:
// its markers (when pointsShown) or single pixels, then the curve in the
// set's colour and the line style in force.  Returns early, before weighing
// the next sample, when the scene's stop request says so.  Its scratch is
// the scene's cache.
void traceCurve(const ChartScene& scene, int set);
// The kernel weight (at most 1) of a pixel distance d >= 0 for a curve of
// width W = curveWidth pixels: 1 - d / W raised to 2^smoothness, the full
// width weighed as W - 1.
double kernelWeight(double d, std::uint16_t curveWidth, int smoothness);
// x squared n times in a row: x to the power 2^n.
double repeatedSquare(double x, unsigned n);
