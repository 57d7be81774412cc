#include "chart/axes.h"

#include <cmath>

#include "chart/plot_layout.h"
#include "platform/screen.h"
#include "text/number_format.h"

namespace {

// The label of the grid line at data value t.
ScaleLabel gridLabel(const PlotFrame& frame, double t, double d) {
    return ScaleLabel{frame.zeroY - roundHalfAway(t / d * frame.plotHeight), formatValue(t, frame.labelDecimals)};
}

}  // namespace

void drawAxes(Canvas& canvas, const PlotFrame& frame, bool hasNegative) {
    setLineStyle(canvas, LineStyle::Solid, 1);
    setColour(canvas, 15);
    drawLine(canvas, frame.plotLeft, frame.zeroY, frame.plotLeft + frame.plotWidth, frame.zeroY);
    drawLine(canvas, frame.plotLeft, frame.plotBottom, frame.plotLeft, frame.plotBottom - frame.plotHeight);
    drawGrid(canvas, frame, hasNegative, frame.tickStep);
}

namespace {

// The labels of a y range of its own: every multiple of the grid step from
// the bottom edge to the top, the x axis at 0 standing for its grid line.
std::vector<ScaleLabel> ownRangeLabels(const PlotFrame& frame, bool hasNegative) {
    std::vector<ScaleLabel> labels;
    const double low = frame.yMin;
    const double high = frame.yMin + frame.ySpan;
    if (low <= 0.0 && 0.0 <= high) {
        labels.push_back(ScaleLabel{frame.zeroY, formatValue(0.0, frame.labelDecimals), false});
    }
    const double step = frame.gridStep;
    // A hair of slack, so that an end on the grid keeps its line.
    const double slack = step * 1e-9;
    const double first = std::ceil((low - slack) / step);
    const double count = std::floor((high + slack) / step) - first + 1;
    if (!(step > 0.0) || !(count < 1000.0)) {
        return labels;
    }
    // Counted, not stepped: far from 0 a step of 1 may not change k.
    for (int n = 0; n < static_cast<int>(count); ++n) {
        const double k = first + n;
        if (k == 0.0) {
            continue;
        }
        const double t = k * step;
        labels.push_back(ScaleLabel{valueToY(frame, hasNegative, t), formatValue(t, frame.labelDecimals), true});
    }
    return labels;
}

}  // namespace

std::vector<ScaleLabel> scaleLabels(const PlotFrame& frame, bool hasNegative, double step) {
    if (frame.ownYRange) {
        return ownRangeLabels(frame, hasNegative);
    }
    std::vector<ScaleLabel> labels;
    labels.push_back(ScaleLabel{frame.zeroY, formatValue(0.0, frame.labelDecimals), false});
    if (!(step > 0.0)) {
        // A frame that was never laid out has no grid.
        return labels;
    }
    if (!hasNegative) {
        // Counted in normalised units so the top line lands exactly on
        // mantissaInt + step, the top edge of the plot.
        double v = 0.0;
        while (v <= frame.mantissaInt) {
            v += step;
            labels.push_back(gridLabel(frame, rescaled(frame, v), frame.yTopValue));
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
            labels.push_back(gridLabel(frame, t, frame.ySpan));
        }
        v = 0.0;
        t = 0.0;
        while (t > frame.yMin && v > -top) {
            v -= step;
            t = rescaled(frame, v);
            labels.push_back(gridLabel(frame, t, frame.ySpan));
        }
    }
    return labels;
}

void drawGrid(Canvas& canvas, const PlotFrame& frame, bool hasNegative, double step) {
    setTextJustify(canvas, HorizontalJustify::Left, VerticalJustify::Centre);
    setLineStyle(canvas, LineStyle::Dotted, 1);
    const std::vector<ScaleLabel> labels = scaleLabels(frame, hasNegative, step);
    for (const ScaleLabel& label : labels) {
        if (label.line) {
            setColour(canvas, 7);
            drawLine(canvas, frame.plotLeft, label.y, frame.plotLeft + frame.plotWidth, label.y);
        }
        setColour(canvas, 15);
        drawText(canvas, 0, label.y, label.text);
    }
    setLineStyle(canvas, LineStyle::Solid, 1);
}
