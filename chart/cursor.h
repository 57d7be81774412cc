// The crosshair cursor and its coordinate readout.
#pragma once

#include <array>
#include <cstdint>

#include "chart/plot_frame.h"
#include "chart/view_state.h"
#include "platform/graphics.h"
#include "platform/screen.h"

inline constexpr int MaxSavedPixels = 400;

// The pixels under the crosshair's two bars, read before it is drawn and
// written back to remove it: entries 1..MaxSavedPixels (0 unused).
struct SavedPixels {
    std::array<std::uint16_t, MaxSavedPixels + 1> entries{};
};

// What the cursor operations work on: the view holds the cursor's place, its
// shown flag and the chart kind.
struct CursorScene {
    Canvas& canvas;
    ViewState& view;
    const PlotFrame& frame;
    SavedPixels& savedPixels;
    ScreenSize screen;
};

// Save reads the pixels under both bars at the place, Erase writes the last
// saved ones back there, Draw draws the crosshair at the place, makes it the
// cursor position, writes the readout box and marks the cursor shown.
enum class CrosshairMode { Save = 0, Draw = 1, Erase = 2 };

void crosshair(const CursorScene& scene, int x, int y, CrosshairMode mode);
// Saves the pixels at (x, y), draws the crosshair there and marks it shown.
void showCursor(const CursorScene& scene, int x, int y);
// Writes the saved pixels back, clears the whole readout box, marks it hidden.
void hideCursor(const CursorScene& scene);
// Moves the crosshair by (dx, dy) pixels from the cursor's place, unless the
// chart is a pie or the move leaves the plot rectangle on the side it goes
// toward (a move left is refused left of the y axis, wherever it starts).
// A hidden cursor is shown at its new place.
void moveCursor(const CursorScene& scene, int dx, int dy);

// The parts a chart redraw uses, which leave the view as it is.
// The pixels under both bars at (x, y), the horizontal bar first; the centre
// pixel has an entry in each pass.
void saveUnderCrosshair(const Canvas& canvas, SavedPixels& saved, const ScreenSize& screen, int x, int y);
void restoreUnderCrosshair(Canvas& canvas, const SavedPixels& saved, const ScreenSize& screen, int x, int y);
// The dotted crosshair around (x, y) and the readout of that place on the
// frame; leaves solid thin lines, colour 7 and left-bottom text in force.
void drawCrosshair(Canvas& canvas, const PlotFrame& frame, bool hasNegative, const ScreenSize& screen, int x, int y);
// Clears the text part of the readout box (wider with x values, whose
// dates and labels are longer); the viewport is left as it was.
void clearReadoutText(Canvas& canvas, const ScreenSize& screen, const PlotFrame& frame);
