/*
 * Fills the chart's data sets from the disk usage tables and draws them as the first view, the
 * year view and the folder view. Data goes one way: the tables are sorted or summed, copied into
 * sets as points numbered from 1, then drawn through the run's scene. Opening a folder or going to
 * its parent refills the same tables for that folder, so later views follow it. The views share
 * the run's sets, so each fill replaces what the view before it charted, and a set must be filled
 * before its view is drawn.
 */
#include "app/disk_views.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/key_loop.h"
#include "app/key_tables.h"
#include "app/run_scene.h"
#include "app/run_state.h"
#include "chart/chart_driver.h"
#include "diskscan/usage_sort.h"
#include "platform/screen.h"

// When both tables are empty the sets are left exactly as they were, so a caller that reuses sets
// has to free them first.
void fillFirstViewSets(UsageTables& tables, DataSets& sets) {
    const int extensions = extCount(tables);
    const int directories = dirCount(tables);
    if (extensions == 0 && directories == 0) {
        return;
    }
    // The tables have no caps, so the sets take as many points as they
    // need; both get the same room so that every point up to pointCount
    // exists in either set.
    const int capacity = std::max({MaxPoints, extensions, directories});
    if (extensions > 0) {
        sortExtensions(tables);
        sets.setCount = 2;
        prepareSet(sets, 1, capacity);
        prepareSet(sets, 2, capacity);
        sets.pointCount = extensions;
        for (int i = 1; i <= extensions; ++i) {
            setPoint(sets, 1, i, static_cast<double>(extensionEntry(tables, i).bytes));
        }
    }
    if (directories > 0) {
        sortDirectories(tables);
        // The longer table decides the count: 3 extensions and 5 directories give 5 points, of
        // which set 1 fills only the first 3.
        sets.pointCount = std::max(sets.pointCount, directories);
        for (int i = 1; i <= directories; ++i) {
            setPoint(sets, 2, i, static_cast<double>(directoryBytes(tables, i)));
        }
    }
}

namespace {

// Set 1 holds these values at points 1..n, and no other point; the points
// have no labels.
void fillOneSet(DataSets& sets, int count) {
    sets.setCount = 1;
    sets.pointCount = count;
    // Drops the year labels an earlier calendar view may have left, which would otherwise stay on
    // the new points.
    sets.x = XValues{};
    // Storage that is already large enough is kept; clearSet below then removes the old points
    // from it.
    if (!slotHasStorage(sets, 1) || slotCapacity(sets, 1) < count) {
        prepareSet(sets, 1, std::max(MaxPoints, count));
    }
    clearSet(sets, 1);
}

}  // namespace

void fillYearViewSet(UsageTables& tables, DataSets& sets) {
    sortYears(tables);
    fillOneSet(sets, YearCount);
    for (int i = 1; i <= YearCount; ++i) {
        setPoint(sets, 1, i, static_cast<double>(yearEntry(tables, i).bytes));
    }
}

// Point numbers start at 1, so an empty label takes place 0. With firstYear 1998, point 3 is
// labelled 2000.
void labelYearPoints(DataSets& sets, int firstYear) {
    PointLabels& labels = sets.x.labels;
    labels.clear();
    labels.push_back({});
    for (int p = 1; p <= sets.pointCount; ++p) {
        labels.push_back(std::to_string(firstYear + p - 1));
    }
}

// Sorts a copy by year, then trims the empty years at both ends only. With bytes in just 1998 and
// 2001 the set gets 4 points, 1999 and 2000 being zero. The labels simply count up from the first
// year, so they rely on the table's years being consecutive.
int fillCalendarYearSet(const UsageTables& tables, DataSets& sets) {
    std::vector<YearEntry> years(tables.years + 1, tables.years + 1 + YearCount);
    std::sort(years.begin(), years.end(), [](const YearEntry& a, const YearEntry& b) { return a.year < b.year; });
    auto first = std::find_if(years.begin(), years.end(), [](const YearEntry& e) { return e.bytes != 0; });
    // base() of the reverse iterator points one past the last year with bytes, so first and last
    // form a half-open range.
    auto last = std::find_if(years.rbegin(), years.rend(), [](const YearEntry& e) { return e.bytes != 0; }).base();
    if (first == years.end()) {
        first = years.begin();
        last = years.end();
    }
    fillOneSet(sets, static_cast<int>(last - first));
    int point = 1;
    for (auto it = first; it != last; ++it) {
        setPoint(sets, 1, point++, static_cast<double>(it->bytes));
    }
    labelYearPoints(sets, first->year);
    return first->year;
}

