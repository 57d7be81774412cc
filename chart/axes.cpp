#include "chart/axes.h"

#include "chart/plot_layout.h"
#include "platform/screen.h"
#include "text/number_format.h"

namespace {

// One dotted grid line at data value t, with its label at the left edge.
void gridLine(const PlotFrame& frame, double t, double d) {
    int y = frame.zeroY - roundHalfAway(t / d * frame.plotHeight);
    setColour(7);
    drawLine(frame.plotLeft, y, frame.plotLeft + frame.plotWidth, y);
    setColour(15);
    drawText(0, y, formatValue(t, frame.labelDecimals));
}

}  // namespace

void drawAxes(const PlotFrame& frame, bool hasNegative) {
    setLineStyle(LineStyle::Solid, 1);
    setColour(15);
    drawLine(frame.plotLeft, frame.zeroY, frame.plotLeft + frame.plotWidth, frame.zeroY);
    drawLine(frame.plotLeft, frame.plotBottom, frame.plotLeft, frame.plotBottom - frame.plotHeight);
    drawGrid(frame, hasNegative, frame.tickStep);
}

void drawGrid(const PlotFrame& frame, bool hasNegative, double step) {
    setTextJustify(HorizontalJustify::Left, VerticalJustify::Centre);
    setLineStyle(LineStyle::Dotted, 1);
    setColour(15);
    drawText(0, frame.zeroY, formatValue(0.0, frame.labelDecimals));

    if (!hasNegative) {
        // Counted in normalised units so the top line lands exactly on
        // mantissaInt + step, the top edge of the plot.
        double v = 0.0;
        while (v <= frame.mantissaInt) {
            v += step;
            gridLine(frame, rescaled(frame, v), frame.yTopValue);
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
            t = rescaled(frame, v);
            gridLine(frame, t, frame.ySpan);
        }
        v = 0.0;
        t = 0.0;
        while (t > frame.yMin && v > -top) {
            v -= step;
            t = rescaled(frame, v);
            gridLine(frame, t, frame.ySpan);
        }
    }
    setLineStyle(LineStyle::Solid, 1);
}
