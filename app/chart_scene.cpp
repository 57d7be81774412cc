#include "app/chart_scene.h"

#include "app/command_line.h"
#include "app/program.h"
#include "app/view_state.h"
#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "diskscan/usage_tables.h"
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
    if (commandLine.hasTitle) {
        return commandLine.title;
    }
    return "DATA FILE: " + upperCase(program.dataFileName);
}

DiskLegends diskLegends() {
    DiskLegends legends;
    for (int j = extCount(); j >= 1 && j > extCount() - LegendRows; --j) {
        const ExtensionEntry& entry = extensionEntry(j);
        legends.extensions.push_back(extensionLegendRow(j, entry.name, entry.bytes));
    }
    for (int j = dirCount(); j >= 1 && j > dirCount() - LegendRows; --j) {
        const DirectoryEntry& entry = directoryEntry(j);
        legends.directories.push_back(directoryLegendRow(j, entry.path, entry.bytes));
    }
    for (int j = YearCount; j > YearCount - LegendRows; --j) {
        const YearEntry& entry = yearEntry(j);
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