namespace {

// Set 1 the years in the order the run's view asks for.
void fillYears(RunState& run) {
    if (run.disk.calendarYears) {
        sortYears(run.usage);
        run.disk.firstCalendarYear = fillCalendarYearSet(run.usage, run.sets);
    } else {
        fillYearViewSet(run.usage, run.sets);
    }
}

void drawView(RunState& run, DiskView shown) {
    run.disk.shown = shown;
    // Once set, hasNegative stays set; later views never clear it here.
    run.view.hasNegative = run.view.hasNegative || hasNegativeValue(run.sets);
    run.view.plotType = PlotType::Pie;
    drawChart(PlotType::Pie, chartScene(run));
}

}  // namespace

bool waitPastFirstView(RunState& run) {
    for (;;) {
        const std::optional<KeyPress> key = waitKey(run);
        if (!key) {
            return false;
        }
        if (key->code != KeptViewKey) {
            return true;
        }
    }
}

// The caller fills the sets for the first view beforehand. The years go in only after the key,
// because they overwrite set 1 while the first view may still be on the screen.
bool showFirstViewThenYears(RunState& run) {
    drawView(run, DiskView::First);
    if (!waitPastFirstView(run)) {
        return false;
    }
    fillYears(run);
    drawView(run, DiskView::Years);
    return true;
}

void flipYearOrder(RunState& run) {
    if (run.disk.shown != DiskView::Years) {
        return;
    }
    // The order is kept in the run, so the year views of folders opened later use it too.
    run.disk.calendarYears = !run.disk.calendarYears;
    fillYears(run);
    drawChart(run.view.plotType, chartScene(run));
}

void showFolderView(RunState& run) {
    UsageTables& tables = run.usage;
    if (tables.tree.nodes.empty()) {
        return;
    }
    std::vector<FolderTotal>& totals = run.disk.folderTotals;
    // Kept in the run because openFolderOfRow looks up the chosen legend row in these totals.
    totals = folderTotals(tables.tree, tables.folder);
    fillOneSet(run.sets, static_cast<int>(totals.size()));
    for (std::size_t i = 0; i < totals.size(); ++i) {
        setPoint(run.sets, 1, static_cast<int>(i + 1), static_cast<double>(totals[i].bytes));
    }
    clearViewport(run.canvas);
    drawView(run, DiskView::Folders);
}

void openFolderOfRow(RunState& run, int row) {
    const std::vector<FolderTotal>& totals = run.disk.folderTotals;
    if (run.disk.shown != DiskView::Folders || row < 1 || row > LegendRows ||
        static_cast<std::size_t>(row) > totals.size()) {
        return;
    }
    // The totals ascend while row 1 is the largest, so rows count back from the end: of 12 totals,
    // row 1 is index 11 and row 10 is index 2.
    const std::uint32_t folder = totals[totals.size() - static_cast<std::size_t>(row)].directory;
    // The entry for the files directly in the folder has no directory to open.
    if (folder == NoDirectory) {
        return;
    }
    fillFolderTables(run.usage, folder);
    freeSets(run.sets);
    fillFirstViewSets(run.usage, run.sets);
    showFirstViewThenYears(run);
}

void showParentFolder(RunState& run) {
    UsageTables& tables = run.usage;
    // Index 0 is the root, which has no parent to show.
    if (tables.tree.nodes.empty() || tables.folder == 0 || tables.folder >= tables.tree.nodes.size()) {
        return;
    }
    fillFolderTables(tables, tables.tree.nodes[tables.folder].parent);
    showFolderView(run);
}
