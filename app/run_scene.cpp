#include "app/run_scene.h"

#include <vector>

#include "app/run_polls.h"
#include "app/run_state.h"
#include "text/path_text.h"

std::string chartTitle(const RunState& run) {
    if (run.view.diskMode) {
        const UsageTables& tables = run.usage;
        // A folder opened below the root is named by its path.
        const bool below = tables.folder != 0 && tables.folder < tables.tree.nodes.size();
        std::string folder = below ? directoryPath(tables.tree, tables.folder) : run.scanRoot;
        if (run.disk.comparing) {
            // The folder compared may be one that is gone now.
            folder = run.scanRoot;
            if (!run.disk.compared.below.empty()) {
                appendToWalkPath(folder, run.disk.compared.below, false);
            }
        }
        std::string title = "DISK SCAN FROM " + upperCase(folder);
        if (run.disk.comparing) {
            title += run.disk.since.empty() ? " SINCE THE EARLIER SCAN" : " SINCE " + run.disk.since;
        }
        if (run.disk.shown == DiskView::Years && run.disk.calendarYears) {
            // The x axis names the years it has room for; the title the span.
            const int first = run.disk.firstCalendarYear;
            title += ", YEARS " + std::to_string(first) + " TO " + std::to_string(first + run.sets.pointCount - 1);
        }
        return title;
    }
    if (run.commandLine.hasTitle) {
        return run.commandLine.title;
    }
    return "DATA FILE: " + upperCase(run.program.dataFileName);
}

DiskLegends diskLegends(const UsageTables& tables) {
    DiskLegends legends;
    // The tables are sorted ascending: the largest entries are the last.
    const int extensions = static_cast<int>(tables.extensions.size());
    std::vector<ExtensionTotal> largest;
    for (int j = extensions; j >= 1 && j > extensions - LegendRows; --j) {
        const ExtensionEntry& entry = tables.extensions[static_cast<std::size_t>(j - 1)];
        largest.push_back(ExtensionTotal{j, entry.name, entry.bytes});
    }
    legends.extensions = extensionLegendRows(largest);
    const int directories = dirCount(tables);
    for (int j = directories; j >= 1 && j > directories - LegendRows; --j) {
        legends.directories.push_back(directoryLegendRow(j, directoryPath(tables, j), directoryBytes(tables, j)));
    }
    for (int j = YearCount; j > YearCount - LegendRows; --j) {
        const YearEntry& entry = tables.years[j];
        legends.years.push_back(yearLegendRow(j, entry.year, entry.bytes));
    }
    return legends;
}

namespace {

// The folder view's rows: the largest first, each folder numbered by the
// key that opens it (1 to 9, then 0 for the tenth), the files directly in
// the folder unnumbered.
std::vector<LegendRow> folderLegendRows(const DirectoryTree& tree, const std::vector<FolderTotal>& totals) {
    std::vector<LegendRow> rows;
    const int count = static_cast<int>(totals.size());
    for (int j = count; j >= 1 && j > count - LegendRows; --j) {
        const FolderTotal& total = totals[static_cast<std::size_t>(j - 1)];
        const int row = count - j + 1;
        const std::string key = total.directory == NoDirectory ? " " : std::to_string(row % 10);
        const std::string name = total.directory == NoDirectory ? std::string("(files in this folder)")
                                                                : upperCase(std::string(directoryName(tree, total.directory)));
        rows.push_back(LegendRow{j, " " + key + " " + name, byteText(total.bytes)});
    }
    return rows;
}

}  // namespace

DiskLegends diskLegends(const RunState& run) {
    if (run.disk.comparing) {
        // The changes' own views draw their legends; a pie of the year
        // changes (when none is negative) is titled as such.
        DiskLegends legends;
        legends.onePieTitle = run.disk.shown == DiskView::Folders ? "Change by folder" : "Change by file time";
        legends.onePieHint = "Press Esc to exit";
        return legends;
    }
    if (run.disk.shown == DiskView::Folders) {
        DiskLegends legends;
        legends.years = folderLegendRows(run.usage.tree, run.disk.folderTotals);
        legends.onePieTitle = "Disk space usage by folder";
        legends.onePieHint = "Press 1..9, 0 to open a folder, U to go up";
        return legends;
    }
    DiskLegends legends = diskLegends(run.usage);
    if (run.disk.shown == DiskView::Years && run.disk.calendarYears) {
        // The slices stand in calendar order: a row's box takes the colour
        // of its year's point.
        legends.years.clear();
        for (int j = YearCount; j > YearCount - LegendRows; --j) {
            const YearEntry& entry = run.usage.years[j];
            legends.years.push_back(yearLegendRow(entry.year - run.disk.firstCalendarYear + 1, entry.year, entry.bytes));
        }
    }
    if (run.disk.datesUnknown) {
        legends.yearNote = "No dates are known: the scan was saved without them";
    }
    return legends;
}

ChartScene chartScene(RunState& run) {
    return ChartScene{run.canvas,
                      run.sets,
                      run.view,
                      run.frame,
                      run.savedPixels,
                      run.chartCache,
                      run.program.screen,
                      chartTitle(run),
                      run.view.diskMode ? diskLegends(run) : DiskLegends{},
                      curveStopRequested};
}

CursorScene cursorScene(RunState& run) {
    return CursorScene{run.canvas, run.view, run.frame, run.savedPixels, run.program.screen};
}

