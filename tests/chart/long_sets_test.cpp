// Charts of sets with far more points than the plot has columns: the line
// drawn a column at a time is that of every segment, pixel for pixel; bars
// are the columns' means; markers and point numbers are thinned to fit.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "chart/bar_means.h"
#include "chart/chart_driver.h"
#include "chart/line_chart.h"
#include "chart/overlays.h"
#include "chart/point_columns.h"
#include "chart/x_labels.h"
#include "chart/x_readout.h"
#include "tests/chart/chart_fixture.h"

using namespace chart_test;

namespace {

// A noisy wave of `points` points with runs of equal values, jumps and
// absent points.
Column noisyWave(int points, std::uint32_t seed) {
    std::mt19937 random(seed);
    Column column;
    column.reserve(static_cast<std::size_t>(points));
    double level = 50.0;
    for (int p = 0; p < points; ++p) {
        const unsigned roll = random() % 1000;
        if (roll < 20) {
            column.emplace_back();  // absent
            continue;
        }
        if (roll < 120) {
            column.emplace_back(level);  // the same value again
            continue;
        }
        level = 50.0 + 40.0 * std::sin(p / 9000.0) + (roll < 125 ? 60.0 : 8.0) * ((random() % 1000) / 1000.0 - 0.5);
        column.emplace_back(level);
    }
    return column;
}

void giveX(const std::vector<double>& xs) {
    sets.x = XValues{};
    sets.x.kind = XKind::Numbers;
    sets.x.positions.push_back(0.0);
    sets.x.positions.insert(sets.x.positions.end(), xs.begin(), xs.end());
}

struct Drawn {
    std::vector<std::uint8_t> pixels;
    int endX = 0;
    int endY = 0;
};

// The chart's frame laid out as a Line chart draws it, then set 1's line
// alone, joined as asked, on a cleared screen.
Drawn drawLine(LineJoining joining, int thickness) {
    clearViewport(canvas);
    setLineStyle(canvas, LineStyle::Solid, thickness);
    moveTo(canvas, 0, 0);
    selectSetColour(canvas, view, 1);
    drawLineSet(scene(), 1, joining);
    return Drawn{canvas.screen.pixels, canvas.state.currentX, canvas.state.currentY};
}

int differingPixels(const Drawn& a, const Drawn& b) {
    int differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        differing += a.pixels[i] != b.pixels[i] ? 1 : 0;
    }
    return differing;
}

TEST(LongLine, HundredThousandPointsDrawAsEverySegment) {
    constexpr int Points = 100000;
    std::vector<double> rising(Points);
    std::mt19937 random(17);
    double x = 0.0;
    for (double& position : rising) {
        x += (random() % 100) / 10.0;  // steps of 0 to 9.9, some of none
        position = x;
    }
    const struct {
        const char* name;
        bool xValues;
        bool yRange;  // a range of its own that cuts the wave
    } cases[] = {
        {"equal steps", false, false},
        {"x values that rise", true, false},
        {"equal steps on a y range of its own", false, true},
        {"x values on a y range of its own", true, true},
    };
    for (const auto& c : cases) {
        for (const int thickness : {1, 3}) {
            SCOPED_TRACE(testing::Message() << c.name << ", thickness " << thickness);
            startScreen();
            fillSets({noisyWave(Points, 5)});
            if (c.xValues) {
                giveX(rising);
            }
            if (c.yRange) {
                view.yRange.given = true;
                view.yRange.low = 30.0;
                view.yRange.high = 70.0;
            }
            view.numbersShown = false;
            drawKind(PlotType::Line);
            const Drawn every = drawLine(LineJoining::EverySegment, thickness);
            const Drawn columns = drawLine(LineJoining::Columns, thickness);
            EXPECT_EQ(differingPixels(every, columns), 0);
            EXPECT_EQ(columns.endX, every.endX);
            EXPECT_EQ(columns.endY, every.endY);
            EXPECT_GT(countColour(canvas.screen, 14, 0, 0, 639, 479), 20000);
        }
    }
}

// x that runs back and forth: every segment is drawn, in the file's order.
TEST(LongLine, XRunningBackDrawsEverySegment) {
    constexpr int Points = 20000;
    std::vector<double> sweeps(Points);
    for (int p = 0; p < Points; ++p) {
        // Four sweeps there and back, a little apart each time.
        const int inSweep = p % 5000;
        sweeps[static_cast<std::size_t>(p)] = (p / 5000 % 2 == 0 ? inSweep : 5000 - inSweep) + p / 5000 * 0.3;
    }
    for (const int thickness : {1, 3}) {
        startScreen();
        fillSets({noisyWave(Points, 9)});
        giveX(sweeps);
        view.numbersShown = false;
        drawKind(PlotType::Line);
        EXPECT_FALSE(frame.xRises);
        const Drawn every = drawLine(LineJoining::EverySegment, thickness);
        const Drawn columns = drawLine(LineJoining::Columns, thickness);
        EXPECT_EQ(differingPixels(every, columns), 0) << "thickness " << thickness;
        EXPECT_EQ(columns.endX, every.endX);
        EXPECT_EQ(columns.endY, every.endY);
    }
}

