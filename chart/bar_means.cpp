/*
 * Reduces sets with more points than the plot has pixel columns to one mean a column. columnMeans
 * fills the replacement sets, finding where each group starts and ends through firstPointOfGroup,
 * and groupFrame spaces them. Both need the same group count, that of barGroupCount.
 */
#include "chart/bar_means.h"

#include <algorithm>
#include <cstdint>

#include "chart/point_columns.h"

int barGroupCount(const ScreenSize& screen) {
    const int plotWidth = (screen.maxX / 10) * 8;
    // With maxX 639 the plot is 504 wide: 463 + 1 = 464 groups, which groupFrame sets 463.68 / 463
    // apart, just over a pixel.
    return static_cast<int>(plotWidth * 0.92) + 1;
}

bool drawsColumnMeans(const ViewState& view, PlotType kind, int pointCount, const ScreenSize& screen) {
    return view.thinToFit && (kind == PlotType::Bar || kind == PlotType::Stacked) &&
           pointCount > barGroupCount(screen);
}

int firstPointOfGroup(int g, int groups, int pointCount) {
    if (g <= 1) {
        return 1;
    }
    // The least t = p - 1 whose group floor((t (groups - 1) + half) / span)
    // reaches g - 1, half being span / 2: rounding halves up.
    const std::int64_t span = pointCount - 1;
    const std::int64_t need = std::int64_t{g - 1} * span - span / 2;
    const std::int64_t step = groups - 1;
    // Rounds up: for 11 points in 3 groups, group 2 has need 10 - 5 = 5, so t = 3 and it starts at
    // point 4.
    const std::int64_t t = need <= 0 ? 0 : (need + step - 1) / step;
    // The group past the last gets pointCount + 1, so the last group ends at the last point.
    return static_cast<int>(std::min<std::int64_t>(t + 1, pointCount + std::int64_t{1}));
}

void columnMeans(const DataSets& sets, int groups, DataSets& means) {
    means.setCount = sets.setCount;
    means.pointCount = groups;
    means.names = sets.names;
    for (int s = 1; s <= sets.setCount; ++s) {
        if (slotCapacity(means, s) < groups) {
            prepareSet(means, s, groups);
        }
        const double* values = setValues(sets, s);
        double* mean = setValues(means, s);
        for (int g = 1; g <= groups; ++g) {
            const int first = firstPointOfGroup(g, groups, sets.pointCount);
            const int last = firstPointOfGroup(g + 1, groups, sets.pointCount) - 1;
            const RunSummary run = summariseRun(values, first, std::min(last, sets.pointCount));
            mean[g] = run.count > 0 ? run.sum / run.count : AbsentValue;
        }
    }
}

PlotFrame groupFrame(const PlotFrame& frame, int groups) {
    PlotFrame groupsFrame = frame;
    groupsFrame.xStep = groups == 1 ? frame.plotWidth * 0.92 : frame.plotWidth * 0.92 / (groups - 1);
    return groupsFrame;
}
