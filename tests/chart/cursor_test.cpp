#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart_driver.h"
#include "chart/cursor.h"
#include "tests/chart/chart_fixture.h"

using namespace chart_test;

namespace {

struct Rect {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

int maxX() { return records.screen.maxX; }
int maxY() { return records.screen.maxY; }

// Where the readout box lies, as a whole (frame included).
Rect readoutArea() { return {maxX() / 10, maxY() - 43, maxX() / 3, maxY() - 2}; }

// The part of the box that every readout clears and writes again.
Rect readoutTextArea() { return {maxX() / 10, maxY() - 40, maxX() / 3, maxY() - 12}; }

bool onCross(int cx, int cy, int x, int y) {
    const int armX = maxX() / 45;
    const int armY = maxY() / 20;
    return (y == cy && x >= cx - armX && x <= cx + armX) || (x == cx && y >= cy - armY && y <= cy + armY);
}

// The screen of the mode with the plot frame of a Line chart of 47 points
// (10.08 pixels apart) with values up to 9.5, whose scale tops out at 10; or
// of values from -4 to 10.
void setUpScreen(int mode = Mode640x480, bool negative = false) {
    startScreen(mode);
    view.hasNegative = negative;
    layOutFor(negative ? ValueRange{-4.0, 10.0} : ValueRange{0.0, 9.5}, 47);
}

// Every pixel a colour from 1 to 15 that differs from its neighbours, so a
// pixel written back to the wrong place shows.
void paintPattern() {
    Screen& s = canvas.screen;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            s.pixels[static_cast<std::size_t>(y) * s.width + x] = static_cast<std::uint8_t>(1 + (x * 7 + y * 3) % 15);
        }
    }
}

std::vector<std::uint8_t> areaPixels(const Rect& r) {
    std::vector<std::uint8_t> pixels;
    for (int y = r.top; y <= r.bottom; ++y) {
        for (int x = r.left; x <= r.right; ++x) {
            pixels.push_back(static_cast<std::uint8_t>(getPixel(canvas, x, y)));
        }
    }
    return pixels;
}

// The readout box as it must look with these two texts, drawn on a blank
// screen of the same size.
std::vector<std::uint8_t> expectedReadout(const std::string& xText, const std::string& yText,
                                          const Rect& area = readoutArea()) {
    const std::vector<std::uint8_t> saved = canvas.screen.pixels;
    std::fill(canvas.screen.pixels.begin(), canvas.screen.pixels.end(), 0);
    setColour(canvas, 7);
    setLineStyle(canvas, LineStyle::Solid, 1);
    drawRectangle(canvas, maxX() / 10, maxY() - 43, 200, maxY() - 4);
    setTextJustify(canvas, HorizontalJustify::Left, VerticalJustify::Bottom);
    drawText(canvas, maxX() / 10 + 12, maxY() - 25, xText);
    drawText(canvas, maxX() / 10 + 12, maxY() - 12, yText);
    std::vector<std::uint8_t> expected = areaPixels(area);
    canvas.screen.pixels = saved;
    return expected;
}

// Empty when the readout area on the screen shows these texts; otherwise the
// expected and the actual rows side by side, one hex digit a pixel.
std::string readoutMismatch(const std::string& xText, const std::string& yText, const Rect& area = readoutArea()) {
    const std::vector<std::uint8_t> expected = expectedReadout(xText, yText, area);
    const std::vector<std::uint8_t> actual = areaPixels(area);
    if (expected == actual) {
        return "";
    }
    const int width = area.right - area.left + 1;
    std::string out = "expected \"" + xText + "\" / \"" + yText + "\" | actual\n";
    auto row = [&](const std::vector<std::uint8_t>& pixels, int y) {
        std::string text;
        for (int x = 0; x < width; ++x) {
            const int c = pixels[static_cast<std::size_t>(y) * width + x];
            text += c == 0 ? '.' : "0123456789abcdef"[c];
        }
        return text;
    };
    for (int y = 0; y <= area.bottom - area.top; ++y) {
        out += row(expected, y) + " | " + row(actual, y) + "\n";
    }
    return out;
}

TEST(Crosshair, SaveAndEraseCoverBothBarsOnEachScreen) {
    const struct {
        int mode;
        int armX;
        int armY;
    } cases[] = {{Mode640x480, 14, 23}, {Mode640x350, 14, 17}};
    for (const auto& c : cases) {
        setUpScreen(c.mode);
        paintPattern();
        const std::vector<std::uint8_t> pattern = canvas.screen.pixels;
        crosshair(cursorScene(), 300, 200, CrosshairMode::Save);
        std::fill(canvas.screen.pixels.begin(), canvas.screen.pixels.end(), 0);
        crosshair(cursorScene(), 300, 200, CrosshairMode::Erase);
        const Screen& s = canvas.screen;
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * s.width + x;
                const bool inside = (y == 200 && x >= 300 - c.armX && x <= 300 + c.armX) ||
                                    (x == 300 && y >= 200 - c.armY && y <= 200 + c.armY);
                ASSERT_EQ(s.pixels[i], inside ? pattern[i] : 0) << "mode " << c.mode << " at " << x << "," << y;
            }
        }
    }
}

