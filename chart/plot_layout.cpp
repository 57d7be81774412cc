#include "chart/plot_layout.h"

#include <cmath>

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
    ValueRange range;
    for (int s = 1; s <= sets.setCount; ++s) {
        const std::vector<PointRecord>& slot = sets.slots[static_cast<std::size_t>(s)];
        for (int p = 1; p <= sets.pointCount; ++p) {
            const PointRecord& point = slot[static_cast<std::size_t>(p)];
            if (!point.present) {
                continue;
            }
            if (point.value > range.yMax) {
                range.yMax = point.value;
            }
            if (point.value < range.yMin) {
                range.yMin = point.value;
            }
        }
    }
    if (kind == PlotType::Stacked) {
        range.yMax = 0.0;
        for (int p = 1; p <= sets.pointCount; ++p) {
            double sum = 0.0;
            for (int s = 1; s <= sets.setCount; ++s) {
                const PointRecord& point = sets.slots[static_cast<std::size_t>(s)][static_cast<std::size_t>(p)];
                if (point.present) {
                    sum += point.value;
                }
            }
            if (sum > range.yMax) {
                range.yMax = sum;
            }
        }
    }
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

void layOutFrame(PlotFrame& frame, const ValueRange& range, bool hasNegative, PlotType kind, int pointCount,
                 const ScreenSize& screen) {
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
    }
    // The points spread over the first 92 % of the x axis.
    frame.xStep = pointCount == 1 ? frame.plotWidth * 0.92 : frame.plotWidth * 0.92 / (pointCount - 1);
}
