#include "diskscan/scan_screens.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "app/chart_scene.h"
#include "app/key_loop.h"
#include "app/program.h"
#include "app/program_end.h"
#include "app/view_state.h"
#include "chart/chart_driver.h"
#include "chart/plot_layout.h"
#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "diskscan/directory_walk.h"
#include "diskscan/usage_tables.h"
#include "platform/console.h"
#include "platform/screen.h"

namespace {

// Halving gaps; at each gap, passes of exchanges between entries i and
// i + gap repeat until one pass makes none.  The order this leaves among
// equal totals decides the order of their slices and legend rows, so that
// order must come out exactly as those exchanges give it.
//
// An exchange only ever swaps two entries of the same chain (the entries a
// multiple of the gap apart), and the repeated passes bubble each chain into
// order without ever swapping equal totals.  So each gap's passes leave every
// chain stably sorted, and sorting each chain stably gives the very same
// table in n log^2 n steps instead of the passes' near-quadratic count,
// which matters for tables of a hundred thousand directories.
template <typename Entry, typename Key>
void gapSort(std::span<Entry> entries, Key key) {
    const std::size_t n = entries.size();
    if (n < 2) {
        return;
    }
    // The chains are sorted as (total, entry number) pairs; the entries
    // themselves are put in place once at the end.
    struct Keyed {
        std::int64_t total;
        std::size_t entry;
    };
    std::vector<Keyed> table(n);
    for (std::size_t i = 0; i < n; ++i) {
        table[i] = Keyed{key(entries[i]), i};
    }
    auto byTotal = [](const Keyed& a, const Keyed& b) { return a.total < b.total; };
    std::vector<Keyed> chain;
    for (std::size_t gap = n / 2; gap >= 1; gap /= 2) {
        for (std::size_t first = 0; first < gap; ++first) {
            chain.clear();
            for (std::size_t i = first; i < n; i += gap) {
                chain.push_back(table[i]);
            }
            if (std::is_sorted(chain.begin(), chain.end(), byTotal)) {
                continue;
            }
            std::stable_sort(chain.begin(), chain.end(), byTotal);
            std::size_t next = 0;
            for (std::size_t i = first; i < n; i += gap) {
                table[i] = chain[next++];
            }
        }
    }
    std::vector<Entry> sorted;
    sorted.reserve(n);
    for (const Keyed& k : table) {
        sorted.push_back(std::move(entries[k.entry]));
    }
    std::move(sorted.begin(), sorted.end(), entries.begin());
}

constexpr char ScanMessage[] = "Scanning disk, please wait . . .";
constexpr std::uint8_t KeptViewKey = 25;  // Ctrl+Y, or Alt+P's scan code

void showWaitMessage() {
    clearViewport();
    setColour(15);
    setTextJustify(HorizontalJustify::Centre, VerticalJustify::Top);
    drawText(program.maxX / 2, program.maxY / 2 - 20, ScanMessage);
}

// Set 1 the extension totals, set 2 the directory totals, both ascending.
// The tables have no caps, so the sets take as many points as they need;
// both get the same room so that every point up to pointCount exists in
// either set.
void fillFirstViewSets() {
    const int extensions = extCount();
    const int directories = dirCount();
    if (extensions == 0 && directories == 0) {
        return;
    }
    const int capacity = std::max({MaxPoints, extensions, directories});
    if (extensions > 0) {
        sortExtensions();
        dataSets.setCount = 2;
        prepareSet(1, capacity);
        prepareSet(2, capacity);
        dataSets.pointCount = extensions;
        for (int i = 1; i <= extensions; ++i) {
            setPoint(1, i, static_cast<double>(extensionEntry(i).bytes));
        }
    }
    if (directories > 0) {
        sortDirectories();
        dataSets.pointCount = std::max(dataSets.pointCount, directories);
        for (int i = 1; i <= directories; ++i) {
            setPoint(2, i, static_cast<double>(directoryEntry(i).bytes));
        }
    }
}

// Set 1 becomes the 81 year totals in ascending order of bytes; set 2 keeps
// the directory totals but is no longer shown.
void fillYearViewSet() {
    dataSets.setCount = 1;
    dataSets.pointCount = YearCount;
    sortYears();
    if (!slotHasStorage(1)) {
        prepareSet(1);
    }
    for (PointRecord& point : dataSets.slots[1]) {
        point.present = false;
    }
    for (int i = 1; i <= YearCount; ++i) {
        setPoint(1, i, static_cast<double>(yearEntry(i).bytes));
    }
}

std::string failureText(const std::string& path, int error) { return path + ": " + std::strerror(error); }

}  // namespace

void noteUnreadableDirectories() {
    const UnreadableDirectories& unreadable = usage.unreadable;
    if (unreadable.count == 0) {
        return;
    }
    if (unreadable.rootUnreadable && unreadable.count == 1) {
        writeNote(failureText(unreadable.firstPath, unreadable.firstError));
    } else {
        writeNote(std::to_string(unreadable.count) +
                  (unreadable.count == 1 ? " directory could not be read" : " directories could not be read") +
                  " (first: " + failureText(unreadable.firstPath, unreadable.firstError) + ")");
    }
    if (unreadable.resourceError != 0 && unreadable.resourcePath != unreadable.firstPath) {
        writeNote("the walk ran out of resources at " +
                  failureText(unreadable.resourcePath, unreadable.resourceError));
    }
}

void sortExtensions() {
    gapSort(std::span<ExtensionEntry>(usage.extensions),
            [](const ExtensionEntry& e) { return e.bytes; });
}

void sortDirectories() {
    gapSort(std::span<DirectoryEntry*>(usage.directories),
            [](const DirectoryEntry* e) { return e->bytes; });
}

void sortYears() {
    gapSort(std::span<YearEntry>(usage.years + 1, YearCount),
            [](const YearEntry& e) { return e.bytes; });
}

void runDiskScan() {
    showWaitMessage();
    freeSets();
    // The year buckets that start-up filled stay; the walk adds to them.
    clearWalkTables();
    view.diskMode = true;
    walkDirectory(scanRoot);
    // Before the first view, so that an unreadable root's reason comes
    // before "No files found".
    noteUnreadableDirectories();
    fillFirstViewSets();
    view.hasNegative = view.hasNegative || hasNegativeValue(dataSets);
    view.plotType = PlotType::Pie;
    if (dataSets.pointCount == 0) {
        clearViewport();
        failWithMessage("No files found");
    }
    drawChart(PlotType::Pie, chartScene());
    while (waitKey() == KeptViewKey) {
    }
    fillYearViewSet();
    view.hasNegative = view.hasNegative || hasNegativeValue(dataSets);
    drawChart(PlotType::Pie, chartScene());
}
