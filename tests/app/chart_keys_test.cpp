// The key loop driving the charts on the screen: the cursor keys over a
// finished chart, and the keys that redraw a curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/run_scene.h"
#include "app/key_loop.h"
#include "app/program.h"
#include "app/run_state.h"
#include "chart/chart_driver.h"
#include "chart/plot_layout.h"
#include "data/data_sets.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "tests/app/driven_run.h"
#include "tests/support/colour_count.h"

namespace {

// All four edges are inside the rectangle, so one with left equal to right is still one pixel
// wide. areaPixels walks the same inclusive bounds.
struct Rect {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// An extended key typed `count` times.
std::vector<std::uint8_t> repeatedExtended(std::uint8_t scanCode, int count) {
    // An extended key is two bytes, a 0 and then the scan code, so a count of 3 gives six bytes
    // and a count of 0 an empty list.
    std::vector<std::uint8_t> keys;
    for (int i = 0; i < count; ++i) {
        keys.push_back(0);
        keys.push_back(scanCode);
    }
    return keys;
}

// A chart on a run state of the test's own, and the keys typed over it.
class KeysOnAChart : public ::testing::Test {
protected:
    // The part of the screen the cursor's readout may change for good. With maxX 639 and maxY 479
    // it spans x 63 to 213 and y 436 to 477.
    Rect readoutArea() { return {run.program.screen.maxX / 10, run.program.screen.maxY - 43, run.program.screen.maxX / 3, run.program.screen.maxY - 2}; }
    Rect readoutTextArea() { return {run.program.screen.maxX / 10, run.program.screen.maxY - 40, run.program.screen.maxX / 3, run.program.screen.maxY - 12}; }

    std::vector<std::uint8_t> areaPixels(const Rect& r) {
        std::vector<std::uint8_t> pixels;
        for (int y = r.top; y <= r.bottom; ++y) {
            for (int x = r.left; x <= r.right; ++x) {
                pixels.push_back(static_cast<std::uint8_t>(getPixel(run.canvas, x, y)));
            }
        }
        return pixels;
    }

    // A three-point Line chart as start-up leaves it.
    void setUpLineChart() {
        // ASSERT macros return from the function they stand in, so a helper using them has to
        // return void.
        ASSERT_TRUE(startDrivenRun(run));
        run.sets.pointCount = 3;
        prepareSet(run.sets, 1);
        setPoint(run.sets, 1, 1, 1.0);
        setPoint(run.sets, 1, 2, 4.0);
        setPoint(run.sets, 1, 3, 2.0);
        run.sets.setCount = 1;
        // Worked out once the points and the set count are in place, because it is read from
        // run.sets; with 1, 4 and 2 it comes out false.
        run.view.hasNegative = hasNegativeValue(run.sets);
        drawChart(PlotType::Line, chartScene(run));
    }

    // Types the keys and runs the key loop until no key is left.
    void typeKeys(const std::vector<std::uint8_t>& keys) {
        // The keys are queued before the loop starts, since the loop ends when none is left. The
        // run keeps its state, so a second call goes on where the first stopped.
        pushKeyBytes(keys);
        keyLoop(run);
    }

    // Two wavy sets of 40 points, shown as a Curve chart.
    void setUpTwoSets() {
        ASSERT_TRUE(startDrivenRun(run));
        run.sets.pointCount = 40;
        run.sets.setCount = 2;
        prepareSet(run.sets, 1);
        prepareSet(run.sets, 2);
        for (int p = 1; p <= 40; ++p) {
            // The two sets repeat with different periods: the first cycles through 3, 5, 7, 9, 1
            // and the second through 1.5 up to 6.5 and then 0.5, so the curves bend often.
            setPoint(run.sets, 1, p, p % 5 * 2.0 + 1);
            setPoint(run.sets, 2, p, p % 7 + 0.5);
        }
        // Only the type is set here. The test draws the chart itself, which lets it queue a key or
        // change the smoothness first.
        run.view.plotType = PlotType::Curve;
    }

