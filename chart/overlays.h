// Set colours, help lines and legend, title, x numbers and point markers.
#pragma once

void selectSetColour(int set);
void drawHelpAndLegend();
void drawTitle();
bool numberWanted(int n);
void drawXNumbers();
void drawMarkers();
