// Placeholder: the pie is being written.
#include "chart/pie.h"

void drawPie(int) {}
