#include "chart/bar_charts.h"

#include "app/view_state.h"
#include "chart/plot_frame.h"
#include "data/data_sets.h"
#include "platform/screen.h"

void drawLineSet(int set) {
    bool started = false;
    int previousX = 0;
    int previousY = 0;
    for (int p = 1; p <= dataSets.pointCount; ++p) {
        if (!pointPresent(set, p)) {
            continue;
        }
        const int x = pointToX(p);
        const int y = valueToY(pointValue(set, p));
        if (started) {
            // Drawn from the new point back to the previous one.
            moveTo(x, y);
            lineTo(previousX, previousY);
        }
        started = true;
        previousX = x;
        previousY = y;
    }
}

void drawBarSet(int set) {
    const int setCount = dataSets.setCount;
    const double xStep = frame.xStep;
    const double barWidth = xStep / setCount;
    for (int p = 1; p <= dataSets.pointCount; ++p) {
        if (!pointPresent(set, p)) {
            continue;
        }
        const double v = pointValue(set, p);
        if (v == 0.0) {
            continue;
        }
        const int x = roundHalfAway(frame.plotLeft + (p - 1) * xStep + (set - 1) * barWidth);
        const int y = valueToY(v);
        if (setCount == 1) {
            // The front faces of neighbouring points touch; the depth of one
            // lies over the next.
            drawBar3d(x, y, roundHalfAway(x + xStep), frame.zeroY, roundHalfAway(xStep / 5), Bar3dTop::Yes);
        } else {
            fillBar(x, y, roundHalfAway(x + barWidth), frame.zeroY);
        }
    }
}

void drawStackedSet(int set) {
    if (view.hasNegative) {
        return;
    }
    const double xStep = frame.xStep;
    const int depth = roundHalfAway(xStep / 5);
    for (int p = 1; p <= dataSets.pointCount; ++p) {
        if (!pointPresent(set, p)) {
            continue;
        }
        const double v = pointValue(set, p);
        if (v == 0.0) {
            continue;
        }
        const int x = pointToX(p);
        double below = 0.0;
        if (set == 1) {
            frame.stackTotals[static_cast<std::size_t>(p)] = 0.0;
        } else {
            below = frame.stackTotals[static_cast<std::size_t>(p)];
        }
        const double top = below + v;
        // The front face is four fifths of a step wide, so a column's depth
        // ends where the next column begins.
        drawBar3d(x, valueToY(top), roundHalfAway(x + xStep - xStep / 5), valueToY(below), depth, Bar3dTop::Yes);
        frame.stackTotals[static_cast<std::size_t>(p)] = top;
    }
}
