// The pie chart of one data set, and in disk mode the usage views with their
// legends.
#pragma once

#include <string>
#include <vector>

#include "chart/disk_legend.h"
#include "platform/graphics.h"
#include "platform/screen.h"

struct ChartScene;

// Where the pie of set s (1..6) stands when setCount sets share the screen.
struct PiePlace {
    int centreX = 0;
    int centreY = 0;
    int radius = 0;  // along x; the raster scales it vertically
};

// The arrangement of the pies on a screen of greatest coordinates maxX, maxY.
// In disk mode the two pies of the first view stand higher, to leave room
// for their legends.
PiePlace piePlace(int setCount, int s, int maxX, int maxY, bool diskMode);

// The column of the disk legend of pie s when setCount pies share the
// screen, and its rows drawn there (at most LegendRows, at fixed places
// below the pies; a row of entry 0 stays empty).
int diskLegendX(const ScreenSize& screen, int setCount, int s);
void drawLegendRows(Canvas& canvas, const ScreenSize& screen, const std::vector<LegendRow>& rows, int x);

// The total of a pie title: 10 decimals, trailing zeros removed down to one
// decimal, then grouped in thousands ("12,345.0", "2.25").
std::string pieTotalText(double total);

// Draws set s as a pie with its title, and in disk mode its legend rows (the
// scene's extension, directory or year rows) or otherwise the colour key of
// point numbers.  Leaves its colour, fill and justification settings in
// force.
void drawPie(const ChartScene& scene, int s);
