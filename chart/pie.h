// The pie chart of one data set, and in disk mode the usage views with their
// legends.
#pragma once

#include <cstdint>
#include <string>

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

// The total of a pie title: 10 decimals, trailing zeros removed down to one
// decimal, then grouped in thousands ("12,345.0", "2.25").
std::string pieTotalText(double total);

// A byte count as the legends write it: the count as a value text, grouped
// in thousands ("1,234,567").  Counts of a trillion and more are grouped all
// the way ("9,223,372,036,900,000,000").
std::string byteText(std::int64_t bytes);

// Draws set s as a pie with its title, and its legend in disk mode or the
// colour key of point numbers otherwise.  Reads the data sets, the view
// state and, in disk mode, the usage tables as the scan sorted them.  Leaves
// its colour, fill and justification settings in force.
void drawPie(int s);
