// Shared set-up for the chart tests: an offscreen screen, the start state,
// and data sets filled from rows of values.
#pragma once

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/view_state.h"
#include "chart/plot_frame.h"
#include "data/data_sets.h"
#include "platform/graphics.h"
#include "platform/png_writer.h"
#include "platform/screen.h"

namespace chart_test {

// One column of a data file: a value per point, nullopt for an absent point.
using Column = std::vector<std::optional<double>>;

inline void startScreen(int mode = Mode640x480) {
    resetAllState();
    initGraphics(mode, PresenterOptions{});
    initialiseState();
    program.dataFileName = "data.txt";
}

// Fills sets 1..columns.size(); pointCount is the longest column.
inline void fillSets(const std::vector<Column>& columns) {
    int points = 0;
    for (const Column& c : columns) {
        points = std::max(points, static_cast<int>(c.size()));
    }
    int capacity = std::max(points, MaxPoints);
    for (std::size_t s = 0; s < columns.size(); ++s) {
        prepareSet(static_cast<int>(s) + 1, capacity);
        for (std::size_t p = 0; p < columns[s].size(); ++p) {
            if (columns[s][p].has_value()) {
                setPoint(static_cast<int>(s) + 1, static_cast<int>(p) + 1, *columns[s][p]);
            }
        }
    }
    dataSets.setCount = static_cast<int>(columns.size());
    dataSets.pointCount = points;
}

inline int pixel(int x, int y) { return getPixel(x, y); }

// Rows y in [top, bottom] holding at least one pixel of the colour between
// x = left and x = right.
inline std::set<int> rowsWithColour(int colour, int left, int right, int top, int bottom) {
    std::set<int> rows;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (getPixel(x, y) == colour) {
                rows.insert(y);
                break;
            }
        }
    }
    return rows;
}

inline int countColour(int colour, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            n += getPixel(x, y) == colour ? 1 : 0;
        }
    }
    return n;
}

// For looking at a picture while writing a test.
inline void dumpScreen(const std::string& path) {
    std::string error;
    writeScreenPng(screen(), path, error);
}

}  // namespace chart_test
