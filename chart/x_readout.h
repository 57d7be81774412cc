// The crosshair's x readout when the data has x values or labels.
#pragma once

#include <string>

#include "chart/plot_frame.h"

// The longest x text of the readout, "x:" included, which still ends
// before the help lines' column.
inline constexpr std::size_t MaxXReadoutLength = 21;

// The readout of column cursorX on a frame with x values or labels: "x:"
// and the x there (a number to a pixel's resolution, a date and time), or
// the label of the point there (on bars, of the group under it).
std::string xReadoutText(const PlotFrame& frame, int cursorX);
