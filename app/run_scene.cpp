#include "app/run_scene.h"

#include <vector>

#include "app/run_polls.h"
#include "app/run_state.h"
#include "text/path_text.h"

std::string chartTitle(const RunState& run) {
    if (run.view.diskMode) {
        return "DISK SCAN FROM " + upperCase(run.scanRoot);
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

DiskLegends diskLegends(const RunState& run) {
    DiskLegends legends = diskLegends(run.usage);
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

