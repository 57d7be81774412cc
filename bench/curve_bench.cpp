// The Curve chart at its largest: six sets of 6428 points each.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/run_scene.h"
#include "app/program.h"
#include "app/run_state.h"
#include "chart/chart_driver.h"
#include "chart/curve.h"
#include "chart/plot_layout.h"
#include "data/data_sets.h"
#include "platform/graphics.h"

namespace {

// The run the benchmarks draw from.
RunState run;

void fillSixSets(int pointCount = MaxPoints) {
    run = RunState{};
    forgetEarlierRuns();
    enterGraphicsMode(run, Mode640x480, PresenterOptions{});
    initialiseState(run);
    run.sets.pointCount = pointCount;
    run.sets.setCount = MaxSets;
    for (int s = 1; s <= MaxSets; ++s) {
        prepareSet(run.sets, s);
        for (int p = 1; p <= pointCount; ++p) {
            setPoint(run.sets, s, p, 50 + 40 * std::sin(p * 0.01 * s) + (p * 7919 % 13));
        }
    }
    run.view.plotType = PlotType::Curve;
}

// One whole redraw, as the key loop asks for after C, "+" or "-".
void curveRedraw(benchmark::State& state) {
    fillSixSets();
    run.view.smoothness = static_cast<int>(state.range(0));
    const ChartScene scene = chartScene(run);
    for (auto _ : state) {
        drawChart(PlotType::Curve, scene);
    }
    closeGraphics();
}
BENCHMARK(curveRedraw)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

// Few points over the same width: many samples, each of few weights.
void smallCurveRedraw(benchmark::State& state) {
    fillSixSets(static_cast<int>(state.range(0)));
    const ChartScene scene = chartScene(run);
    for (auto _ : state) {
        drawChart(PlotType::Curve, scene);
    }
    closeGraphics();
}
BENCHMARK(smallCurveRedraw)->Arg(2)->Arg(50)->Arg(400)->Unit(benchmark::kMillisecond);

// The six traces alone, on the plot frame of a 640x480 Curve chart whose
// scale tops out at 100.
void traceSixSets(benchmark::State& state) {
    fillSixSets();
    run.view.smoothness = static_cast<int>(state.range(0));
    layOutFrame(run.frame, ValueRange{0.0, 95.0}, false, PlotType::Curve, MaxPoints, run.program.screen);
    const ChartScene scene = chartScene(run);
    for (auto _ : state) {
        for (int s = 1; s <= MaxSets; ++s) {
            traceCurve(scene, s);
        }
    }
    closeGraphics();
}
BENCHMARK(traceSixSets)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
