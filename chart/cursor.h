// The crosshair cursor and its coordinate readout.
#pragma once

// Save reads the pixels under both bars, Erase writes the last saved ones
// back, Draw (and any value other than 0 and 2) draws the crosshair at the
// place, makes it the cursor position and writes the readout box.
enum class CrosshairMode { Save = 0, Draw = 1, Erase = 2 };

// The saved pixels back to 0.
void resetCursorState();
void crosshair(int x, int y, CrosshairMode mode);
// Saves the pixels at (x, y), draws the crosshair there and marks it shown.
void showCursor(int x, int y);
// Writes the saved pixels back, clears the whole readout box, marks it hidden.
void hideCursor();
// Moves the crosshair to (x, y) unless the chart is a pie or the move leaves
// the plot rectangle on the side view.lastKey points to.
void moveCursor(int x, int y);
// Clears the text part of the readout box.
void clearReadoutText();
