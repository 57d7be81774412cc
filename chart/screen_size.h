// The screen a chart is laid out on.
#pragma once

struct ScreenSize {
    int maxX = 0;          // greatest pixel x
    int maxY = 0;          // greatest pixel y
    int graphicsMode = 0;  // the mode number (platform/graphics.h): 640x480 sets the plot lower
};
