// The gap sort over directory tables of the sizes a large disk gives: random
// totals, and totals that arrive nearly in order.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "diskscan/usage_sort.h"
#include "diskscan/usage_tables.h"
#include "tests/diskscan/exchange_sort.h"
#include "tests/support/usage_rows.h"

namespace {

// The tables the benchmarks sort.
UsageTables usage;

// Replaces the shared tables with a fresh set on each call. The fixed seed gives the same rows for
// the same count and flag, so the table sort and the exchanges start from equal input.
void fillDirectories(std::int64_t count, bool nearlySorted) {
    usage = UsageTables{};
    std::mt19937_64 random(42);
    std::uniform_int_distribution<std::int64_t> total(0, std::int64_t{1} << 40);
    for (std::int64_t i = 0; i < count; ++i) {
        // Each nearly sorted total is i * 1000 plus 0 to 4999, so a row can be out of order only
        // with its four nearest rows on either side: row 0 is at most 4999, row 4 at least 4000,
        // row 5 at least 5000.
        std::int64_t bytes = nearlySorted ? i * 1000 + total(random) % 5000 : total(random);
        addListedDirectory(usage, "/d", bytes);
    }
}

void sortRandomDirectories(benchmark::State& state) {
    for (auto _ : state) {
        // Sorting changes the shared tables, so they are refilled before every iteration, with the
        // clock stopped to keep the fill out of the result.
        state.PauseTiming();
        fillDirectories(state.range(0), false);
        state.ResumeTiming();
        sortDirectories(usage);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void sortNearlySortedDirectories(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fillDirectories(state.range(0), true);
        state.ResumeTiming();
        sortDirectories(usage);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The passes of exchanges one by one (tests/diskscan/exchange_sort.h) are the
// baseline the table sort is measured against.
std::int64_t directoryBytes(std::uint32_t number) { return usage.tree.nodes[number].bytes; }

void exchangesRandom(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fillDirectories(state.range(0), false);
        state.ResumeTiming();
        // Sorts the list of node numbers alone; directoryBytes looks up each one's size in the
        // tree.
        sortByExchanges(usage.directories, directoryBytes);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void exchangesNearlySorted(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fillDirectories(state.range(0), true);
        state.ResumeTiming();
        sortByExchanges(usage.directories, directoryBytes);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// The row counts are 1000, 10000, 100000 and 1000000, read back through state.range(0).
BENCHMARK(exchangesRandom)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(exchangesNearlySorted)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(sortRandomDirectories)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(sortNearlySortedDirectories)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
