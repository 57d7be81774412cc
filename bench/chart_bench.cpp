// Time of one full redraw (drawChart) for each chart kind, on the largest
// data file (6 sets of 6428 points) and on a small one (1 set of 20 points).
// The target for Line, Bar and Stacked at 6 x 6428 is under 2 ms a redraw.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/png_writer.h"
#include "platform/screen.h"

#include "app/run_scene.h"
#include "app/data_argument.h"
#include "app/program.h"
#include "app/run_state.h"
#include "chart/chart_driver.h"
#include "data/data_sets.h"
#include "platform/graphics.h"

namespace {

// The run the benchmarks draw from.
RunState run;

// Waves with some noise, all values above 0 so every kind can be drawn.
void prepare(int sets, int points) {
    run = RunState{};
    forgetEarlierRuns();
    enterGraphicsMode(run, Mode640x480, PresenterOptions{});
    initialiseState(run);
    run.program.dataFileName = "bench.txt";
    unsigned noise = 12345;
    for (int s = 1; s <= sets; ++s) {
        prepareSet(run.sets, s);
        for (int p = 1; p <= points; ++p) {
            noise = noise * 1103515245u + 12345u;
            double jitter = static_cast<double>((noise >> 16) & 1023) / 1023.0;
            setPoint(run.sets, s, p, 60 + 40 * std::sin(p / 300.0 + s) + 10 * jitter + 5 * s);
        }
    }
    run.sets.setCount = sets;
    run.sets.pointCount = points;
}

void redraw(benchmark::State& state, PlotType kind) {
    prepare(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    run.view.plotType = kind;
    const ChartScene scene = chartScene(run);
    for (auto _ : state) {
        drawChart(kind, scene);
        benchmark::ClobberMemory();
    }
}

void BM_Line(benchmark::State& state) { redraw(state, PlotType::Line); }
void BM_Bar(benchmark::State& state) { redraw(state, PlotType::Bar); }
void BM_Stacked(benchmark::State& state) { redraw(state, PlotType::Stacked); }
void BM_Curve(benchmark::State& state) { redraw(state, PlotType::Curve); }
void BM_Pie(benchmark::State& state) { redraw(state, PlotType::Pie); }

std::string bigDataFile() {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "vp_chart_bench.txt";
    std::ofstream out(path);
    unsigned noise = 7;
    char number[32];
    for (int p = 1; p <= MaxPoints; ++p) {
        for (int s = 1; s <= MaxSets; ++s) {
            noise = noise * 1103515245u + 12345u;
            double v = 60 + 40 * std::sin(p / 300.0 + s) + 10 * ((noise >> 16) & 1023) / 1023.0 + 5 * s;
            std::snprintf(number, sizeof number, "%s%.3f", s > 1 ? " " : "", v);
            out << number;
        }
        out << '\n';
    }
    return path.string();
}

// The parts of one whole run of vp --png on the largest file, in-process
// (the process start, mostly loading shared libraries, is not counted).
void BM_ReadDataFile(benchmark::State& state) {
    const std::string path = bigDataFile();
    for (auto _ : state) {
        prepare(0, 0);
        run.program.dataFileName = path;
        TextFile followed;
        loadArgument(run.canvas, run.program.dataFileName, run.sets, run.scanRoot, run.commandLine, followed);
    }
}

void BM_WritePng(benchmark::State& state) {
    prepare(6, MaxPoints);
    drawChart(PlotType::Line, chartScene(run));
    const std::string path = (std::filesystem::temp_directory_path() / "vp_chart_bench.png").string();
    std::string error;
    for (auto _ : state) {
        writeScreenPng(run.canvas.screen, path, error);
    }
}

void BM_WholeRun(benchmark::State& state) {
    const std::string path = bigDataFile();
    const std::string png = (std::filesystem::temp_directory_path() / "vp_chart_bench.png").string();
    for (auto _ : state) {
        runProgram({"vp", "--png", png, path});
    }
}

}  // namespace

BENCHMARK(BM_ReadDataFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Line)->Args({6, 6428})->Args({1, 20})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bar)->Args({6, 6428})->Args({1, 6428})->Args({1, 20})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stacked)->Args({6, 6428})->Args({1, 20})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Curve)->Args({6, 6428})->Args({1, 20})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pie)->Args({6, 6428})->Args({1, 20})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
