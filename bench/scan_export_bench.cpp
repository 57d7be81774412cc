// The scan export's writer and reader on a million entries.
//
//   scan_export_bench                 the Google Benchmark cases below, on a
//                                     synthetic export of 100k directories
//                                     of ten files each (1.1M entries)
//   scan_export_bench --read FILE     read FILE once, as a load would (the
//                                     events, their totals, hard links once),
//                                     and print the totals: what
//                                     scan_export_bench.sh times against
//                                     ncdu -f FILE -o /dev/null
//   scan_export_bench --write FILE    write the synthetic export to FILE
//
// BM_WriteExport writes the events to a sink that keeps nothing (the
// writer's own cost), BM_ReadExport reads the export from memory, and
// BM_ReadExportFile from a file through the descriptor path a load takes.
// Exit status 1 when a read fails.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "diskscan/scan_export_links.h"
#include "diskscan/scan_export_reader.h"
#include "diskscan/scan_export_writer.h"
#include "platform/text_file.h"

namespace {

// The root is number 0 and counts among these, so the numbers run from 0 to 99999.
constexpr int Directories = 100000;
constexpr int FilesEach = 10;
constexpr int Fanout = 10;

const char* const extensions[] = {"c", "h", "txt", "png", "o", "json", "so", "md"};

// Writes a tree of Directories directories, Fanout children a level, each
// holding FilesEach files, in the walk's order, without recursion.
void writeSynthetic(ScanExportWriter& writer) {
    ScanEntry root;
    root.name = "/srv/synthetic";
    root.device = 2049;
    root.hasMtime = true;
    root.mtime = 1700000000;
    writeExportRoot(writer, root);
    // Directory i's children are i*Fanout+1 .. i*Fanout+Fanout.
    struct Level {
        // The number of the directory whose children are being written.
        int directory;
        // Which child comes next, from 1; Fanout + 1 means that all are done.
        int nextChild;
    };
    // The stack holds the path from the root to the directory now open, which takes the place of
    // recursion. It starts with the root, whose first child is 1.
    std::vector<Level> levels{{0, 1}};
    std::string name;
    auto writeFiles = [&](int directory) {
        for (int f = 0; f < FilesEach; ++f) {
            // The 8 is the length of extensions and must follow it, or the index could pass the
            // end of the array.
            name = "file-" + std::to_string(directory) + "-" + std::to_string(f) + "." + extensions[(directory + f) % 8];
            ScanEntry file;
            file.name = name;
            file.device = 2049;
            file.apparentSize = 1000 + (directory * 7 + f * 13) % 100000;
            // Rounds up to whole 4096-byte blocks: 1000 bytes take 4096, 8000 take 8192.
            file.diskSize = (file.apparentSize + 4095) / 4096 * 4096;
            file.hasMtime = true;
            file.mtime = 1500000000 + directory * 11 + f;
            writeExportEntry(writer, file);
        }
    };
    // The root is already open here, so its files go out before its first subdirectory, as they do
    // for every directory below.
    writeFiles(0);
    while (!levels.empty()) {
        Level& level = levels.back();
        // Directory 3 has children 31 to 40. Directory 9999 has only 99991 to 99999, since 100000
        // is past the last number, and directory 10000 has none.
        const int child = level.directory * Fanout + level.nextChild;
        if (level.nextChild > Fanout || child >= Directories) {
            levels.pop_back();
            // Each level popped closes one directory, the root last, so enters and leaves stay
            // paired.
            writeExportLeave(writer);
            continue;
        }
        // Must come before the push below, which can move the stack's storage and leave this
        // reference dangling.
        ++level.nextChild;
        name = "dir-" + std::to_string(child);
        ScanEntry directory;
        directory.name = name;
        directory.device = 2049;
        directory.hasMtime = true;
        directory.mtime = 1600000000;
        writeExportEnter(writer, directory);
        writeFiles(child);
        levels.push_back({child, 1});
    }
}

// Builds the export at the first call and keeps it, so both read benchmarks share the same bytes.
// They call this before their loops, which keeps the building out of their times.
const std::string& syntheticExport() {
    static const std::string bytes = [] {
        std::string out;
        ScanExportWriter writer;
        // The sink holds out by reference, so out is declared before the writer and outlives it.
        startScanExport(writer, ScanExportHeader{"vp", "bench", 1700000000}, [&out](std::string_view block) {
            out.append(block);
            return true;
        });
        writeSynthetic(writer);
        finishScanExport(writer);
        return out;
    }();
    return bytes;
}

// The result of one load. ok is set only when the reader reaches the end; after a failure the
// counts cover just the events before it, and failure holds the reason.
struct LoadTotals {
    std::int64_t entries = 0;
    std::int64_t directories = 0;
    std::int64_t apparent = 0;
    std::int64_t disk = 0;
    bool ok = false;
    std::string failure;
};

// What a load does with the events short of the tables: every entry's
// sizes, hard links once.
LoadTotals load(TextFile& file) {
    LoadTotals totals;
    ScanExportReader reader;
    startScanExportReader(reader, file);
    CountedLinks links;
    for (;;) {
        const ScanReadResult result = nextScanEvent(reader);
        if (result == ScanReadResult::Failed) {
            totals.failure = scanExportFailureText(reader.failure);
            return totals;
        }
        if (result == ScanReadResult::End) {
            totals.ok = true;
            return totals;
        }
        const ScanEntry& entry = reader.entry;
        if (reader.event == ScanEventKind::Entry) {
            // Counted before the test below, so excluded entries and further names of a hard link
            // are in entries though their sizes are not in the sums.
            ++totals.entries;
            // The order matters: an excluded entry never reaches the link check.
            if (entry.excluded == ExcludedReason::None && countsLink(links, entry)) {
                totals.apparent += entry.apparentSize;
                totals.disk += entry.diskSize;
            }
        } else if (reader.event != ScanEventKind::Leave) {
            // Whatever is neither an entry nor a leave opens a directory. Its own sizes are not
            // added to the sums.
            ++totals.directories;
        }
    }
}

void BM_WriteExport(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        ScanExportWriter writer;
        startScanExport(writer, ScanExportHeader{"vp", "bench", 1700000000}, [&bytes](std::string_view block) {
            // Counts the bytes over all iterations, which is why the total below is not multiplied
            // by the iteration count as it is in the read benchmarks.
            bytes += block.size();
            benchmark::DoNotOptimize(block.data());
            return true;
        });
        writeSynthetic(writer);
        finishScanExport(writer);
    }
    // One iteration writes 100000 * 11 = 1100000 items: each directory and its ten files.
    state.SetItemsProcessed(state.iterations() * Directories * (FilesEach + 1));
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_WriteExport)->Unit(benchmark::kMillisecond);

