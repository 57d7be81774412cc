#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "chart/chart_driver.h"
#include "chart/curve.h"
#include "chart/overlays.h"
#include "tests/chart/chart_fixture.h"

using namespace chart_test;

namespace {

using Pixel = std::pair<int, int>;

// A blank 640x480 screen with the plot frame a non-negative Curve chart of the
// given point count has there for values up to 9.5 (top value 10), so the
// curve can be traced alone.
void setUpFrame(int pointCount) {
    startScreen();
    view.plotType = PlotType::Curve;
    layOutFor(ValueRange{0.0, 9.5}, pointCount, PlotType::Curve);
    ASSERT_EQ(frame.yTopValue, 10);
    sets.pointCount = pointCount;
}

// Set s gets the values of `points` ({point number, value}); the others are absent.
void fillSet(int s, const std::vector<std::pair<int, double>>& points) {
    makeRoom(s);
    for (const auto& [p, v] : points) {
        putPoint(s, p, v);
    }
    if (sets.setCount < s) {
        sets.setCount = s;
    }
}

std::set<Pixel> litPixels() {
    std::set<Pixel> lit;
    const Screen& s = canvas.screen;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            if (s.pixels[static_cast<std::size_t>(y) * s.width + x] != 0) {
                lit.insert({x, y});
            }
        }
    }
    return lit;
}

// The pixels of the set's points alone, as the trace puts them without markers.
std::set<Pixel> pointPixels(int s) {
    std::set<Pixel> pixels;
    for (int p = 1; p <= sets.pointCount; ++p) {
        if (isPresent(s, p)) {
            pixels.insert({pointX(p), valueY(valueOf(s, p))});
        }
    }
    return pixels;
}

bool columnLitAt(int x, int y) { return getPixel(canvas, x, y) != 0; }

