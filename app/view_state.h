// The view state the key loop edits, and the key state of waitKey.
#pragma once

#include <cstdint>

enum class PlotType : std::uint8_t { Line = 0, Bar = 1, Stacked = 2, Curve = 3, Pie = 4 };

struct ViewState {
    PlotType plotType = PlotType::Line;
    bool numbersShown = true;
    bool pointsShown = false;
    bool cursorHidden = true;
    int smoothness = 3;       // 1..6
    int lineThickness = 1;    // 1 or 3
    bool whiteLines = false;
    bool hasNegative = false; // set by the chart driver, never cleared
    bool diskMode = false;
    std::uint8_t lastKey = 0; // upper-cased code of the key last read by keyLoop
    bool extendedKey = false;
    int cursorX = 0;          // crosshair centre, set at start-up
    int cursorY = 0;
};

extern ViewState view;

void resetViewState();