// A long set's points' rows, two at a time, are those valueToY gives.
TEST(LongCurve, RowsOfManyPointsAreThoseOfEachPoint) {
    std::mt19937 random(11);
    for (const bool negative : {false, true}) {
        startScreen();
        fillSets({{negative ? -40.0 : 0.0, 95.0}});
        drawKind(PlotType::Line);
        std::vector<double> values = {AbsentValue, AbsentValue, 1e300, -1e300, 95.0, 0.0, -0.0};
        for (int i = 0; i < 5000; ++i) {
            values.push_back((random() % 200000) / 1000.0 - 60.0);
        }
        // Values whose rows fall on a half, where the rounding decides.
        for (int y = 50; y < 420; ++y) {
            values.push_back((frame.zeroY - (y + 0.5)) / frame.plotHeight * frame.yTopValue);
        }
        std::vector<std::uint8_t> marked(480, 0);
        std::vector<std::uint8_t> expected(480, 0);
        markRunRows(frame, view.hasNegative, values.data(), 0, static_cast<int>(values.size()) - 1, marked.data(), 480);
        for (const double v : values) {
            const int y = valueToY(frame, view.hasNegative, v);
            if (isPresentValue(v) && y >= 0 && y < 480) {
                expected[static_cast<std::size_t>(y)] = 1;
            }
        }
        EXPECT_EQ(marked, expected) << (negative ? "with negative values" : "from 0");
    }
}

TEST(BarMeans, PointsSpreadEvenlyOverTheGroups) {
    const struct {
        int pointCount;
        int groups;
        std::vector<int> firsts;  // the first point of groups 1, 2, ...
    } rows[] = {
        {10, 4, {1, 3, 6, 9}},       // round((p - 1) / 3): 1-2, 3-5, 6-8, 9-10
        {9, 3, {1, 3, 7}},           // round((p - 1) / 4): 1-2, 3-6, 7-9
        {7, 7, {1, 2, 3, 4, 5, 6, 7}},
        {1000, 2, {1, 501}},
    };
    for (const auto& r : rows) {
        for (std::size_t g = 0; g < r.firsts.size(); ++g) {
            EXPECT_EQ(firstPointOfGroup(static_cast<int>(g) + 1, r.groups, r.pointCount), r.firsts[g])
                << r.pointCount << " points in " << r.groups << " groups, group " << g + 1;
        }
        EXPECT_EQ(firstPointOfGroup(r.groups + 1, r.groups, r.pointCount), r.pointCount + 1);
    }
}

TEST(BarMeans, AGroupIsTheMeanOfItsPresentValues) {
    startScreen();
    // Ten points in four groups: 1-2, 3-5, 6-8, 9-10; set 2 has none in 3-5.
    fillSets({{1, 3, 10, 20, 3, std::nullopt, 8, 0, 1, 9},
              {2, 2, std::nullopt, std::nullopt, std::nullopt, 2, 3, -2, 1, 6}});
    DataSets means;
    columnMeans(sets, 4, means);
    EXPECT_EQ(means.setCount, 2);
    EXPECT_EQ(means.pointCount, 4);
    const std::optional<double> expected[2][4] = {{2, 11, 4, 5}, {2, std::nullopt, 1, 3.5}};
    for (int s = 1; s <= 2; ++s) {
        for (int g = 1; g <= 4; ++g) {
            const std::optional<double>& e = expected[s - 1][g - 1];
            EXPECT_EQ(pointPresent(means, s, g), e.has_value()) << "set " << s << " group " << g;
            if (e) {
                EXPECT_DOUBLE_EQ(pointValue(means, s, g), *e) << "set " << s << " group " << g;
            }
        }
    }
}

