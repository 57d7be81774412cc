#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "chart/chart_driver.h"
#include "tests/chart/chart_fixture.h"

using namespace chart_test;

namespace {

// The rows of the dotted grid: light grey inside the plot's x range, above
// the bottom edge (the help lines below are light grey too).
std::set<int> gridRows(int bottom) { return rowsWithColour(7, frame.plotLeft + 1, frame.plotLeft + frame.plotWidth, 0, bottom); }

struct ScaleCase {
    double reference;
    double top;
    double step;
    std::vector<int> lineYs;
};

TEST(Scale, ReferenceGivesTopStepAndGridLines) {
    // One point of the reference value: yMax is the reference and the Line
    // chart has no segment to get in the way of the grid.
    const ScaleCase cases[] = {
        {37, 40, 1, {321, 235, 149, 63}},
        {32, 35, 0.5, {358, 309, 260, 210, 161, 112, 63}},
        {100, 110, 1, {376, 344, 313, 282, 251, 219, 188, 157, 126, 94, 63}},
        {270, 300, 1, {292, 178, 63}},
        {10.5, 15, 0.5, {292, 178, 63}},
        {10, 11, 1, {376, 344, 313, 282, 251, 219, 188, 157, 126, 94, 63}},
        {7.3, 8, 1, {364, 321, 278, 235, 192, 149, 106, 63}},
        {4.5, 5, 1, {338, 269, 201, 132, 63}},
        {4.49, 4.5, 0.5, {369, 331, 292, 254, 216, 178, 139, 101, 63}},
        {1, 1.5, 0.5, {292, 178, 63}},
        {0.999, 1, 1, {373, 338, 304, 269, 235, 201, 166, 132, 97, 63}},
        {0.037, 0.04, 1, {321, 235, 149, 63}},
        // Every value 0: scaled as a reference of 1.
        {0, 1.5, 0.5, {292, 178, 63}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.reference);
        startScreen();
        fillSets({{c.reference}});
        drawChart(PlotType::Line, scene());
        EXPECT_NEAR(frame.yTopValue, c.top, c.top * 1e-12);
        EXPECT_EQ(frame.tickStep, c.step);
        EXPECT_EQ(gridRows(406), std::set<int>(c.lineYs.begin(), c.lineYs.end()));
        for (int y : c.lineYs) {
            EXPECT_GT(countColour(canvas.screen, 15, 0, y - 3, 56, y + 3), 0) << "no label at y " << y;
        }
    }
}

TEST(Scale, NormalisingCountsTheMultiplications) {
    struct Row {
        double reference;
        double factor;
        int count;
        int mantissaInt;
    };
    const Row rows[] = {
        {10, 1, 1, 10}, {1, 1, 1, 1}, {100, 0.1, 1, 10}, {0.037, 10, 2, 3}, {12345, 0.1, 4, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.reference);
        startScreen();
        fillSets({{r.reference}});
        drawChart(PlotType::Line, scene());
        EXPECT_EQ(frame.scaleFactor, r.factor);
        EXPECT_EQ(frame.scaleCount, r.count);
        EXPECT_EQ(frame.mantissaInt, r.mantissaInt);
    }
}

// The y axis is white from the bottom to the top edge, except where a
// dotted grid line drawn after it starts on it.
void expectYAxis(int top, int bottom) {
    const std::set<int> grid = gridRows(bottom - 1);
    for (int y = top; y <= bottom; ++y) {
        if (grid.count(y) == 0) {
            ASSERT_EQ(pixel(frame.plotLeft, y), 15) << y;
        } else {
            ASSERT_TRUE(pixel(frame.plotLeft, y) == 15 || pixel(frame.plotLeft, y) == 7) << y;
        }
    }
    EXPECT_EQ(pixel(frame.plotLeft, top - 1), 0);
}

TEST(Axes, PlotRectangleOn640x480) {
    startScreen(Mode640x480);
    fillSets({{3}});
    drawChart(PlotType::Line, scene());
    EXPECT_EQ(frame.plotLeft, 63);
    EXPECT_EQ(frame.plotWidth, 504);
    EXPECT_EQ(frame.plotBottom, 407);
    EXPECT_EQ(frame.plotHeight, 344);
    EXPECT_EQ(frame.zeroY, 407);
    // The x axis is the bottom edge.
    for (int x = 63; x <= 567; ++x) {
        ASSERT_EQ(pixel(x, 407), 15) << x;
    }
    EXPECT_EQ(pixel(568, 407), 0);
    expectYAxis(63, 407);
    // The top grid line is the top edge of the plot.
    EXPECT_EQ(*gridRows(406).begin(), 63);
}

TEST(Axes, PlotRectangleOn640x350) {
    startScreen(Mode640x350);
    fillSets({{3}});
    drawChart(PlotType::Line, scene());
    EXPECT_EQ(frame.plotBottom, 290);
    EXPECT_EQ(frame.plotHeight, 248);
    for (int x = 63; x <= 567; ++x) {
        ASSERT_EQ(pixel(x, 290), 15) << x;
    }
    expectYAxis(42, 290);
    EXPECT_EQ(*gridRows(289).begin(), 42);
}

TEST(Axes, NegativeDataPutsTheAxisAtZeroAndGridsBothWays) {
    startScreen();
    fillSets({{-3.3, 2.2}});
    drawChart(PlotType::Line, scene());
    EXPECT_TRUE(view.hasNegative);
    EXPECT_DOUBLE_EQ(frame.ySpan, 5.5);
    EXPECT_EQ(frame.zeroY, 201);
    // White but where the data line crosses it.
    for (int x = 63; x <= 567; ++x) {
        ASSERT_TRUE(pixel(x, 201) == 15 || (x > 330 && x < 350)) << x;
    }
    // Lines at 1, 2, 3 up and -1 .. -4 down; the outermost lie outside the plot.
    const std::set<int> expected = {13, 76, 138, 264, 326, 389, 451};
    // Left of the help lines, which are light grey too.
    EXPECT_EQ(rowsWithColour(7, 64, 240, 0, 479), expected);
    // The label of 0 stands at the axis, inside the plot.
    EXPECT_GT(countColour(canvas.screen, 15, 0, 198, 56, 204), 0);
}

TEST(Axes, NegativeDataBelowAndAboveOneTenth) {
    struct Row {
        std::vector<double> values;
        int linesUp;
        int linesDown;
    };
    const Row rows[] = {
        // Span 0.7: data step 0.1, lines 0.1..0.5 up and -0.1..-0.3 down.
        {{-0.25, 0.45}, 5, 3},
        // Nothing above 0: no line above the axis.
        {{-2, -1}, 0, 4},
    };
    for (const Row& r : rows) {
        startScreen();
        Column c(r.values.begin(), r.values.end());
        fillSets({c});
        drawChart(PlotType::Line, scene());
        std::set<int> rows = rowsWithColour(7, 64, 240, 0, 479);
        int up = 0;
        int down = 0;
        for (int y : rows) {
            (y < frame.zeroY ? up : down) += 1;
        }
        EXPECT_EQ(up, r.linesUp);
        EXPECT_EQ(down, r.linesDown);
    }
}

}  // namespace
