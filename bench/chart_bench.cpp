// Time of one full redraw (drawChart) for each chart kind, on the largest
// data file (6 sets of 6428 points) and on a small one (1 set of 20 points).
// The target for Line, Bar and Stacked at 6 x 6428 is under 2 ms a redraw.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/program.h"
#include "app/view_state.h"
#include "chart/chart_driver.h"
#include "data/data_sets.h"
#include "platform/graphics.h"

namespace {

// Waves with some noise, all values above 0 so every kind can be drawn.
void prepare(int sets, int points) {
    resetAllState();
    initGraphics(Mode640x480, PresenterOptions{});
    initialiseState();
    program.dataFileName = "bench.txt";
    unsigned noise = 12345;
    for (int s = 1; s <= sets; ++s) {
        prepareSet(s);
        for (int p = 1; p <= points; ++p) {
            noise = noise * 1103515245u + 12345u;
            double jitter = static_cast<double>((noise >> 16) & 1023) / 1023.0;
            setPoint(s, p, 60 + 40 * std::sin(p / 300.0 + s) + 10 * jitter + 5 * s);
        }
    }
    dataSets.setCount = sets;
    dataSets.pointCount = points;
}

void redraw(benchmark::State& state, PlotType kind) {
    prepare(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    view.plotType = kind;
    for (auto _ : state) {
        drawChart(kind);
        benchmark::ClobberMemory();
    }
}

void BM_Line(benchmark::State& state) { redraw(state, PlotType::Line); }
void BM_Bar(benchmark::State& state) { redraw(state, PlotType::Bar); }
void BM_Stacked(benchmark::State& state) { redraw(state, PlotType::Stacked); }
void BM_Curve(benchmark::State& state) { redraw(state, PlotType::Curve); }
void BM_Pie(benchmark::State& state) { redraw(state, PlotType::Pie); }

}  // namespace

BENCHMARK(BM_Line)->Args({6, 6428})->Args({1, 20})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bar)->Args({6, 6428})->Args({1, 6428})->Args({1, 20})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stacked)->Args({6, 6428})->Args({1, 20})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Curve)->Args({6, 6428})->Args({1, 20})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pie)->Args({6, 6428})->Args({1, 20})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
