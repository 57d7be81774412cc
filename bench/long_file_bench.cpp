// One redraw (drawChart, as a key asks for one) of a chart of 10,000,000
// points over x values, as vp --x 1 --max-points 10000000 draws it, for
// each kind and with the markers; and a crosshair move over it.  The target
// is a redraw within 50 ms.
//   long_file_bench [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/program.h"
#include "app/run_scene.h"
#include "app/run_state.h"
#include "chart/chart_driver.h"
#include "chart/cursor.h"
#include "data/data_sets.h"
#include "platform/graphics.h"

namespace {

constexpr int LongPoints = 10'000'000;

// The run the benchmarks draw from, filled once: a wave with noise over x
// values 1, 2, 3..., as bench/long_file_bench.sh writes its file.
RunState& longRun() {
    static RunState* run = [] {
        auto* r = new RunState{};
        forgetEarlierRuns();
        enterGraphicsMode(*r, Mode640x480, PresenterOptions{});
        initialiseState(*r);
        r->program.dataFileName = "long.txt";
        r->view.thinToFit = true;
        prepareSet(r->sets, 1, LongPoints);
        XValues& x = r->sets.x;
        x.kind = XKind::Numbers;
        x.positions.resize(static_cast<std::size_t>(LongPoints) + 1);
        unsigned noise = 5;
        for (int p = 1; p <= LongPoints; ++p) {
            noise = noise * 1103515245u + 12345u;
            setPoint(r->sets, 1, p, 50 + 30 * std::sin(p / 400000.0) + 10 * ((noise >> 16) & 1023) / 1023.0);
            x.positions[static_cast<std::size_t>(p)] = p;
        }
        r->sets.setCount = 1;
        r->sets.pointCount = LongPoints;
        r->view.hasNegative = hasNegativeValue(r->sets);
        return r;
    }();
    return *run;
}

void redraw(benchmark::State& state, PlotType kind, bool markers) {
    RunState& run = longRun();
    run.view.plotType = kind;
    run.view.pointsShown = markers;
    run.view.cursorHidden = true;
    const ChartScene scene = chartScene(run);
    for (auto _ : state) {
        drawChart(kind, scene);
        benchmark::ClobberMemory();
    }
    run.view.pointsShown = false;
}

void BM_LongLine(benchmark::State& state) { redraw(state, PlotType::Line, false); }
void BM_LongLineMarkers(benchmark::State& state) { redraw(state, PlotType::Line, true); }
void BM_LongBar(benchmark::State& state) { redraw(state, PlotType::Bar, false); }
void BM_LongStacked(benchmark::State& state) { redraw(state, PlotType::Stacked, false); }
void BM_LongCurve(benchmark::State& state) { redraw(state, PlotType::Curve, false); }
void BM_LongPie(benchmark::State& state) { redraw(state, PlotType::Pie, false); }

// A thick line: the key ">".
void BM_LongThickLine(benchmark::State& state) {
    longRun().view.lineThickness = 3;
    redraw(state, PlotType::Line, false);
    longRun().view.lineThickness = 1;
}

// The crosshair moved one pixel right and back, with its readout.
void BM_LongCursorMove(benchmark::State& state) {
    RunState& run = longRun();
    run.view.plotType = PlotType::Line;
    drawChart(PlotType::Line, chartScene(run));
    const CursorScene cursor = cursorScene(run);
    showCursor(cursor, run.view.cursorX, run.view.cursorY);
    for (auto _ : state) {
        moveCursor(cursor, 1, 0);
        moveCursor(cursor, -1, 0);
    }
    hideCursor(cursor);
}

}  // namespace

BENCHMARK(BM_LongLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongLineMarkers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongThickLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongBar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongStacked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongCurve)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongPie)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongCursorMove)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