TEST(Crosshair, ShowThenHideLeavesEverythingOutsideTheReadoutAsItWas) {
    for (int mode : {Mode640x480, Mode640x350}) {
        setUpScreen(mode);
        paintPattern();
        const std::vector<std::uint8_t> before = canvas.screen.pixels;
        showCursor(cursorScene(), 250, 150);
        EXPECT_FALSE(view.cursorHidden);
        EXPECT_NE(canvas.screen.pixels, before);
        hideCursor(cursorScene());
        EXPECT_TRUE(view.cursorHidden);
        const Rect area = readoutArea();
        const Screen& s = canvas.screen;
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * s.width + x;
                ASSERT_EQ(s.pixels[i], area.contains(x, y) ? 0 : before[i]) << "mode " << mode << " at " << x << "," << y;
            }
        }
    }
}

TEST(Crosshair, DrawsDottedLightCyanBarsAroundAnUntouchedCentre) {
    setUpScreen();
    showCursor(cursorScene(), 300, 200);
    int cyan = 0;
    int gaps = 0;
    for (int x = 300 - 14; x <= 300 + 14; ++x) {
        if (x != 300) {
            (getPixel(canvas, x, 200) == 11 ? cyan : gaps)++;
        }
    }
    for (int y = 200 - 23; y <= 200 + 23; ++y) {
        if (y != 200) {
            (getPixel(canvas, 300, y) == 11 ? cyan : gaps)++;
        }
    }
    EXPECT_EQ(getPixel(canvas, 300, 200), 0);
    EXPECT_GT(cyan, 10);
    EXPECT_GT(gaps, 10) << "the bars are not dotted";
    EXPECT_EQ(getPixel(canvas, 300 - 15, 200), 0);
    EXPECT_EQ(getPixel(canvas, 300, 200 + 24), 0);
    EXPECT_EQ(view.cursorX, 300);
    EXPECT_EQ(view.cursorY, 200);
}

TEST(Crosshair, MoveTouchesOnlyTheTwoCrossesAndTheReadout) {
    setUpScreen();
    paintPattern();
    const std::vector<std::uint8_t> before = canvas.screen.pixels;
    showCursor(cursorScene(), 300, 200);
    moveCursor(cursorScene(), 1, 0);
    ASSERT_EQ(view.cursorX, 301);
    const Rect area = readoutArea();
    const Screen& s = canvas.screen;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * s.width + x;
            if (onCross(301, 200, x, y) || area.contains(x, y)) {
                continue;
            }
            // The old cross is written back, everything else never changed.
            ASSERT_EQ(s.pixels[i], before[i]) << x << "," << y;
        }
    }
    // The readout shows the new place only: the old texts were cleared.
    // (301 - 63) / 10.08 + 1 and (407 - 200) / 344 * 10.
    EXPECT_EQ(readoutMismatch("x: 24.611", "y: 6.017", readoutTextArea()), "");
}

TEST(Crosshair, EdgeRuleRefusesMovesOutOfThePlot) {
    // The plot runs from (63, 63) to (567, 407).
    const struct {
        int startX, startY;
        int dx, dy;
        bool moves;
    } cases[] = {
        {63, 200, -1, 0, false},    // Left at the y axis
        {64, 200, -1, 0, true},
        {66, 200, -5, 0, false},    // Ctrl+Left is not shortened
        {68, 200, -5, 0, true},
        {300, 407, 0, 1, false},    // Down at the bottom edge
        {300, 402, 0, 5, true},     // Page Down reaches it exactly
        {300, 403, 0, 5, false},
        {300, 63, 0, -1, false},    // Up at the top edge
        {300, 67, 0, -5, false},
        {300, 68, 0, -5, true},
        {567, 200, 1, 0, false},    // Right at the right edge
        {566, 200, 1, 0, true},
        {563, 200, 5, 0, false},
        {562, 200, 5, 0, true},
        // Only the side the move goes toward is checked.
        {601, 200, -1, 0, true},
        {20, 200, 1, 0, true},
        {300, 30, 0, 5, true},
        {300, 450, 0, -1, true},
    };
    for (const auto& c : cases) {
        setUpScreen();
        view.cursorX = c.startX;
        view.cursorY = c.startY;
        moveCursor(cursorScene(), c.dx, c.dy);
        const int toX = c.startX + c.dx;
        const int toY = c.startY + c.dy;
        EXPECT_EQ(view.cursorX, c.moves ? toX : c.startX) << "move " << c.dx << "," << c.dy << " to " << toX << "," << toY;
        EXPECT_EQ(view.cursorY, c.moves ? toY : c.startY) << "move " << c.dx << "," << c.dy << " to " << toX << "," << toY;
        EXPECT_EQ(view.cursorHidden, !c.moves);
    }
}

