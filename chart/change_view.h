// The views of a comparison with an earlier scan: the changes, which may be
// growth or shrinking, as bars where the pies of the disk views stand, with
// their titles and legend rows at the pies' places.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/disk_legend.h"
#include "platform/graphics.h"
#include "platform/screen.h"

// One panel: the bars of its changes, left to right, each in the colour of
// its legend row's entry; above the zero line for growth, below it for
// shrinking, all scaled to the largest.
struct ChangePanel {
    std::string title;                  // where a pie's title stands
    std::vector<std::int64_t> changes;  // at most LegendRows are drawn
    std::vector<LegendRow> rows;        // top first, at the legend's place
};

struct ChangeView {
    std::string title;  // the screen's title line
    std::string hint;   // the line below it (may be empty)
    std::vector<ChangePanel> panels;  // one in the middle, or two side by side
};

// Clears the screen and draws the view.
void drawChangeView(Canvas& canvas, const ScreenSize& screen, const ChangeView& view);

// A change as the legends write it: "+1,234", "-56", "0".
std::string changeText(std::int64_t change);
