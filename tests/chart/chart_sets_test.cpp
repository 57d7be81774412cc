#include <gtest/gtest.h>

#include "chart/chart_driver.h"
#include "tests/chart/chart_fixture.h"

using namespace chart_test;

namespace {

TEST(BarChart, OnePointIsOneThreeDimensionalBarOverMostOfTheAxis) {
    startScreen();
    fillSets({{1}});
    drawKind(PlotType::Bar);
    // Value 1 of a 1.5 top: y 178; front face x 63..527, depth 93.
    const int top = 178;
    const int right = 527;
    const int depth = 93;
    for (int x = 63; x <= right; ++x) {
        ASSERT_EQ(pixel(x, 300), 14) << x;
        ASSERT_EQ(pixel(x, top), 14) << x;
    }
    EXPECT_NE(pixel(63, top - 1), 14);
    EXPECT_NE(pixel(right + 1, 300), 14);  // the side face is not filled
    EXPECT_EQ(pixel(right + depth, 250), 14);  // its far edge
    EXPECT_GT(countColour(canvas.screen, 14, 300, top - depth, 300, top - 2), 0);  // the top face's far edge
    EXPECT_NE(pixel(right + depth + 1, 250), 14);
}

TEST(BarChart, SecondOfTwoBarsRunsPastTheScreenEdge) {
    startScreen();
    fillSets({{1, 1}});
    drawKind(PlotType::Bar);
    for (int x = 63; x <= 639; ++x) {
        ASSERT_EQ(pixel(x, 300), 14) << x;
    }
}

TEST(BarChart, SeveralSetsStandSideBySideAsFlatBars) {
    startScreen();
    fillSets({{1}, {0.5}, {0}});
    drawKind(PlotType::Bar);
    // Thirds of 463.68 from x 63: 63..218, 218..372; the zero of set 3 has no bar.
    const int y1 = 178;                              // 1 of a 1.5 top
    const int y2 = 407 - roundHalfAway(0.5 / 1.5 * 344);  // 292
    EXPECT_EQ(pixel(100, y1), 14);
    EXPECT_NE(pixel(100, y1 - 1), 14);
    EXPECT_EQ(pixel(300, y2), 2);
    EXPECT_NE(pixel(300, y2 - 1), 2);
    EXPECT_EQ(pixel(300, 406), 2);
    EXPECT_EQ(countColour(canvas.screen, 15, 380, 200, 560, 400), 0);  // set 3 is white
    EXPECT_EQ(pixel(217, 300), 14);
    EXPECT_EQ(pixel(219, 300), 2);
    // No depth, no outline of another colour on flat bars.
    EXPECT_EQ(countColour(canvas.screen, 14, 219, 100, 639, 406), 0);
}

TEST(BarChart, NegativeValueHangsFromTheZeroLine) {
    startScreen();
    fillSets({{-1, 1}});
    drawKind(PlotType::Bar);
    EXPECT_EQ(frame.zeroY, 235);  // 407 - 0.5 * 344
    EXPECT_EQ(pixel(200, frame.zeroY + 50), 14);
    EXPECT_NE(pixel(200, frame.zeroY - 50), 14);
    EXPECT_EQ(pixel(560, frame.zeroY - 50), 14);
    EXPECT_NE(pixel(560, frame.zeroY + 50), 14);
}

TEST(StackedChart, ColumnsStackTheSetsInOrder) {
    startScreen();
    fillSets({{3, 5}, {4, 0}});
    drawKind(PlotType::Stacked);
    // Top 8: 3 at y 278, 7 at y 106, 5 at y 192.  Front faces 4/5 of a step.
    EXPECT_EQ(pixel(200, 350), 14);
    EXPECT_EQ(pixel(200, 279), 14);
    EXPECT_EQ(pixel(200, 200), 2);
    EXPECT_EQ(pixel(200, 107), 2);
    EXPECT_NE(pixel(200, 105), 2);
    EXPECT_EQ(pixel(433, 300), 14);
    EXPECT_NE(pixel(436, 300), 14);
    EXPECT_EQ(pixel(560, 300), 14);
    EXPECT_NE(pixel(560, 191), 14);
    EXPECT_EQ(countColour(canvas.screen, 2, 528, 60, 639, 406), 0);  // the 0 of set 2 adds nothing
}

TEST(StackedChart, AbsentOrZeroLeavesTheNextSetOnWhatIsBelow) {
    startScreen();
    fillSets({{2}, {std::nullopt}, {2}});
    drawKind(PlotType::Stacked);
    // Set 3 (white) rests on set 1: 2..4 of a 4.5 top.
    const int y2 = 407 - roundHalfAway(2 / 4.5 * 344);
    const int y4 = 407 - roundHalfAway(4 / 4.5 * 344);
    EXPECT_EQ(pixel(200, y2 + 5), 14);
    EXPECT_EQ(pixel(200, y2 - 5), 15);
    EXPECT_EQ(pixel(200, y4 + 1), 15);
    EXPECT_NE(pixel(200, y4 - 2), 15);
}

TEST(StackedChart, NegativeDataDrawsNoBars) {
    startScreen();
    fillSets({{-1, 2}});
    drawKind(PlotType::Stacked);
    EXPECT_EQ(countColour(canvas.screen, 14, 64, 0, 639, 479), 0);
}

TEST(LineChart, SegmentsJoinPresentPointsAndBridgeGaps) {
    startScreen();
    fillSets({{1, std::nullopt, 1}, {std::nullopt, 0.5, 0.5}});
    drawKind(PlotType::Line);
    // Set 1 runs level at 1 over the gap; set 2 starts at point 2 (x 295)
    // with no segment into it.
    const int y1 = 178;
    for (int x = 63; x <= 527; ++x) {
        ASSERT_EQ(pixel(x, y1), 14) << x;
    }
    const int y05 = 407 - roundHalfAway(0.5 / 1.5 * 344);
    EXPECT_EQ(pixel(295, y05), 2);
    EXPECT_EQ(pixel(527, y05), 2);
    EXPECT_EQ(countColour(canvas.screen, 2, 64, 60, 293, 406), 0);
}

TEST(LineChart, ThickLinesAreThreePixelsWide) {
    startScreen();
    fillSets({{1, 1}});
    view.lineThickness = 3;
    drawKind(PlotType::Line);
    EXPECT_EQ(pixel(300, 177), 14);
    EXPECT_EQ(pixel(300, 178), 14);
    EXPECT_EQ(pixel(300, 179), 14);
}

}  // namespace