TEST(Crosshair, ThreeLeftsReachTheAxisWhereCtrlLeftIsRefused) {
    setUpScreen();
    showCursor(cursorScene(), 63 + 3, 200);
    moveCursor(cursorScene(), -5, 0);
    EXPECT_EQ(view.cursorX, 66);
    for (int i = 0; i < 4; ++i) {
        moveCursor(cursorScene(), -1, 0);
    }
    EXPECT_EQ(view.cursorX, 63);
}

TEST(Crosshair, MovesDoNothingOnAPieChart) {
    setUpScreen();
    paintPattern();
    const std::vector<std::uint8_t> before = canvas.screen.pixels;
    view.plotType = PlotType::Pie;
    moveCursor(cursorScene(), 1, 0);
    EXPECT_EQ(view.cursorX, 319);
    EXPECT_TRUE(view.cursorHidden);
    EXPECT_EQ(canvas.screen.pixels, before);
}

TEST(Crosshair, FirstMoveWritesNothingBackAtTheCentre) {
    setUpScreen();
    paintPattern();
    // Saved pixels from some earlier crosshair must not be put back while the
    // cursor is hidden.
    crosshair(cursorScene(), 200, 100, CrosshairMode::Save);
    std::fill(canvas.screen.pixels.begin(), canvas.screen.pixels.end(), 0);
    moveCursor(cursorScene(), 1, 0);
    for (int x = 319 - 14; x <= 319 + 14; ++x) {
        if (!onCross(320, 239, x, 239)) {
            EXPECT_EQ(getPixel(canvas, x, 239), 0) << x;
        }
    }
    for (int y = 239 - 23; y <= 239 + 23; ++y) {
        if (!onCross(320, 239, 319, y)) {
            EXPECT_EQ(getPixel(canvas, 319, y), 0) << y;
        }
    }
}

TEST(Readout, ValuesComeBackFromThePixelPosition) {
    struct Case {
        bool negative;
        int x, y;
        std::string xText, yText;
    };
    const Case cases[] = {
        {false, 63, 407, "x: 1", "y: 0"},        // on the y axis, at zero
        {false, 73, 63, "x: 1.992", "y: 10"},    // point 2's column, the top edge
        {false, 68, 235, "x: 1.496", "y: 5"},
        // yMin -4, span 14: the bottom edge reads yMin, the top yMin + span.
        {true, 63, 407, "x: 1", "y:-4"},
        {true, 63, 63, "x: 1", "y: 10"},
        {true, 63, 309, "x: 1", "y:-0.012"},  // one pixel off the zero line
        {true, 63, 337, "x: 1", "y:-1.151"},
    };
    for (const Case& c : cases) {
        setUpScreen(Mode640x480, c.negative);
        ASSERT_EQ(frame.zeroY, c.negative ? 309 : 407);
        showCursor(cursorScene(), c.x, c.y);
        EXPECT_EQ(readoutMismatch(c.xText, c.yText), "")
            << "at " << c.x << "," << c.y << ": want " << c.xText << " / " << c.yText;
    }
}

TEST(Readout, CountsFromTheNumberOfTheFirstPointKept) {
    setUpScreen(Mode640x480, false);
    frame.firstPointNumber = 6401;
    showCursor(cursorScene(), 73, 63);
    EXPECT_EQ(readoutMismatch("x: 6401.992", "y: 10"), "");
}

TEST(Readout, SitsAtTheBottomOfEachScreen) {
    for (int mode : {Mode640x480, Mode640x350}) {
        setUpScreen(mode);
        showCursor(cursorScene(), 83, frame.plotBottom - frame.plotHeight / 2);
        EXPECT_EQ(readoutMismatch("x: 2.984", "y: 5"), "") << "mode " << mode;
        EXPECT_EQ(getPixel(canvas, maxX() / 10, maxY() - 43), 7) << "mode " << mode;
        EXPECT_EQ(getPixel(canvas, 200, maxY() - 4), 7) << "mode " << mode;
    }
}

TEST(Readout, LeavesTheValuesOutBeforeAnyPlotWasLaidOut) {
    // Disk mode shows pies first: no plot frame yet, nothing to divide by.
    startScreen();
    fillSets({{1, 2}});
    drawKind(PlotType::Pie);
    ASSERT_EQ(frame.xStep, 0);
    clearViewport(canvas);  // the help line of the pie runs through the readout box
    showCursor(cursorScene(), view.cursorX, view.cursorY);
    EXPECT_FALSE(view.cursorHidden);
    EXPECT_EQ(readoutMismatch("x:", "y:"), "");
    hideCursor(cursorScene());
    EXPECT_TRUE(view.cursorHidden);
}

TEST(Crosshair, MoveNeverRedrawsTheChart) {
    startScreen();
    fillSets({{1, 4, 2}});
    view.cursorHidden = false;
    drawChart(PlotType::Line, scene());
    ASSERT_FALSE(view.cursorHidden);
    // A pixel the chart never draws: a redraw would wipe it.
    putPixel(canvas, 500, 100, 13);
    for (int i = 0; i < 5; ++i) {
        moveCursor(cursorScene(), 1, 0);
    }
    EXPECT_EQ(view.cursorX, 319 + 5);
    EXPECT_EQ(getPixel(canvas, 500, 100), 13);
}

}  // namespace