TEST(BarMeans, ALongSetsBarsAreItsColumnsMeans) {
    const int groups = barGroupCount(screenSizeFor(Mode640x480));
    // Each group of points alternates two values around its column's level.
    const int points = groups * 50;
    Column column;
    for (int p = 1; p <= points; ++p) {
        column.emplace_back(10.0 + (p % 2 == 0 ? 5.0 : -5.0));
    }
    startScreen();
    fillSets({column});
    view.thinToFit = true;
    drawKind(PlotType::Bar);
    // Every bar stands at its group's mean, 10 give or take one value in
    // fifty (a group of an odd count), not at the points' 15.
    const std::set<int> tops = [] {
        std::set<int> rows;
        for (int x = frame.plotLeft + 2; x < frame.plotLeft + 400; x += 37) {
            int y = frame.plotBottom - frame.plotHeight;
            while (y < frame.plotBottom && pixel(x, y) != 14) {
                ++y;
            }
            rows.insert(y);
        }
        return rows;
    }();
    for (const int top : tops) {
        EXPECT_GE(top, valueY(10.2));
        EXPECT_LE(top, valueY(9.8));
    }
    // Without thinning, the points' own bars reach the highest value.
    startScreen();
    fillSets({column});
    drawKind(PlotType::Bar);
    EXPECT_EQ(pixel(frame.plotLeft + 100, valueY(15.0)), 14);
}

// The column of every marker of set 1 (a diagonal cross): the pixels of
// the row two above the point, where a cross has its two upper arms.
std::vector<int> markerColumns(int y) {
    std::vector<int> columns;
    for (int x = 0; x < 640; ++x) {
        if (pixel(x, y - 2) == 14 && pixel(x + 4, y - 2) == 14) {
            columns.push_back(x + 2);
            x += 4;
        }
    }
    return columns;
}

TEST(Thinning, MarkersStandApart) {
    startScreen();
    fillSets({Column(20000, 30.0)});
    view.thinToFit = true;
    view.numbersShown = false;
    drawKind(PlotType::Line);
    clearViewport(canvas);
    drawMarkers(scene());
    const std::vector<int> columns = markerColumns(valueY(30.0));
    ASSERT_GT(columns.size(), 50u);
    for (std::size_t i = 1; i < columns.size(); ++i) {
        EXPECT_GE(columns[i] - columns[i - 1], 8) << columns[i];
    }
    EXPECT_EQ(columns.front(), frame.plotLeft);
    // Not thinned, every point has its marker: the crosses touch.
    view.thinToFit = false;
    clearViewport(canvas);
    drawMarkers(scene());
    EXPECT_EQ(countColour(canvas.screen, 14, frame.plotLeft + 2, valueY(30.0) - 2, frame.plotLeft + 400,
                          valueY(30.0) - 2),
              399);
}

TEST(Thinning, PointNumbersAreRoundAndNeverTouch) {
    const struct {
        int points;
        PlotType kind;
        std::vector<std::string> firstTexts;
    } rows[] = {
        {10, PlotType::Line, {"1", "2", "3"}},
        {2500, PlotType::Line, {"500", "1000", "1500"}},
        {20000, PlotType::Bar, {"5000", "10000", "15000"}},
        {10000000, PlotType::Line, {"2000000", "4000000", "6000000"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.points << " points");
        startScreen();
        sets.pointCount = r.points;
        sets.setCount = 1;
        view.thinToFit = true;
        view.plotType = r.kind;
        layOutFor(ValueRange{0, 1, 0, 1}, r.points, r.kind);
        int nameLeft = 0;
        const LabelRow row = xLabelRow(scene(), "", nameLeft);
        const std::vector<XLabel> labels = xLabels(scene(), row);
        ASSERT_GE(labels.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(labels[i].text, r.firstTexts[i]);
        }
        for (std::size_t i = 1; i < labels.size(); ++i) {
            const int previousRight = labels[i - 1].left + static_cast<int>(labels[i - 1].text.size()) * 8 - 1;
            EXPECT_GE(labels[i].left - previousRight - 1, LabelGap) << labels[i].text;
        }
    }
}

// The readout of a long set with labels finds the point nearest the
// crosshair as looking at every point does: the first of the nearest.
TEST(Thinning, TheReadoutNamesTheNearestPoint) {
    constexpr int Points = 30000;
    std::mt19937 random(3);
    std::vector<double> xs(Points);
    double x = 0.0;
    for (double& position : xs) {
        x += random() % 3 == 0 ? (random() % 40) : 0.0;
        position = x;
    }
    startScreen();
    fillSets({Column(Points, 1.0)});
    giveX(xs);
    sets.x.labels.push_back("");
    for (int p = 1; p <= Points; ++p) {
        sets.x.labels.push_back("p" + std::to_string(p));
    }
    drawKind(PlotType::Line);
    ASSERT_TRUE(frame.xRises);
    for (int cursorX = frame.plotLeft - 3; cursorX <= frame.plotLeft + frame.plotWidth; cursorX += 7) {
        int nearest = INT_MAX;
        int expected = 1;
        for (int p = 1; p <= Points; ++p) {
            const int distance = std::abs(pointToX(frame, p) - cursorX);
            if (distance < nearest) {
                nearest = distance;
                expected = p;
            }
        }
        EXPECT_EQ(xReadoutText(frame, cursorX), "x: p" + std::to_string(expected)) << cursorX;
    }
}

}  // namespace
