// Placeholder: the overlays are being written.
#include "chart/overlays.h"

void selectSetColour(int) {}
void drawHelpAndLegend() {}
void drawTitle() {}
bool numberWanted(int) { return false; }
void drawXNumbers() {}
void drawMarkers() {}