TEST(Kernel, RepeatedSquareRaisesToThePowerOfTwoToTheN) {
    const struct {
        double x;
        unsigned n;
        double expected;
    } cases[] = {
        {0.5, 0, 0.5}, {0.5, 1, 0.25}, {0.5, 3, 1.0 / 256}, {-2.0, 1, 4.0}, {2.0, 6, 18446744073709551616.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(repeatedSquare(c.x, c.n), c.expected) << c.x << "^2^" << c.n;
    }
}

TEST(Kernel, FullSpanIsWeighedOnePixelShortAndNeverZero) {
    // Two points across the whole axis: W = 464, smoothness 1.
    const struct {
        double d;
        double expected;
    } cases[] = {
        {0, 1.0},
        {232, 0.25},
        {464, (1.0 / 464) * (1.0 / 464)},
        {463, (1.0 / 464) * (1.0 / 464)},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(kernelWeight(c.d, 464, 1), c.expected, c.expected * 1e-9) << c.d;
    }
    EXPECT_EQ(kernelWeight(464, 464, 1), kernelWeight(463, 464, 1));
    // A higher smoothness squares the weight once more.
    EXPECT_DOUBLE_EQ(kernelWeight(232, 464, 2), 0.0625);
}

// The curve's value at sample i from the plain kernel mean, worked out in long
// double with pow; the trace's own scaling by the far weight cancels out.
long double referenceMean(int set, int lastPresent, int width, int i) {
    long double weightSum = 0;
    long double weightedSum = 0;
    for (int j = 1; j <= lastPresent; ++j) {
        if (!isPresent(set, j)) {
            continue;
        }
        long double d = std::abs(i - roundHalfAway((j - 1) * frame.xStep));
        if (d == width) {
            d = width - 1;
        }
        const long double weight = std::pow(1.0L - d / width, std::pow(2.0L, view.smoothness));
        weightSum += weight;
        weightedSum += weight * valueOf(set, j);
    }
    return weightedSum / weightSum;
}

TEST(Curve, SamplesAreTheKernelMeansOfAllPoints) {
    // A slow wave with every other point pushed 2 up or down, so the points lie
    // well away from the curve and cannot stand in for it.
    const struct {
        int pointCount;
        int smoothness;
        int step;
    } cases[] = {{40, 3, 2}, {250, 2, 6}, {1000, 1, 12}, {1000, 6, 12}, {6428, 3, 15}, {6428, 5, 15}};
    for (const auto& c : cases) {
        setUpFrame(c.pointCount);
        view.smoothness = c.smoothness;
        std::vector<std::pair<int, double>> points;
        for (int p = 1; p <= c.pointCount; ++p) {
            if (p % 17 != 5) {  // a few absent points too
                points.push_back({p, 5 + 2.5 * std::sin(p * 12.0 / c.pointCount) + (p % 2 ? 2 : -2)});
            }
        }
        fillSet(1, points);
        traceCurve(scene(), 1);
        const int width = roundHalfAway((c.pointCount - 1) * frame.xStep);
        for (int i = 1; i <= width; ++i) {
            if (i != 1 && i % c.step != 0) {
                continue;
            }
            const int x = 63 + i - 1;
            const int y = valueY(static_cast<double>(referenceMean(1, c.pointCount, width, i)));
            EXPECT_TRUE(columnLitAt(x, y - 1) || columnLitAt(x, y) || columnLitAt(x, y + 1))
                << c.pointCount << " points, smoothness " << c.smoothness << ": sample " << i << " not near row " << y;
        }
    }
}

TEST(Curve, EqualValuesGiveAFlatCurveAtThatValue) {
    setUpFrame(30);
    std::vector<std::pair<int, double>> points;
    for (int p = 1; p <= 30; ++p) {
        points.push_back({p, 5.0});
    }
    fillSet(1, points);
    traceCurve(scene(), 1);
    // W = 464, step 2: samples up to i = 464, the last at column 63 + 463.
    for (const Pixel& pixel : litPixels()) {
        EXPECT_EQ(pixel.second, 235) << "pixel off the flat line at x " << pixel.first;
        EXPECT_EQ(getPixel(canvas, pixel.first, pixel.second), 14);
    }
    for (int x = 63; x <= 526; ++x) {
        EXPECT_TRUE(columnLitAt(x, 235)) << "gap at column " << x;
    }
}

TEST(Curve, TwoPointsMeetAtTheirMeanInTheMiddleColumn) {
    setUpFrame(2);
    fillSet(1, {{1, 0.0}, {2, 10.0}});
    traceCurve(scene(), 1);
    // Sample i = 232 lies 232 pixels from both points and is drawn one
    // column to the left of i, at 63 + 231.
    EXPECT_EQ(getPixel(canvas, 294, 235), 14);
    EXPECT_EQ(getPixel(canvas, 295, 235), 0) << "the middle sample was drawn at column plotLeft + i";
    // Sample 1 carries nearly all the weight of the first point.
    EXPECT_EQ(getPixel(canvas, 63, 407), 14);
}

TEST(Curve, SpanBelowOnePixelOrBelowOneStepGivesAtMostOneSample) {
    struct Case {
        const char* name;
        int pointCount;
        std::vector<std::pair<int, double>> points;
        std::set<Pixel> curvePixels;  // what the curve adds to the points
    };
    const Case cases[] = {
        // W = 0: a lone first point, and two points less than half a pixel apart.
        {"one point", 1, {{1, 5.0}}, {}},
        {"two points 0.07 pixel apart", 6428, {{1, 0.0}, {2, 10.0}}, {}},
        // W = 1 with step 2: sample 1 alone, where both points weigh 1.
        {"W below the step", 6428, {{1, 0.0}, {20, 10.0}}, {{63, 235}}},
    };
    for (const Case& c : cases) {
        setUpFrame(c.pointCount);
        fillSet(1, c.points);
        traceCurve(scene(), 1);
        std::set<Pixel> expected = pointPixels(1);
        expected.insert(c.curvePixels.begin(), c.curvePixels.end());
        EXPECT_EQ(litPixels(), expected) << c.name;
    }
}

TEST(Curve, SampleStepFollowsTheLastPresentPoint) {
    // Only the first and the last point are present, both 5: the curve is flat
    // (the absent points in between leave no gap) and ends at the greatest
    // multiple of the step not above W = 464, one column left of it.
    const struct {
        int lastPresent;
        int lastColumn;
    } cases[] = {
        {50, 63 + 464 - 1},   // step 2
        {51, 63 + 462 - 1},   // step 3
        {100, 63 + 462 - 1},  // step 3
        {101, 63 + 464 - 1},  // step 4
        {1500, 63 + 456 - 1}, // step 12
        {1501, 63 + 450 - 1}, // step 15
    };
    for (const auto& c : cases) {
        setUpFrame(c.lastPresent);
        fillSet(1, {{1, 5.0}, {c.lastPresent, 5.0}});
        traceCurve(scene(), 1);
        for (int x = 63; x <= c.lastColumn; ++x) {
            ASSERT_TRUE(columnLitAt(x, 235)) << c.lastPresent << ": gap at column " << x;
        }
        if (c.lastColumn + 1 != pointX(c.lastPresent)) {
            EXPECT_FALSE(columnLitAt(c.lastColumn + 1, 235)) << c.lastPresent << ": curve too long";
        }
        for (const Pixel& pixel : litPixels()) {
            EXPECT_EQ(pixel.second, 235) << c.lastPresent;
        }
    }
}

TEST(Curve, AbsentPointsAfterTheLastPresentOneTakeNoPart) {
    // The same two points traced with and without trailing absent points give
    // the same span and the same curve.
    setUpFrame(40);
    fillSet(1, {{1, 2.0}, {10, 8.0}, {20, 3.0}});
    sets.pointCount = 20;
    traceCurve(scene(), 1);
    const std::vector<std::uint8_t> shortSet = canvas.screen.pixels;

    setUpFrame(40);
    fillSet(1, {{1, 2.0}, {10, 8.0}, {20, 3.0}});
    traceCurve(scene(), 1);
    EXPECT_EQ(canvas.screen.pixels, shortSet);
}

TEST(Curve, MarkersOfAllSetsReplaceTheSinglePixels) {
    // Set 2: 10, 0, 10.  Its middle point at (295, 407) lies below the curve,
    // so without markers it is a lone pixel; its marker is a circle of radius 3
    // that leaves the centre blank.
    for (bool shown : {false, true}) {
        setUpFrame(3);
        fillSet(1, {{1, 5.0}});
        fillSet(2, {{1, 10.0}, {2, 0.0}, {3, 10.0}});
        view.pointsShown = shown;
        traceCurve(scene(), 2);
        const int x = pointX(2);
        EXPECT_EQ(getPixel(canvas, x, 407), shown ? 0 : 2) << "markers " << shown;
        EXPECT_EQ(getPixel(canvas, x + 3, 407), shown ? 2 : 0) << "markers " << shown;
        // Set 1's cross is drawn too when markers are on: the trace draws the
        // markers of every set.
        EXPECT_EQ(getPixel(canvas, 63 + 2, 235 + 2), shown ? 14 : 0) << "markers " << shown;
    }
}

TEST(Curve, WaitingKeyLeavesOnlyThePointsAndStaysUnread) {
    setUpFrame(30);
    std::vector<std::pair<int, double>> points;
    for (int p = 1; p <= 30; ++p) {
        points.push_back({p, p % 3 * 4.0});
    }
    fillSet(1, points);
    pushKeyBytes({'L'});
    traceCurve(scene(), 1);
    EXPECT_EQ(litPixels(), pointPixels(1));
    EXPECT_TRUE(keyWaiting());
    EXPECT_EQ(readKey(), 'L');
}

TEST(Curve, WhiteLinesDrawTheWholeCurveInWhite) {
    setUpFrame(5);
    fillSet(1, {{1, 1.0}, {3, 9.0}, {5, 4.0}});
    view.whiteLines = true;
    traceCurve(scene(), 1);
    const std::set<Pixel> lit = litPixels();
    ASSERT_GT(lit.size(), 100u);
    for (const Pixel& pixel : lit) {
        EXPECT_EQ(getPixel(canvas, pixel.first, pixel.second), 15);
    }
}

TEST(Curve, StopsOnItsStopRequestAndNotOnTheKeyboard) {
    setUpFrame(30);
    std::vector<std::pair<int, double>> points;
    for (int p = 1; p <= 30; ++p) {
        points.push_back({p, p % 3 * 4.0});
    }
    fillSet(1, points);
    ChartScene stopping = scene();
    stopping.stopRequested = [](const Screen&) { return true; };
    traceCurve(stopping, 1);
    EXPECT_EQ(litPixels(), pointPixels(1));

    // A key waiting does not stop a trace whose request never does.
    setUpFrame(30);
    fillSet(1, points);
    traceCurve(scene(), 1);
    const std::set<Pixel> whole = litPixels();
    setUpFrame(30);
    fillSet(1, points);
    pushKeyBytes({'L'});
    ChartScene going = scene();
    going.stopRequested = [](const Screen&) { return false; };
    traceCurve(going, 1);
    EXPECT_EQ(litPixels(), whole);
    EXPECT_GT(whole.size(), pointPixels(1).size() + 100);
}

// Two wavy sets of 40 points, ready for the chart driver.
void setUpTwoSets() {
    startScreen();
    sets.pointCount = 40;
    fillSet(1, {});
    fillSet(2, {});
    for (int p = 1; p <= 40; ++p) {
        putPoint(1, p, p % 5 * 2.0 + 1);
        putPoint(2, p, p % 7 + 0.5);
    }
    view.plotType = PlotType::Curve;
}

// The pixels of the set colours (yellow, green) strictly inside the plot
// rectangle, where only points, markers and curves are drawn in them.
std::vector<std::uint8_t> setColouredPlotPixels() {
    std::vector<std::uint8_t> pixels;
    for (int y = frame.plotBottom - frame.plotHeight + 1; y < frame.plotBottom; ++y) {
        for (int x = frame.plotLeft + 1; x < frame.plotLeft + frame.plotWidth; ++x) {
            const int c = getPixel(canvas, x, y);
            pixels.push_back(static_cast<std::uint8_t>(c == 14 || c == 2 ? c : 0));
        }
    }
    return pixels;
}

TEST(CurveChart, KeyTypedBeforeTheRedrawLeavesOnlyThePointsAndStaysWaiting) {
    for (bool markers : {false, true}) {
        setUpTwoSets();
        view.pointsShown = markers;
        pushKeyBytes({'L'});
        drawChart(PlotType::Curve, scene());
        const std::vector<std::uint8_t> drawn = setColouredPlotPixels();

        // What the sets' points alone look like on this frame.
        std::fill(canvas.screen.pixels.begin(), canvas.screen.pixels.end(), 0);
        setLineStyle(canvas, LineStyle::Solid, 1);
        if (markers) {
            drawMarkers(scene());
        } else {
            for (int s = 1; s <= 2; ++s) {
                selectSetColour(canvas, view, s);
                for (int p = 1; p <= 40; ++p) {
                    putPixel(canvas, pointX(p), valueY(valueOf(s, p)), getColour(canvas));
                }
            }
        }
        EXPECT_EQ(drawn, setColouredPlotPixels()) << "markers " << markers;
        ASSERT_TRUE(keyWaiting());
        EXPECT_EQ(readKey(), 'L');
    }
}

}  // namespace
