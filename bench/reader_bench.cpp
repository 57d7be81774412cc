// Reading a full data file (6428 lines of 6 numbers) from memory, and the
// number conversion alone.
#include <benchmark/benchmark.h>

#include <string>

#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "data/number_field.h"
#include "platform/text_file.h"

namespace {

std::string fullFile() {
    std::string text;
    for (int line = 0; line < MaxPoints; ++line) {
        for (int s = 0; s < MaxSets; ++s) {
            text += std::to_string((line * 37 + s * 101) % 9973) + "." + std::to_string(s * 7 % 10);
            text += s + 1 < MaxSets ? "  " : "\r\n";
        }
    }
    return text;
}

void BM_ReadFullDataFile(benchmark::State& state) {
    const std::string text = fullFile();
    DataSets sets;
    for (auto _ : state) {
        // A read uses up the file, so each iteration opens the text anew, while the sets are
        // reused.
        TextFile file;
        openTextMemory(text, file);
        if (readDataText(file, sets).kind != ReadFailureKind::None) {
            state.SkipWithError("the reader failed");
            // SkipWithError does not leave the loop by itself, so the break is needed.
            break;
        }
        benchmark::DoNotOptimize(sets.pointCount);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadFullDataFile)->Unit(benchmark::kMillisecond);

void BM_ParseNumberField(benchmark::State& state) {
    const char* const fields[] = {"12", "-3.5", "1.5E3", "0.000123", "98765.4321", "+.5e-7"};
    double value = 0.0;
    for (auto _ : state) {
        for (const char* field : fields) {
            // Using the result keeps the compiler from dropping the call.
            benchmark::DoNotOptimize(parseNumberField(field, value));
        }
    }
    // The 6 is the number of strings in fields and must change with it.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 6);
}
BENCHMARK(BM_ParseNumberField);

}  // namespace

BENCHMARK_MAIN();