    // The run the test drives and looks into.
    RunState run;
};

class CursorKeys : public KeysOnAChart {};
class CurveKeys : public KeysOnAChart {};

TEST_F(CursorKeys, ShowMoveAndHideLeaveTheChartAsItWas) {
    setUpLineChart();
    const std::vector<std::uint8_t> chart = run.canvas.screen.pixels;
    typeKeys({'H', 0, 0x4D, 0, 0x73, 0, 0x51});  // H, Right, Ctrl+Left, Page Down
    EXPECT_FALSE(run.view.cursorHidden);
    // From 319, Right adds one pixel and Ctrl+Left takes off five, which gives 315. Page Down
    // moves the other coordinate from 239 to 244.
    EXPECT_EQ(run.view.cursorX, 319 + 1 - 5);
    EXPECT_EQ(run.view.cursorY, 239 + 5);
    EXPECT_GT(countColour(run.canvas.screen, 11), 10);
    typeKeys({'h'});
    EXPECT_TRUE(run.view.cursorHidden);
    const Rect area = readoutArea();
    const Screen& s = run.canvas.screen;
    // Hiding the cursor has to restore each pixel outside the readout; the readout itself is left
    // out of the comparison.
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            if (!area.contains(x, y)) {
                const std::size_t i = static_cast<std::size_t>(y) * s.width + x;
                ASSERT_EQ(s.pixels[i], chart[i]) << x << "," << y;
            }
        }
    }
}

TEST_F(CursorKeys, CtrlLeftRefusedThreePixelsFromTheAxis) {
    setUpLineChart();
    // 253 single steps bring the cursor from 319 to 66. A five-pixel jump would land on 61, so it
    // is refused whole and not shortened, while single steps still go on to 63 and stop there
    // although four were typed.
    typeKeys(repeatedExtended(0x4B, 319 - 66));
    ASSERT_EQ(run.view.cursorX, 66);
    typeKeys({0, 0x73});
    EXPECT_EQ(run.view.cursorX, 66);
    typeKeys(repeatedExtended(0x4B, 4));
    EXPECT_EQ(run.view.cursorX, 63);
}

TEST_F(CursorKeys, BarChartsDropTheCrosshairAndLineChartsBringItBack) {
    setUpLineChart();
    typeKeys({'H', 0, 0x48});
    ASSERT_FALSE(run.view.cursorHidden);
    const std::vector<std::uint8_t> readout = areaPixels(readoutTextArea());
    typeKeys({'B'});
    // The crosshair's colour is gone from the bar chart, yet cursorHidden stays false. That flag
    // is what lets the next line chart show the crosshair again at its old place.
    EXPECT_EQ(countColour(run.canvas.screen, 11), 0);
    EXPECT_FALSE(run.view.cursorHidden);
    typeKeys({'L'});
    EXPECT_GT(countColour(run.canvas.screen, 11), 10);
    EXPECT_EQ(run.view.cursorY, 238);
    EXPECT_EQ(areaPixels(readoutTextArea()), readout);
    typeKeys({'C'});
    EXPECT_GT(countColour(run.canvas.screen, 11), 10);
}

TEST_F(CurveKeys, AKeyTypedDuringTheTraceIsTheNextCommand) {
    setUpTwoSets();
    // Queued before drawing, so the key is already waiting while the curve is traced. Drawing must
    // leave it in the queue, and typeKeys with no keys then lets the loop take it.
    pushKeyBytes({'L'});
    drawChart(PlotType::Curve, chartScene(run));
    ASSERT_TRUE(keyWaiting());
    typeKeys({});
    EXPECT_EQ(run.view.plotType, PlotType::Line) << "the waiting key was not the next command";
}

TEST_F(CurveKeys, SharperKernelRedrawsTheCurveCloserToThePoints) {
    setUpTwoSets();
    run.view.smoothness = 4;
    drawChart(PlotType::Curve, chartScene(run));
    const std::vector<std::uint8_t> sharper = run.canvas.screen.pixels;

    // Setting up again starts a second run at the usual smoothness, so the picture drawn directly
    // at 4 can be compared with the one reached by typing a minus.
    setUpTwoSets();
    drawChart(PlotType::Curve, chartScene(run));
    const std::vector<std::uint8_t> before = run.canvas.screen.pixels;
    typeKeys({'-'});
    EXPECT_EQ(run.view.smoothness, 4);
    EXPECT_EQ(run.canvas.screen.pixels, sharper);
    EXPECT_NE(run.canvas.screen.pixels, before);
    typeKeys({'+'});
    EXPECT_EQ(run.canvas.screen.pixels, before);
}

}  // namespace
