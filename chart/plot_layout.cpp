#include "chart/plot_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/point_columns.h"
#include "chart/time_ticks.h"
#include "platform/graphics.h"

namespace {

int decimalsFor(double reference) {
    if (reference < 0.001) {
        return 9;
    }
    if (reference < 0.01) {
        return 7;
    }
    if (reference < 1.0) {
        return 5;
    }
    return 3;
}

void layOutPlotArea(PlotFrame& frame, const ScreenSize& screen, bool hasNegative) {
    const int maxX = screen.maxX;
    const int maxY = screen.maxY;
    frame.plotLeft = maxX / 10;
    frame.plotWidth = (maxX / 10) * 8;
    // The 640x350 screen leaves room for the help lines with a higher bottom.
    frame.plotBottom = screen.graphicsMode == Mode640x480 ? (maxY / 40) * 37 : (maxY / 12) * 10;
    frame.plotHeight = (maxY / 11) * 8;
    if (hasNegative) {
        frame.zeroY = roundHalfAway(frame.plotBottom - ((0.0 - frame.yMin) / frame.ySpan) * frame.plotHeight);
    } else {
        frame.zeroY = frame.plotBottom;
    }
}

}  // namespace

double rescaled(const PlotFrame& frame, double v) {
    for (std::int32_t i = 0; i < frame.scaleCount; ++i) {
        v /= frame.scaleFactor;
    }
    return v;
}

ValueRange findValueRange(const DataSets& sets, PlotType kind) {
    // The data's own least and greatest value; the range's ends are those
    // with 0, as counting from 0 up and down gives them.
    double least = std::numeric_limits<double>::infinity();
    double greatest = -least;
    for (int s = 1; s <= sets.setCount; ++s) {
        const RunSummary run = summariseRun(setValues(sets, s), 1, sets.pointCount);
        least = std::min(least, run.least);
        greatest = std::max(greatest, run.greatest);
    }
    ValueRange range;
    // The least value is that of the sets for every kind.
    range.yMin = least < 0.0 ? least : 0.0;
    if (kind == PlotType::Stacked) {
        // The columns' tops span a stacked chart.
        least = std::numeric_limits<double>::infinity();
        greatest = -least;
        for (int p = 1; p <= sets.pointCount; ++p) {
            double sum = 0.0;
            for (int s = 1; s <= sets.setCount; ++s) {
                const double v = pointValue(sets, s, p);
                if (isPresentValue(v)) {
                    sum += v;
                }
            }
            least = std::min(least, sum);
            greatest = std::max(greatest, sum);
        }
    }
    if (least <= greatest) {
        range.least = least;
        range.greatest = greatest;
    }
    range.yMax = range.greatest > 0.0 ? range.greatest : 0.0;
    return range;
}

void computeScale(PlotFrame& frame, bool hasNegative) {
    double r = hasNegative ? frame.ySpan : frame.yMax;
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
    const double whole = std::floor(r);
    frame.mantissaInt = static_cast<int>(whole);
    const double fraction = r - whole;
    frame.tickStep = (frame.mantissaInt < 5 && fraction < 0.5) ? 0.5 : 1.0;
    frame.yTopValue = rescaled(frame, frame.mantissaInt + frame.tickStep);
}

double gridStepFor(double span) {
    PlotFrame scale;
    scale.yMax = span;
    computeScale(scale, false);
    return rescaled(scale, scale.tickStep);
}

