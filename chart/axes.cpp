#include "chart/axes.h"

#include <cmath>

#include "app/program.h"
#include "app/view_state.h"
#include "chart/plot_frame.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "text/number_format.h"

namespace {

// A normalised value back in data units: divided by the factor once for each
// multiplication that brought the reference into 1..10.  Repeated division,
// not one power, so the values come out exactly as the normalising loop made
// them.
double rescaled(double v) {
    for (std::int32_t i = 0; i < frame.scaleCount; ++i) {
        v /= frame.scaleFactor;
    }
    return v;
}

// One dotted grid line at data value t, with its label at the left edge.
void gridLine(double t, double d) {
    int y = frame.zeroY - roundHalfAway(t / d * frame.plotHeight);
    setColour(7);
    drawLine(frame.plotLeft, y, frame.plotLeft + frame.plotWidth, y);
    setColour(15);
    drawText(0, y, formatValue(t));
}

}  // namespace

void drawAxes() {
    const int maxX = program.maxX;
    const int maxY = program.maxY;
    frame.plotLeft = maxX / 10;
    frame.plotWidth = (maxX / 10) * 8;
    // The 640x350 screen leaves room for the help lines with a higher bottom.
    frame.plotBottom = getGraphicsMode() == Mode640x480 ? (maxY / 40) * 37 : (maxY / 12) * 10;
    frame.plotHeight = (maxY / 11) * 8;
    if (view.hasNegative) {
        frame.zeroY = roundHalfAway(frame.plotBottom - ((0.0 - frame.yMin) / frame.ySpan) * frame.plotHeight);
    } else {
        frame.zeroY = frame.plotBottom;
    }

    setLineStyle(LineStyle::Solid, 1);
    setColour(15);
    drawLine(frame.plotLeft, frame.zeroY, frame.plotLeft + frame.plotWidth, frame.zeroY);
    drawLine(frame.plotLeft, frame.plotBottom, frame.plotLeft, frame.plotBottom - frame.plotHeight);

    computeScale();
    drawGrid(frame.tickStep);
}

// The decade rule: the reference is brought into 1..10, its integer part
// raised by a half or a whole step is the top of the axis.
void computeScale() {
    double r = view.hasNegative ? frame.ySpan : frame.yMax;
    // A reference of 0 (every value 0, or none present) has no decade, and a
    // non-finite one never reaches 1..10: both are scaled as a reference of 1,
    // which keeps the top above 0 and the grid finite.
    if (!(r > 0.0) || !std::isfinite(r)) {
        r = 1.0;
    }
    frame.scaleCount = 0;
    if (r > 10.0) {
        frame.scaleFactor = 0.1;
    } else if (r < 1.0) {
        frame.scaleFactor = 10.0;
    } else {
        frame.scaleFactor = 1.0;
        frame.scaleCount = 1;
    }
    while (r > 10.0 || r < 1.0) {
        r *= frame.scaleFactor;
        ++frame.scaleCount;
    }
    frame.scaleMantissa = r;
    double whole = std::floor(r);
    frame.mantissaInt = static_cast<int>(whole);
    frame.mantissaFrac = r - whole;
    frame.tickStep = (frame.mantissaInt < 5 && frame.mantissaFrac < 0.5) ? 0.5 : 1.0;
    frame.yTopValue = rescaled(frame.mantissaInt + frame.tickStep);
}

void drawGrid(double step) {
    setTextJustify(HorizontalJustify::Left, VerticalJustify::Centre);
    setLineStyle(LineStyle::Dotted, 1);
    setColour(15);
    drawText(0, frame.zeroY, formatValue(0.0));

    if (!view.hasNegative) {
        // Counted in normalised units so the top line lands exactly on
        // mantissaInt + step, the top edge of the plot.
        double v = 0.0;
        while (v <= frame.mantissaInt) {
            v += step;
            gridLine(rescaled(v), frame.yTopValue);
        }
    } else {
        // Up and then down from the x axis, each until the first line on or
        // beyond the edge of the data.  That line is at most the top of the
        // normalised scale away from 0; the bound only matters for a span too
        // large to be finite, which would otherwise never be reached.
        const double top = frame.mantissaInt + step;
        double v = 0.0;
        double t = 0.0;
        while (t < frame.yMin + frame.ySpan && v < top) {
            v += step;
            t = rescaled(v);
            gridLine(t, frame.ySpan);
        }
        v = 0.0;
        t = 0.0;
        while (t > frame.yMin && v > -top) {
            v -= step;
            t = rescaled(v);
            gridLine(t, frame.ySpan);
        }
    }
    setLineStyle(LineStyle::Solid, 1);
}
