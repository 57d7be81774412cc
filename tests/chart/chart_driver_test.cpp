#include <gtest/gtest.h>

#include <string>

#include "chart/chart_driver.h"
#include "chart/overlays.h"
#include "tests/chart/chart_fixture.h"

using namespace chart_test;

namespace {

TEST(PlotFrame, RoundsHalvesAwayFromZero) {
    const struct {
        double in;
        int out;
    } rows[] = {{0.5, 1}, {-0.5, -1}, {2.5, 3}, {-2.5, -3}, {1.49, 1}, {-1.49, -1}, {526.68, 527}};
    for (const auto& r : rows) {
        EXPECT_EQ(roundHalfAway(r.in), r.out) << r.in;
    }
}

TEST(PlotFrame, FarOffValuesStayDefinedAndOffScreen) {
    startScreen();
    fillSets({{1e308, 1e308, -1e308}});
    drawChart(PlotType::Line, scene());
    drawChart(PlotType::Bar, scene());
    EXPECT_FALSE(std::isfinite(frame.ySpan));
    EXPECT_GT(frame.yTopValue, 0.0);
    EXPECT_EQ(roundHalfAway(1e300), 32767);
    EXPECT_EQ(roundHalfAway(-1e300), -32767);
}

TEST(NegativeData, OnlyPresentValuesOfTheSetsAndPointsInUseCount) {
    const struct {
        const char* name;
        std::vector<Column> columns;
        int setCount;    // -1: all columns
        int pointCount;  // -1: the longest column
        bool negative;
    } rows[] = {
        {"none below 0", {{0, 1, 2}, {3}}, -1, -1, false},
        {"minus zero is not below 0", {{-0.0, 1}}, -1, -1, false},
        {"one in a later set", {{1, 2}, {3, -0.5}}, -1, -1, true},
        {"the last point", {{1, 2, -1e-300}}, -1, -1, true},
        {"in a set beyond setCount", {{1, 2}, {-3, 4}}, 1, -1, false},
        {"at a point beyond pointCount", {{1, 2, -3}}, -1, 2, false},
    };
    for (const auto& r : rows) {
        startScreen();
        fillSets(r.columns);
        if (r.setCount >= 0) {
            sets.setCount = r.setCount;
        }
        if (r.pointCount >= 0) {
            sets.pointCount = r.pointCount;
        }
        EXPECT_EQ(hasNegativeValue(sets), r.negative) << r.name;
    }
    // An absent point's value does not count.
    startScreen();
    fillSets({{1, 2}});
    clearPoint(sets, 1, 2);
    EXPECT_FALSE(hasNegativeValue(sets));
}

TEST(ChartDriver, StackedRangeIsTheGreatestColumnSum) {
    startScreen();
    fillSets({{3, 5}, {4, 0}});
    drawChart(PlotType::Stacked, scene());
    EXPECT_EQ(frame.yMax, 7);
    drawChart(PlotType::Bar, scene());
    EXPECT_EQ(frame.yMax, 5);
    drawChart(PlotType::Line, scene());
    EXPECT_EQ(frame.yMax, 5);
}

TEST(ChartDriver, NegativeDataSpansItsRangeAndTheFlagKeepsThatLayout) {
    startScreen();
    fillSets({{1, -2, 3}});
    ASSERT_TRUE(view.hasNegative);
    drawChart(PlotType::Line, scene());
    EXPECT_EQ(frame.yMin, -2);
    EXPECT_EQ(frame.yMax, 3);
    EXPECT_EQ(frame.ySpan, 5);
    EXPECT_EQ(frame.zeroY, 269);  // 407 - 2/5 * 344, rounded
    // A run keeps the flag once any data had a negative value: later data
    // without one is laid out from its least value, not from a rounded top.
    fillSets({{1, 2, 3}});
    view.hasNegative = true;
    drawChart(PlotType::Line, scene());
    EXPECT_EQ(frame.yMin, 0);
    EXPECT_EQ(frame.ySpan, 3);
    EXPECT_EQ(frame.zeroY, 407);  // 0 is the least value, on the bottom edge
    EXPECT_EQ(valueY(3), 63);     // and 3 the greatest, on the top edge
}

TEST(ChartDriver, LabelDecimalsFollowTheReference) {
    const struct {
        Column values;
        int decimals;
    } rows[] = {
        {{0.5}, 5}, {{0.005}, 7}, {{0.0005}, 9}, {{1}, 3}, {{0.001}, 7}, {{0}, 9}, {{std::nullopt, 0}, 9},
        // With a negative value the span decides: 0.6 wide.
        {{-0.1, 0.5}, 5},
        {{-0.0001, 0.0004}, 9},
        {{-200, 0.5}, 3},
    };
    for (const auto& r : rows) {
        startScreen();
        fillSets({r.values});
        drawChart(PlotType::Line, scene());
        EXPECT_EQ(frame.labelDecimals, r.decimals) << r.values.size() << " " << r.values.back().value_or(-1);
    }
}

TEST(ChartDriver, PointSpacing) {
    const struct {
        int points;
        double xStep;
    } rows[] = {{1, 463.68}, {2, 463.68}, {3, 231.84}, {6428, 463.68 / 6427}};
    for (const auto& r : rows) {
        startScreen();
        fillSets({Column(static_cast<std::size_t>(r.points), 1.0)});
        drawChart(PlotType::Line, scene());
        EXPECT_DOUBLE_EQ(frame.xStep, r.xStep) << r.points;
    }
}

TEST(ChartDriver, ADiskViewWithoutPointsIsDrawnAndTheProgramGoesOn) {
    // Whether to show it or to end with "No files found" is the caller's
    // decision; the chart just draws what it is handed.
    startScreen();
    view.diskMode = true;
    view.plotType = PlotType::Pie;
    sets.setCount = 2;
    records.title = "DISK SCAN FROM /EMPTY/";
    drawChart(PlotType::Pie, scene());
    EXPECT_GT(countColour(canvas.screen, 3, 0, 0, 639, 30), 0);  // the title
    EXPECT_EQ(countColour(canvas.screen, 7, 0, 300, 639, 479), 0);  // no legend rows
}

TEST(ChartDriver, DiskSetsLargerThanADataFileAreDrawnWhole) {
    // The disk usage sets can hold more points than a data file; a stacked
    // chart of them must size its column totals by the points in use.
    startScreen();
    view.diskMode = true;
    const int points = MaxPoints + 600;
    Column a(points, 1.0);
    Column b(points, 2.0);
    fillSets({a, b});
    drawKind(PlotType::Stacked);
    EXPECT_EQ(frame.yMax, 3);
    EXPECT_EQ(frame.stackTotals.size(), static_cast<std::size_t>(points) + 1);
    EXPECT_EQ(frame.stackTotals[points], 3);
    drawKind(PlotType::Bar);
    view.plotType = PlotType::Line;
    drawMarkers(scene());
}

TEST(ChartDriver, CrosshairOnLineChartsOnly) {
    startScreen();
    fillSets({{1, 2, 3}});
    view.cursorX = 300;
    view.cursorY = 200;
    view.cursorHidden = false;
    drawChart(PlotType::Line, scene());
    const int crossPixels = countColour(canvas.screen, 11, 280, 170, 320, 230);
    EXPECT_GT(crossPixels, 0);
    EXPECT_GT(countColour(canvas.screen, 7, 64, 436, 200, 475), 0);  // the readout box
    // A Bar redraw writes back what lay under the crosshair and clears the
    // readout text, but the cursor stays shown for the next Line chart.
    drawKind(PlotType::Bar);
    EXPECT_EQ(countColour(canvas.screen, 11), 0);
    EXPECT_FALSE(view.cursorHidden);
    drawKind(PlotType::Line);
    EXPECT_EQ(countColour(canvas.screen, 11, 280, 170, 320, 230), crossPixels);
    EXPECT_EQ(view.cursorX, 300);
    EXPECT_EQ(view.cursorY, 200);
}

TEST(ChartDriver, PieKeepsTheFrameOfTheLastOtherChart) {
    startScreen();
    fillSets({{1, 2}});
    drawKind(PlotType::Pie);
    EXPECT_EQ(frame.plotWidth, 0);
    EXPECT_EQ(frame.plotBottom, 0);
    EXPECT_EQ(frame.xStep, 0);
    // No axes on a pie.
    EXPECT_EQ(pixel(63, 300), 0);
    drawKind(PlotType::Line);
    drawKind(PlotType::Pie);
    EXPECT_EQ(frame.plotBottom, 407);
}

}  // namespace
