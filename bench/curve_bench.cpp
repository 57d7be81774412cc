// The Curve chart at its largest: six sets of 6428 points each.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/program.h"
#include "app/view_state.h"
#include "chart/chart_driver.h"
#include "chart/curve.h"
#include "chart/plot_frame.h"
#include "data/data_sets.h"
#include "platform/graphics.h"

namespace {

void fillSixSets(int pointCount = MaxPoints) {
    resetAllState();
    initGraphics(Mode640x480, PresenterOptions{});
    initialiseState();
    dataSets.pointCount = pointCount;
    dataSets.setCount = MaxSets;
    for (int s = 1; s <= MaxSets; ++s) {
        prepareSet(s);
        for (int p = 1; p <= pointCount; ++p) {
            setPoint(s, p, 50 + 40 * std::sin(p * 0.01 * s) + (p * 7919 % 13));
        }
    }
    view.plotType = PlotType::Curve;
}

// One whole redraw, as the key loop asks for after C, "+" or "-".
void curveRedraw(benchmark::State& state) {
    fillSixSets();
    view.smoothness = static_cast<int>(state.range(0));
    for (auto _ : state) {
        drawChart(PlotType::Curve);
    }
    closeGraphics();
}
BENCHMARK(curveRedraw)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

// Few points over the same width: many samples, each of few weights.
void smallCurveRedraw(benchmark::State& state) {
    fillSixSets(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        drawChart(PlotType::Curve);
    }
    closeGraphics();
}
BENCHMARK(smallCurveRedraw)->Arg(2)->Arg(50)->Arg(400)->Unit(benchmark::kMillisecond);

// The six traces alone, on the plot frame of a 640x480 chart.
void traceSixSets(benchmark::State& state) {
    fillSixSets();
    view.smoothness = static_cast<int>(state.range(0));
    frame.plotLeft = 63;
    frame.plotBottom = 407;
    frame.plotWidth = 504;
    frame.plotHeight = 344;
    frame.zeroY = 407;
    frame.yTopValue = 100;
    frame.xStep = frame.plotWidth * 0.92 / (MaxPoints - 1);
    for (auto _ : state) {
        for (int s = 1; s <= MaxSets; ++s) {
            traceCurve(s);
        }
    }
    closeGraphics();
}
BENCHMARK(traceSixSets)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
