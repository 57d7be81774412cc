/*
 * Draws charts on an offscreen screen and checks what drawChart leaves behind in the shared frame
 * and view: value range, label decimals, point spacing, column totals and the crosshair. A test
 * usually calls startScreen to reset that state, fills the data sets and then draws, in this
 * order, because the reset would undo earlier set-up. Some tests draw several charts without a
 * reset in between, as what survives from one chart to the next is the point there.
 */
#include <gtest/gtest.h>

#include <string>

#include "chart/chart_driver.h"
#include "chart/cursor.h"
#include "chart/overlays.h"
#include "chart_fixture.h"
#include "platform/console.h"
#include "platform/program_exit.h"

using namespace chart_test;

namespace {

TEST(PlotFrame, RoundsHalvesAwayFromZero) {
    const struct {
        double in;
        int out;
    } rows[] = {{0.5, 1}, {-0.5, -1}, {2.5, 3}, {-2.5, -3}, {1.49, 1}, {-1.49, -1}, {526.68, 527}};
    // The halves 2.5 and -2.5 tell this rule from rounding to even, which would give 2 and -2.
    for (const auto& r : rows) {
        EXPECT_EQ(roundHalfAway(r.in), r.out) << r.in;
    }
}

TEST(PlotFrame, FarOffValuesStayDefinedAndOffScreen) {
    startScreen();
    // The span would be 2e308, more than a double can hold, so it becomes infinite.
    fillSets({{1e308, 1e308, -1e308}});
    drawChart(PlotType::Line);
    drawChart(PlotType::Bar);
    EXPECT_FALSE(std::isfinite(frame.ySpan));
    EXPECT_GT(frame.yTopValue, 0.0);
    // Results are held within -32767 to 32767, since converting a double that doesn't fit in an
    // int is undefined.
    EXPECT_EQ(roundHalfAway(1e300), 32767);
    EXPECT_EQ(roundHalfAway(-1e300), -32767);
}

TEST(ChartDriver, StackedRangeIsTheGreatestColumnSum) {
    startScreen();
    // The columns sum to 3 + 4 = 7 and 5 + 0 = 5, while the greatest single value is 5. Stacked
    // must therefore scale to 7 and the other two kinds to 5.
    fillSets({{3, 5}, {4, 0}});
    drawChart(PlotType::Stacked);
    EXPECT_EQ(frame.yMax, 7);
    drawChart(PlotType::Bar);
    EXPECT_EQ(frame.yMax, 5);
    drawChart(PlotType::Line);
    EXPECT_EQ(frame.yMax, 5);
}

TEST(ChartDriver, NegativeDataIsRememberedForTheRestOfTheRun) {
    startScreen();
    fillSets({{1, -2, 3}});
    drawChart(PlotType::Line);
    EXPECT_TRUE(view.hasNegative);
    EXPECT_EQ(frame.yMin, -2);
    EXPECT_EQ(frame.yMax, 3);
    EXPECT_EQ(frame.ySpan, 5);
    fillSets({{1, 2, 3}});
    drawChart(PlotType::Line);
    // The flag outlives the negative data, but the range is worked out afresh, so yMin goes back
    // to 0.
    EXPECT_TRUE(view.hasNegative);
    EXPECT_EQ(frame.yMin, 0);
    EXPECT_EQ(frame.zeroY, 407);  // 0 is the least value, on the bottom edge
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
    // Each row needs its own reset: hasNegative stays set once a negative value was drawn and
    // would make later rows go by the span.
    for (const auto& r : rows) {
        startScreen();
        fillSets({r.values});
        drawChart(PlotType::Line);
        EXPECT_EQ(frame.labelDecimals, r.decimals) << r.values.size() << " " << r.values.back().value_or(-1);
    }
}

TEST(ChartDriver, PointSpacing) {
    const struct {
        int points;
        double xStep;
    } rows[] = {{1, 463.68}, {2, 463.68}, {3, 231.84}, {6428, 463.68 / 6427}};
    // The step is the width 463.68 divided by the gaps between points, so 3 points give 231.84. A
    // single point has no gap and takes the step of two points.
    for (const auto& r : rows) {
        startScreen();
        fillSets({Column(static_cast<std::size_t>(r.points), 1.0)});
        drawChart(PlotType::Line);
        EXPECT_DOUBLE_EQ(frame.xStep, r.xStep) << r.points;
    }
}

TEST(ChartDriver, DiskModeWithoutPointsEndsWithNoFilesFound) {
    startScreen();
    view.diskMode = true;
    view.plotType = PlotType::Pie;
    std::string output;
    setConsoleCapture(&output);
    // No exit code has this value here, so a drawChart that returns without throwing fails the
    // check below.
    int code = -1;
    try {
        drawChart(PlotType::Pie);
    } catch (const ProgramEnd& end) {
        code = end.exitCode;
    }
    // The capture points at a local string, so it is switched off before that string goes away.
    setConsoleCapture(nullptr);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(output, "No files found\n");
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
    view.plotType = PlotType::Stacked;
    drawChart(PlotType::Stacked);
    EXPECT_EQ(frame.yMax, 3);
    // Points count from 1, which leaves one entry more than there are points. The last point is
    // then at index points, with 1 + 2 = 3.
    EXPECT_EQ(frame.stackTotals.size(), static_cast<std::size_t>(points) + 1);
    EXPECT_EQ(frame.stackTotals[points], 3);
    view.plotType = PlotType::Bar;
    drawChart(PlotType::Bar);
    view.plotType = PlotType::Line;
    // Nothing is checked after this; the bars and markers only have to get through more than
    // MaxPoints points.
    drawMarkers();
}

TEST(ChartDriver, CrosshairOnLineChartsOnly) {
    startScreen();
    fillSets({{1, 2, 3}});
    view.cursorX = 300;
    view.cursorY = 200;
    view.cursorHidden = false;
    drawChart(PlotType::Line);
    // The box reaches 20 pixels sideways and 30 up and down from the cursor, enough for the whole
    // cross. The count is kept to compare with the later redraw.
    const int crossPixels = countColour(11, 280, 170, 320, 230);
    EXPECT_GT(crossPixels, 0);
    EXPECT_GT(countColour(7, 64, 436, 200, 475), 0);  // the readout box
    // A Bar redraw writes back what lay under the crosshair and clears the
    // readout text, but the cursor stays shown for the next Line chart.
    view.plotType = PlotType::Bar;
    drawChart(PlotType::Bar);
    EXPECT_EQ(countColour(11, 0, 0, 639, 479), 0);
    EXPECT_FALSE(view.cursorHidden);
    view.plotType = PlotType::Line;
    drawChart(PlotType::Line);
    EXPECT_EQ(countColour(11, 280, 170, 320, 230), crossPixels);
}

TEST(ChartDriver, PieKeepsTheFrameOfTheLastOtherChart) {
    startScreen();
    fillSets({{1, 2}});
    view.plotType = PlotType::Pie;
    drawChart(PlotType::Pie);
    // A pie lays out no plot frame, so the zeros from the reset are still there.
    EXPECT_EQ(frame.plotWidth, 0);
    EXPECT_EQ(frame.plotBottom, 0);
    // No axes on a pie.
    EXPECT_EQ(pixel(63, 300), 0);
    view.plotType = PlotType::Line;
    drawChart(PlotType::Line);
    view.plotType = PlotType::Pie;
    drawChart(PlotType::Pie);
    // The value comes from the Line chart, and the pie drawn after it left it alone.
    EXPECT_EQ(frame.plotBottom, 407);
}

}  // namespace
