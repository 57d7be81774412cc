// Placeholder: the chart driver is being written.
#include "chart/chart_driver.h"

void drawChart(PlotType) {}
