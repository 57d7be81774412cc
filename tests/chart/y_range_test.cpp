// A y range of its own (--y-range): the ends it takes, the grid and its
// labels, and the values outside it clipped at the frame.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "chart/axes.h"
#include "chart/chart_driver.h"
#include "chart/value_clip.h"
#include "tests/chart/chart_fixture.h"

using namespace chart_test;

namespace {

YRangeRequest rangeOf(std::optional<double> low, std::optional<double> high) {
    YRangeRequest request;
    request.given = true;
    request.low = low;
    request.high = high;
    return request;
}

YRangeRequest automatic() {
    YRangeRequest request;
    request.given = true;
    request.automatic = true;
    return request;
}

std::string gridLabels() {
    std::string out;
    for (const ScaleLabel& label : scaleLabels(frame, view.hasNegative, frame.tickStep)) {
        const std::size_t first = label.text.find_first_not_of(' ');
        out += (out.empty() ? "" : " ") + label.text.substr(first);
    }
    return out;
}

struct RangeCase {
    Column values;
    YRangeRequest request;
    PlotType kind;
    double low;
    double high;
    std::string labels;  // the label of 0 first when 0 lies in the range
};

TEST(YRange, EndsAndGrid) {
    const RangeCase cases[] = {
        // Prices between 75 and 100 on their own axis.
        {{75.5, 99.2, 88}, rangeOf(75, 100), PlotType::Line, 75, 100, "80 90 100"},
        {{75.5, 99.2, 88}, automatic(), PlotType::Line, 75, 100, "75 80 85 90 95 100"},
        // Either end left to the usual scale: 0 and the rounded-up top.  The
        // grid follows the scale's rule on the span: 150 has a step of 100.
        {{75.5, 99.2, 88}, rangeOf(std::nullopt, 150), PlotType::Line, 0, 150, "0 100"},
        {{75.5, 99.2, 88}, rangeOf(50, std::nullopt), PlotType::Line, 50, 100, "50 60 70 80 90 100"},
        // With a negative value, the least and greatest values.
        {{-3, 2.2}, rangeOf(std::nullopt, 10), PlotType::Line, -3, 10, "0 5 10"},
        {{-3, 2.2}, automatic(), PlotType::Line, -3, 3, "0 -3 -2 -1 1 2 3"},
        // All below 0: the x axis at the top edge, no label of 0.
        {{-80, -60}, rangeOf(-100, -50), PlotType::Line, -100, -50, "-100 -90 -80 -70 -60 -50"},
        // One value: a grid step around it.
        {{7, 7}, automatic(), PlotType::Line, 7, 8, "7 8"},
        // A stacked chart spans its columns' tops.
        {{40, 50}, automatic(), PlotType::Stacked, 40, 50, "40 41 42 43 44 45 46 47 48 49 50"},
        // An end beyond the other's usual place: the usual span from it.
        {{1, 2}, rangeOf(5, std::nullopt), PlotType::Line, 5, 7.5, "5 6 7"},
    };
    for (const RangeCase& c : cases) {
        startScreen();
        fillSets({c.values});
        view.yRange = c.request;
        drawKind(c.kind);
        EXPECT_TRUE(frame.ownYRange);
        EXPECT_DOUBLE_EQ(frame.yMin, c.low);
        EXPECT_DOUBLE_EQ(frame.yMin + frame.ySpan, c.high);
        EXPECT_EQ(gridLabels(), c.labels) << c.low << ":" << c.high;
        // The bottom edge is the low end, the top edge the high end.
        EXPECT_EQ(valueY(c.low), 407);
        EXPECT_EQ(valueY(c.high), 63);
        const int zero = valueY(0.0);
        EXPECT_EQ(frame.zeroY, std::clamp(zero, 63, 407));
    }
}

TEST(YRange, NothingAskedIsTheUsualScale) {
    startScreen();
    fillSets({{75.5, 99.2, 88}});
    view.yRange = rangeOf(std::nullopt, std::nullopt);
    drawKind(PlotType::Line);
    EXPECT_FALSE(frame.ownYRange);
    EXPECT_DOUBLE_EQ(frame.yTopValue, 100.0);
}

TEST(YRange, LinesLeaveAndComeBackAtTheEdges) {
    startScreen();
    // Up past the top, back inside, down past the bottom.
    fillSets({{10, 40, 10, -20, 10}});
    view.yRange = rangeOf(0, 20);
    view.numbersShown = false;
    drawKind(PlotType::Line);
    // Nothing of the set above the top edge or below the bottom edge.
    EXPECT_EQ(countColour(canvas.screen, 14, 0, 0, 639, 62), 0);
    EXPECT_EQ(countColour(canvas.screen, 14, 0, 408, 639, 479), 0);
    // The line reaches the top edge between points 1 and 2: the segment
    // from 10 to 40 crosses 20 a third of the way, at x 63 + 115.92 / 3.
    const std::set<int> topColumns = [] {
        std::set<int> columns;
        for (int x = 63; x <= 567; ++x) {
            if (pixel(x, 63) == 14) columns.insert(x);
        }
        return columns;
    }();
    ASSERT_FALSE(topColumns.empty());
    EXPECT_LE(std::abs(*topColumns.begin() - (63 + 39)), 1);
    // The bottom edge is met where 10 falls to -20, a third of the way from
    // point 3 (x 295) to point 4 (x 411).
    EXPECT_GT(countColour(canvas.screen, 14, 295 + 36, 407, 295 + 40, 407), 0);
    // Inside, the line is where it always is.
    EXPECT_EQ(pixel(63, valueY(10)), 14);
}

TEST(YRange, BarsAreCutAtTheFrame) {
    startScreen();
    // Fronts 63..218, 218..372, 372..527 and from 527, each 31 deep.
    fillSets({{50, 120, 5, 60}});
    view.yRange = rangeOf(20, 100);
    drawKind(PlotType::Bar);
    // The bars rise from the bottom edge (0 lies below the range).
    EXPECT_EQ(frame.zeroY, 407);
    EXPECT_EQ(pixel(100, 406), 14);
    EXPECT_EQ(pixel(100, valueY(50) + 1), 14);
    EXPECT_NE(pixel(100, valueY(50) - 2), 14);
    // The second reaches past the top: cut there, its depth too.
    EXPECT_EQ(pixel(300, 63), 14);
    EXPECT_EQ(countColour(canvas.screen, 14, 0, 0, 639, 62), 0);
    // The third lies wholly below the range: no bar at all.
    EXPECT_EQ(countColour(canvas.screen, 14, 410, 64, 520, 406), 0);
    // Bars of several sets are flat, and cut the same way.
    startScreen();
    fillSets({{120, 50}, {10, 150}});
    view.yRange = rangeOf(20, 100);
    drawKind(PlotType::Bar);
    EXPECT_EQ(countColour(canvas.screen, 14, 0, 0, 639, 62), 0);
    EXPECT_EQ(countColour(canvas.screen, 2, 0, 0, 639, 62), 0);
    EXPECT_EQ(pixel(100, 63), 14);
    EXPECT_EQ(countColour(canvas.screen, 2, 63 + 116, 64, 63 + 231, 406), 0);  // 10 lies below the range
}

TEST(YRange, MarkersOutsideAreLeftOut) {
    startScreen();
    fillSets({{10, 40, 10}});
    view.yRange = rangeOf(0, 20);
    view.pointsShown = true;
    drawKind(PlotType::Line);
    EXPECT_EQ(countColour(canvas.screen, 14, 0, 0, 639, 62), 0);
    // The marker of the first point, a cross around it.
    EXPECT_EQ(pixel(63 + 2, valueY(10) + 2), 14);
}

TEST(YRange, CurveStaysInsideTheFrame) {
    startScreen();
    fillSets({{0, 100, 0, 100, 0, 100}});
    view.yRange = rangeOf(20, 80);
    drawKind(PlotType::Curve);
    EXPECT_EQ(countColour(canvas.screen, 14, 0, 0, 639, 62), 0);
    EXPECT_EQ(countColour(canvas.screen, 14, 0, 408, 639, 479), 0);
    EXPECT_GT(countColour(canvas.screen, 14, 63, 63, 567, 407), 100);
}

TEST(YRange, ReadoutReadsTheRange) {
    startScreen();
    fillSets({{75.5, 99.2}});
    view.yRange = rangeOf(75, 100);
    drawKind(PlotType::Line);
    view.cursorX = 100;
    view.cursorY = 407;
    showCursor(cursorScene(), 100, 407);
    EXPECT_GT(countColour(canvas.screen, 7, 75, 479 - 19, 75 + 8 * 5, 479 - 12), 0);
    // The bottom edge reads 75: "y: 75" written at the readout's y place.
    Canvas expected;
    initGraphics(expected, records.screen, PresenterOptions{});
    setColour(expected, 7);
    setTextJustify(expected, HorizontalJustify::Left, VerticalJustify::Bottom);
    drawText(expected, 75, 479 - 12, "y: 75");
    for (int x = 75; x < 75 + 40; ++x) {
        for (int y = 479 - 19; y <= 479 - 12; ++y) {
            ASSERT_EQ(pixel(x, y) == 7, getPixel(expected, x, y) == 7) << x << "," << y;
        }
    }
}

TEST(ClippedSegment, EndsOnTheEdgeRows) {
    startScreen();
    layOutFor(ValueRange{0, 10}, 10);
    // From inside to far above: the line ends on row 63, the top edge.
    clearViewport(canvas);
    setColour(canvas, 14);
    drawClippedSegment(canvas, frame, 100, 200.0, 200, -1e9);
    EXPECT_EQ(rowsWithColour(14, 0, 639, 0, 479), (std::set<int>([] {
                  std::set<int> rows;
                  for (int y = 63; y <= 200; ++y) rows.insert(y);
                  return rows;
              }())));
    // Wholly outside: nothing.
    clearViewport(canvas);
    drawClippedSegment(canvas, frame, 100, 10.0, 200, 20.0);
    drawClippedSegment(canvas, frame, 100, 500.0, 200, 1e300);
    EXPECT_EQ(countColour(canvas.screen, 14, 0, 0, 639, 479), 0);
    // Inside: what drawLine draws.
    clearViewport(canvas);
    drawClippedSegment(canvas, frame, 100, 100.4, 300, 300.6);
    Canvas expected;
    initGraphics(expected, records.screen, PresenterOptions{});
    setColour(expected, 14);
    drawLine(expected, 100, 100, 300, 301);
    EXPECT_EQ(canvas.screen.pixels, expected.screen.pixels);
}

}  // namespace
