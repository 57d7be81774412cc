// One step of the crosshair over a finished Line chart.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/run_scene.h"
#include "app/program.h"
#include "app/run_state.h"
#include "chart/chart_driver.h"
#include "chart/cursor.h"
#include "data/data_sets.h"
#include "platform/graphics.h"

namespace {

// The run the benchmarks draw from.
RunState run;

void cursorMove(benchmark::State& state) {
    run = RunState{};
    forgetEarlierRuns();
    enterGraphicsMode(run, Mode640x480, PresenterOptions{});
    initialiseState(run);
    run.sets.pointCount = 500;
    run.sets.setCount = 3;
    for (int s = 1; s <= 3; ++s) {
        prepareSet(run.sets, s);
        for (int p = 1; p <= 500; ++p) {
            setPoint(run.sets, s, p, 10 + 5 * std::sin(p * 0.05 * s));
        }
    }
    run.view.cursorHidden = false;
    drawChart(PlotType::Line, chartScene(run));
    const CursorScene cursor = cursorScene(run);
    showCursor(cursor, run.view.cursorX, run.view.cursorY);
    // Right and Left in turn, so the crosshair stays in the plot.
    bool right = true;
    for (auto _ : state) {
        moveCursor(cursor, right ? 1 : -1, 0);
        right = !right;
    }
    closeGraphics();
}
BENCHMARK(cursorMove)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
