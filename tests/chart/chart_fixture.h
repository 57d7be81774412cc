// Shared set-up for the chart tests: an offscreen screen and the records a
// chart is drawn from, owned by the test instead of a run of the program.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "chart/chart_driver.h"
#include "chart/chart_scene.h"
#include "chart/plot_layout.h"
#include "tests/support/colour_count.h"
#include "data/data_sets.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/png_writer.h"
#include "platform/screen.h"

namespace chart_test {

// What a run keeps for its charts.
struct ChartRecords {
    Canvas canvas;
    DataSets sets;
    ViewState view;
    PlotFrame frame;
    SavedPixels savedPixels;
    ChartCache cache;
    ScreenSize screen;
    std::string title = "DATA FILE: DATA.TXT";
    DiskLegends legends;
};

inline ChartRecords records;
inline Canvas& canvas = records.canvas;
inline DataSets& sets = records.sets;
inline ViewState& view = records.view;
inline PlotFrame& frame = records.frame;

// One column of a data file: a value per point, nullopt for an absent point.
using Column = std::vector<std::optional<double>>;

// A blank screen of the mode and the records as a run starts them: the
// cursor in the middle of the screen, no data, no keys typed.
inline void startScreen(int mode = Mode640x480) {
    resetKeyboard();
    records = ChartRecords{};
    records.screen = screenSizeFor(mode);
    initGraphics(canvas, records.screen, PresenterOptions{});
    view.cursorX = records.screen.maxX >> 1;
    view.cursorY = records.screen.maxY >> 1;
}

// The scene of the records, with a waiting key as the curve's stop request.
inline ChartScene scene() {
    return ChartScene{canvas,         sets,  view, frame, records.savedPixels, records.cache, records.screen,
                      records.title, records.legends, pollKeyboard};
}

inline CursorScene cursorScene() { return CursorScene{canvas, view, frame, records.savedPixels, records.screen}; }

// Draws the chart of the kind as the key loop asks for it: the view shows
// that kind.
inline void drawKind(PlotType kind) {
    view.plotType = kind;
    drawChart(kind, scene());
}

// Set s gets room for `capacity` points, all absent.
inline void makeRoom(int s, int capacity = MaxPoints) {
    sets.slots[static_cast<std::size_t>(s)] = SetStorage{};
    prepareSet(sets, s, capacity);
}
inline void putPoint(int s, int p, double v) { setPoint(sets, s, p, v); }
inline bool isPresent(int s, int p) { return pointPresent(sets, s, p); }
inline double valueOf(int s, int p) { return pointValue(sets, s, p); }

// Fills sets 1..columns.size(); pointCount is the longest column.  Whether
// the data has a negative value is worked out as loading does it.
inline void fillSets(const std::vector<Column>& columns) {
    int points = 0;
    for (const Column& c : columns) {
        points = std::max(points, static_cast<int>(c.size()));
    }
    const int capacity = std::max(points, MaxPoints);
    for (std::size_t s = 0; s < columns.size(); ++s) {
        makeRoom(static_cast<int>(s) + 1, capacity);
        for (std::size_t p = 0; p < columns[s].size(); ++p) {
            if (columns[s][p].has_value()) {
                putPoint(static_cast<int>(s) + 1, static_cast<int>(p) + 1, *columns[s][p]);
            }
        }
    }
    sets.setCount = static_cast<int>(columns.size());
    sets.pointCount = points;
    view.hasNegative = hasNegativeValue(sets);
}

// The frame a chart of this kind has for a data range over pointCount
// points, on the current screen.
inline void layOutFor(const ValueRange& range, int pointCount, PlotType kind = PlotType::Line) {
    layOutFrame(frame, range, view.hasNegative, kind, pointCount, records.screen);
}

inline int pointX(int p) { return pointToX(frame, p); }
inline int valueY(double v) { return valueToY(frame, view.hasNegative, v); }

inline int pixel(int x, int y) { return getPixel(canvas, x, y); }

// Rows y in [top, bottom] holding at least one pixel of the colour between
// x = left and x = right.
inline std::set<int> rowsWithColour(int colour, int left, int right, int top, int bottom) {
    std::set<int> rows;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (getPixel(canvas, x, y) == colour) {
                rows.insert(y);
                break;
            }
        }
    }
    return rows;
}

// For looking at a picture while writing a test.
inline void dumpScreen(const std::string& path) {
    std::string error;
    writeScreenPng(canvas.screen, path, error);
}

}  // namespace chart_test
