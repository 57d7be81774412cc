// One step of the crosshair over a finished Line chart.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/chart_scene.h"
#include "app/program.h"
#include "app/run_state.h"
#include "app/view_state.h"
#include "chart/chart_driver.h"
#include "chart/cursor.h"
#include "data/data_sets.h"
#include "platform/graphics.h"

namespace {

void cursorMove(benchmark::State& state) {
    startFreshRun();
    initGraphics(Mode640x480, PresenterOptions{});
    initialiseState(currentRun());
    dataSets.pointCount = 500;
    dataSets.setCount = 3;
    for (int s = 1; s <= 3; ++s) {
        prepareSet(s);
        for (int p = 1; p <= 500; ++p) {
            setPoint(s, p, 10 + 5 * std::sin(p * 0.05 * s));
        }
    }
    view.cursorHidden = false;
    drawChart(PlotType::Line, chartScene(currentRun()));
    const CursorScene cursor = cursorScene(currentRun());
    showCursor(cursor, view.cursorX, view.cursorY);
    // Right and Left in turn, so the crosshair stays in the plot.
    bool right = true;
    for (auto _ : state) {
        view.lastKey = right ? 0x4D : 0x4B;
        moveCursor(cursor, view.cursorX + (right ? 1 : -1), view.cursorY);
        right = !right;
    }
    closeGraphics();
}
BENCHMARK(cursorMove)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
