/*
 * Gathers the program's global chart state into scene values for drawing. chartScene picks the
 * title and legends by view.diskMode, and cursorScene takes the smaller part of the state that a
 * cursor needs. frame and savedPixels are defined here and go into both scenes, so a reset shows
 * in the scenes built after it.
 */
#include "app/chart_scene.h"

#include "app/disk_scan_run.h"
#include "app/program.h"
#include "app/view_state.h"
#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "text/path_text.h"

PlotFrame frame;
SavedPixels savedPixels;

void resetPlotFrame() { frame = PlotFrame{}; }

void resetCursorState() { savedPixels = SavedPixels{}; }

ScreenSize programScreen() { return ScreenSize{program.maxX, program.maxY, getGraphicsMode()}; }

std::string chartTitle() {
    if (view.diskMode) {
        return "DISK SCAN FROM " + upperCase(scanRoot);
    }
    return "DATA FILE: " + upperCase(program.dataFileName);
}

DiskLegends diskLegends() {
    DiskLegends legends;
    // The tables count from 1 and are read from their end: with 14 extensions and LegendRows at
    // 10, rows 14 down to 5 are taken. The test j >= 1 ends a table shorter than LegendRows.
    for (int j = extCount(usage); j >= 1 && j > extCount(usage) - LegendRows; --j) {
        const ExtensionEntry& entry = extensionEntry(usage, j);
        legends.extensions.push_back(extensionLegendRow(j, entry.name, entry.bytes));
    }
    for (int j = dirCount(usage); j >= 1 && j > dirCount(usage) - LegendRows; --j) {
        const DirectoryEntry& entry = directoryEntry(usage, j);
        legends.directories.push_back(directoryLegendRow(j, entry.path, entry.bytes));
    }
    for (int j = YearCount; j > YearCount - LegendRows; --j) {
        const YearEntry& entry = yearEntry(usage, j);
        legends.years.push_back(yearLegendRow(j, entry.year, entry.bytes));
    }
    return legends;
}

ChartScene chartScene() {
    return ChartScene{dataSets,        view,         frame,
                      savedPixels,     programScreen(), chartTitle(),
                      view.diskMode ? diskLegends() : DiskLegends{}, keyWaiting};
}

CursorScene cursorScene() { return CursorScene{view, frame, savedPixels, programScreen()}; }
