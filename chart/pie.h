// The pie chart of one data set.
#pragma once

void drawPie(int set);