namespace {

// The ends of a y range that is asked for; false when it leaves the usual
// scale as it is (neither end given).
bool yRangeEnds(const PlotFrame& frame, const ValueRange& range, bool hasNegative, const YRangeRequest& request,
                double& low, double& high, double& step) {
    if (request.automatic) {
        // The data's own range, each end out to the next grid line.
        const double span = range.greatest - range.least;
        step = gridStepFor(span > 0.0 ? span : std::max(std::fabs(range.least), 1.0));
        low = std::floor(range.least / step) * step;
        high = std::ceil(range.greatest / step) * step;
        if (!(high > low)) {
            high = low + step;
        }
        return true;
    }
    if (!request.low && !request.high) {
        return false;
    }
    // The usual scale's ends: 0 or the least value, the rounded top or the
    // greatest value.
    const double usualLow = hasNegative ? frame.yMin : 0.0;
    const double usualHigh = hasNegative ? frame.yMax : frame.yTopValue;
    const double usualSpan = hasNegative ? frame.ySpan : frame.yTopValue;
    low = request.low.value_or(usualLow);
    high = request.high.value_or(usualHigh);
    if (!(high > low)) {
        // One end given beyond the other's usual place: the usual span from it.
        if (request.low) {
            high = low + usualSpan;
        } else {
            low = high - usualSpan;
        }
    }
    step = gridStepFor(high - low);
    return std::isfinite(low) && std::isfinite(high) && high > low;
}

void layOutYRange(PlotFrame& frame, const ValueRange& range, bool hasNegative, const YRangeRequest& request) {
    frame.ownYRange = false;
    frame.gridStep = 0.0;
    double low = 0.0;
    double high = 0.0;
    double step = 0.0;
    if (!request.given || !yRangeEnds(frame, range, hasNegative, request, low, high, step)) {
        return;
    }
    frame.ownYRange = true;
    frame.yMin = low;
    frame.yMax = high;
    frame.ySpan = high - low;
    frame.gridStep = step;
    frame.labelDecimals = decimalsFor(frame.ySpan);
    // The x axis at 0, or at the edge nearest it when 0 lies outside.
    const int top = frame.plotBottom - frame.plotHeight;
    frame.barBase = valueToY(frame, hasNegative, 0.0);
    frame.zeroY = std::clamp(frame.barBase, top, frame.plotBottom);
}

// Every point's time decides the form: looked at again only for other times.
int memoTimeLabelForm(const XValues& x, int pointCount, TimeFormMemo* memo) {
    const double* positions = x.positions.data();
    const double first = x.positions[1];
    const double last = x.positions[static_cast<std::size_t>(pointCount)];
    if (memo != nullptr && memo->form >= 0 && memo->positions == positions && memo->pointCount == pointCount &&
        memo->first == first && memo->last == last) {
        return memo->form;
    }
    const int form = static_cast<int>(timeLabelForm(x, pointCount));
    if (memo != nullptr) {
        *memo = TimeFormMemo{positions, pointCount, first, last, form};
    }
    return form;
}

// The x axis spans the least x (at the y axis) to the greatest (at 92 % of
// its length, where the last point of equal steps stands).
void layOutX(PlotFrame& frame, const XValues& x, int pointCount) {
    double least = 0.0;
    double greatest = 0.0;
    positionRange(x.positions.data(), 1, pointCount, least, greatest, frame.xRises);
    double span = greatest - least;
    if (!(span > 0.0)) {
        // One x (or all alike): a unit of numbers, a day of dates, a minute.
        span = x.kind == XKind::Numbers ? 1.0 : x.timeKind == TimeKind::Dates ? 86400.0 : 60.0;
    }
    frame.xPositions = x.positions.data();
    frame.xLeft = least;
    frame.xPixelsPerUnit = frame.plotWidth * 0.92 / span;
}

}  // namespace

void layOutFrame(PlotFrame& frame, const ValueRange& range, bool hasNegative, PlotType kind, int pointCount,
                 const ScreenSize& screen, const XValues* x, const YRangeRequest& yRange, TimeFormMemo* timeForm) {
    frame.yMin = range.yMin;
    frame.yMax = range.yMax;
    frame.ySpan = frame.yMax - frame.yMin;
    if (frame.ySpan == 0.0) {
        frame.ySpan = 1.0;
    }
    frame.labelDecimals = decimalsFor(hasNegative ? frame.ySpan : frame.yMax);
    if (kind != PlotType::Pie) {
        layOutPlotArea(frame, screen, hasNegative);
        computeScale(frame, hasNegative);
        frame.barBase = frame.zeroY;
        layOutYRange(frame, range, hasNegative, yRange);
    }
    // The points spread over the first 92 % of the x axis.
    frame.xStep = pointCount == 1 ? frame.plotWidth * 0.92 : frame.plotWidth * 0.92 / (pointCount - 1);
    const bool xShown = x != nullptr && (hasXPositions(*x) || hasLabels(*x));
    if (kind == PlotType::Pie && !xShown) {
        // A pie keeps the x of the chart before it for the crosshair's
        // readout, but not once the points have lost their x (a view of
        // other points drawn as a pie).
        frame.xValues = nullptr;
        frame.xPositions = nullptr;
    }
    if (kind != PlotType::Pie) {
        frame.xValues = xShown ? x : nullptr;
        frame.barGroups = kind == PlotType::Bar || kind == PlotType::Stacked;
        frame.xPositions = nullptr;
        if (xShown && hasXPositions(*x) && !frame.barGroups && pointCount >= 1) {
            layOutX(frame, *x, pointCount);
        }
        if (xShown && x->kind == XKind::Times && frame.barGroups) {
            frame.timeLabelForm = memoTimeLabelForm(*x, pointCount, timeForm);
        }
    }
}