void BM_ReadExport(benchmark::State& state) {
    const std::string& bytes = syntheticExport();
    for (auto _ : state) {
        // load reads to the end, so every iteration needs a newly opened file.
        TextFile file;
        openTextMemory(bytes, file);
        const LoadTotals totals = load(file);
        if (!totals.ok) {
            state.SkipWithError(totals.failure.c_str());
            break;
        }
        benchmark::DoNotOptimize(totals.apparent);
    }
    state.SetItemsProcessed(state.iterations() * Directories * (FilesEach + 1));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadExport)->Unit(benchmark::kMillisecond);

void BM_ReadExportFile(benchmark::State& state) {
    const std::string& bytes = syntheticExport();
    // mkstemp writes the chosen name over the X's, so this has to be a writable array; the loop
    // then opens the file by that name.
    char path[] = "/tmp/vp-export-bench-XXXXXX";
    const int descriptor = mkstemp(path);
    // A short write counts as a failure too, so the loop never measures a truncated export.
    if (descriptor < 0 || write(descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        state.SkipWithError("cannot write the export to /tmp");
        return;
    }
    close(descriptor);
    for (auto _ : state) {
        TextFile file;
        // Opening and closing are inside the timed loop, so they are part of the result.
        openTextFile(path, file);
        const LoadTotals totals = load(file);
        // Closed before the check, so that a failed load releases the file as well.
        closeTextFile(file);
        if (!totals.ok) {
            state.SkipWithError(totals.failure.c_str());
            break;
        }
        benchmark::DoNotOptimize(totals.apparent);
    }
    // The break on a failed load also arrives here, so the temporary file is removed either way.
    unlink(path);
    state.SetItemsProcessed(state.iterations() * Directories * (FilesEach + 1));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadExportFile)->Unit(benchmark::kMillisecond);

// Returns the exit status: 1 with a message on stderr when the file cannot be opened or read,
// otherwise 0 with the totals on stdout.
int readOnce(const char* path) {
    TextFile file;
    if (!openTextFile(path, file)) {
        std::fprintf(stderr, "%s: %s\n", path, std::strerror(file.openError));
        return 1;
    }
    const LoadTotals totals = load(file);
    // The totals hold their own copy of the failure text, so the file can be closed before it is
    // reported.
    closeTextFile(file);
    if (!totals.ok) {
        std::fprintf(stderr, "%s: %s\n", path, totals.failure.c_str());
        return 1;
    }
    std::printf("%lld entries in %lld directories, %lld bytes (%lld on disk)\n",
                static_cast<long long>(totals.entries), static_cast<long long>(totals.directories),
                static_cast<long long>(totals.apparent), static_cast<long long>(totals.disk));
    return 0;
}

int writeOnce(const char* path) {
    FILE* out = std::fopen(path, "wb");
    if (out == nullptr) {
        std::perror(path);
        return 1;
    }
    ScanExportWriter writer;
    startScanExport(writer, ScanExportHeader{"vp", "bench", 1700000000}, [out](std::string_view block) {
        // A short fwrite makes the sink return false, which tells the writer that the block was
        // not taken.
        return std::fwrite(block.data(), 1, block.size(), out) == block.size();
    });
    writeSynthetic(writer);
    const bool ok = finishScanExport(writer);
    // fclose stands first so that it runs even when the export failed. It also flushes the last
    // buffered bytes, so its result decides the status along with ok.
    return std::fclose(out) == 0 && ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The two file modes are handled before the benchmark library sees the arguments. Any other
    // command line, including either option without its file, goes on to Initialize.
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0) {
        return readOnce(argv[2]);
    }
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        return writeOnce(argv[2]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
