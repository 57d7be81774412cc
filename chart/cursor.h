// The crosshair cursor and its coordinate readout.
#pragma once

enum class CrosshairMode { Save = 0, Draw = 1, Erase = 2 };

void resetCursorState();
void crosshair(int x, int y, CrosshairMode mode);
void showCursor(int x, int y);
void hideCursor();
void moveCursor(int x, int y);
void clearReadoutText();
