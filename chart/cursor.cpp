// Placeholder: the cursor is being written.
#include "chart/cursor.h"

void resetCursorState() {}
void crosshair(int, int, CrosshairMode) {}
void showCursor(int, int) {}
void hideCursor() {}
void moveCursor(int, int) {}
void clearReadoutText() {}
