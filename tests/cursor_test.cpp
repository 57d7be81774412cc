/*
 * Checks the crosshair and its readout pixel by pixel, first through showCursor, moveCursor and
 * hideCursor, then through typed keys and the key loop. The early tests write the plot frame by
 * hand, so that positions and values follow from round numbers; the later ones let drawChart lay
 * it out. The functions under test share the screen, the frame, the view and the pixels saved
 * under the cross, so set-up starts with a full reset. Many tests paint a known pattern, act, and
 * compare the screen with a copy taken before. The readout is compared with a box drawn anew from
 * the expected texts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/key_loop.h"
#include "app/program.h"
#include "app/view_state.h"
#include "chart/chart_driver.h"
#include "chart/cursor.h"
#include "chart/plot_frame.h"
#include "data/data_sets.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"
#include "platform/screen.h"

namespace {

// A rectangle whose four edges all belong to it, so its width is right - left + 1.
struct Rect {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Where the readout box lies, as a whole (frame included).
Rect readoutArea() { return {program.maxX / 10, program.maxY - 43, program.maxX / 3, program.maxY - 2}; }

// The part of the box that every readout clears and writes again.
Rect readoutTextArea() { return {program.maxX / 10, program.maxY - 40, program.maxX / 3, program.maxY - 12}; }

// Tells whether a pixel lies on either bar of a cross at (cx, cy), the centre included. The arms
// scale with the screen: with maxX 639 and maxY 479 they are 14 and 23 pixels long.
bool onCross(int cx, int cy, int x, int y) {
    const int armX = program.maxX / 45;
    const int armY = program.maxY / 20;
    return (y == cy && x >= cx - armX && x <= cx + armX) || (x == cx && y >= cy - armY && y <= cy + armY);
}

// The screen of the mode with the plot frame of a non-negative chart whose
// points lie 10 pixels apart and whose scale tops out at 10.
void setUpScreen(int mode = Mode640x480) {
    // The reset comes before the frame fields are written, or it would wipe them. A failed ASSERT
    // below leaves only this helper, not the test that called it.
    resetAllState();
    ASSERT_EQ(initGraphics(mode, PresenterOptions{}), GraphicsOk);
    initialiseState();
    const bool vga = mode == Mode640x480;
    // The plot spans x from 63 to 63 + 504 = 567. On the taller screen it spans y from 407 - 344 =
    // 63 to 407, on the other from 42 to 290.
    frame.plotLeft = 63;
    frame.plotWidth = 504;
    frame.plotBottom = vga ? 407 : 290;
    frame.plotHeight = vga ? 344 : 248;
    frame.zeroY = frame.plotBottom;
    frame.xStep = 10;
    frame.yMin = 0;
    frame.yMax = 10;
    frame.ySpan = 10;
    frame.yTopValue = 10;
    frame.labelDecimals = 3;
}

// Every pixel a colour from 1 to 15 that differs from its neighbours, so a
// pixel written back to the wrong place shows.
void paintPattern() {
    Screen& s = screen();
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            // One step right adds 7 and one step down adds 3, modulo 15, so neighbours differ. The
            // added 1 keeps 0 out, so a cleared pixel can't pass for a painted one.
            s.pixels[static_cast<std::size_t>(y) * s.width + x] = static_cast<std::uint8_t>(1 + (x * 7 + y * 3) % 15);
        }
    }
}

// Copies the area row by row from the top, the order in which readoutMismatch splits it into rows
// again.
std::vector<std::uint8_t> areaPixels(const Rect& r) {
    std::vector<std::uint8_t> pixels;
    for (int y = r.top; y <= r.bottom; ++y) {
        for (int x = r.left; x <= r.right; ++x) {
            pixels.push_back(static_cast<std::uint8_t>(getPixel(x, y)));
        }
    }
    return pixels;
}

// The readout box as it must look with these two texts, drawn on a blank
// screen of the same size.
std::vector<std::uint8_t> expectedReadout(const std::string& xText, const std::string& yText,
                                          const Rect& area = readoutArea()) {
    // The real picture is set aside and put back at the end, so a check can be made in the middle
    // of a test. Only the pixels are restored; the colour, line style and text justification set
    // below stay as they are.
    const std::vector<std::uint8_t> saved = screen().pixels;
    std::fill(screen().pixels.begin(), screen().pixels.end(), 0);
    setColour(7);
    setLineStyle(LineStyle::Solid, 1);
    // The frame ends at x = 200, while the compared area goes on to maxX / 3 = 213. Anything drawn
    // to the right of the box therefore counts as a mismatch.
    drawRectangle(program.maxX / 10, program.maxY - 43, 200, program.maxY - 4);
    setTextJustify(HorizontalJustify::Left, VerticalJustify::Bottom);
    drawText(program.maxX / 10 + 12, program.maxY - 25, xText);
    drawText(program.maxX / 10 + 12, program.maxY - 12, yText);
    std::vector<std::uint8_t> expected = areaPixels(area);
    screen().pixels = saved;
    return expected;
}

// Empty when the readout area on the screen shows these texts; otherwise the
// expected and the actual rows side by side, one hex digit a pixel.
std::string readoutMismatch(const std::string& xText, const std::string& yText, const Rect& area = readoutArea()) {
    const std::vector<std::uint8_t> expected = expectedReadout(xText, yText, area);
    const std::vector<std::uint8_t> actual = areaPixels(area);
    // An empty string means a match, so callers compare with "" and a failure prints both
    // pictures.
    if (expected == actual) {
        return "";
    }
    const int width = area.right - area.left + 1;
    std::string out = "expected \"" + xText + "\" / \"" + yText + "\" | actual\n";
    // Turns one row of pixels into text, a dot for colour 0 and a hex digit for the others.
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
        const std::vector<std::uint8_t> pattern = screen().pixels;
        crosshair(300, 200, CrosshairMode::Save);
        // Blanks the screen between saving and erasing, so whatever isn't 0 afterwards was written
        // back from the saved pixels.
        std::fill(screen().pixels.begin(), screen().pixels.end(), 0);
        crosshair(300, 200, CrosshairMode::Erase);
        const Screen& s = screen();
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
        const std::vector<std::uint8_t> before = screen().pixels;
        showCursor(250, 150);
        EXPECT_FALSE(view.cursorHidden);
        // Makes sure that the cursor was drawn at all; otherwise the comparison after hiding would
        // prove little.
        EXPECT_NE(screen().pixels, before);
        hideCursor();
        EXPECT_TRUE(view.cursorHidden);
        const Rect area = readoutArea();
        const Screen& s = screen();
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * s.width + x;
                // Hiding clears the readout area to 0 instead of restoring it, so the pattern is
                // expected only outside that area.
                ASSERT_EQ(s.pixels[i], area.contains(x, y) ? 0 : before[i]) << "mode " << mode << " at " << x << "," << y;
            }
        }
    }
}

TEST(Crosshair, DrawsDottedLightCyanBarsAroundAnUntouchedCentre) {
    setUpScreen();
    showCursor(300, 200);
    int cyan = 0;
    int gaps = 0;
    // Walks both bars without their shared centre, 28 + 46 = 74 pixels, and sorts them into dots
    // and gaps.
    for (int x = 300 - 14; x <= 300 + 14; ++x) {
        if (x != 300) {
            (getPixel(x, 200) == 11 ? cyan : gaps)++;
        }
    }
    for (int y = 200 - 23; y <= 200 + 23; ++y) {
        if (y != 200) {
            (getPixel(300, y) == 11 ? cyan : gaps)++;
        }
    }
    EXPECT_EQ(getPixel(300, 200), 0);
    EXPECT_GT(cyan, 10);
    EXPECT_GT(gaps, 10) << "the bars are not dotted";
    // One pixel beyond the left arm and, below, one beyond the lower arm: both must be untouched.
    EXPECT_EQ(getPixel(300 - 15, 200), 0);
    EXPECT_EQ(getPixel(300, 200 + 24), 0);
    EXPECT_EQ(view.cursorX, 300);
    EXPECT_EQ(view.cursorY, 200);
}

TEST(Crosshair, MoveTouchesOnlyTheTwoCrossesAndTheReadout) {
    setUpScreen();
    paintPattern();
    const std::vector<std::uint8_t> before = screen().pixels;
    showCursor(300, 200);
    // moveCursor picks the edge to check from the last key, so a test that calls it directly has
    // to set this first. 0x4D is Right.
    view.lastKey = 0x4D;
    // The readout checked at the end follows from this place: x is (301 - 63) / 10 + 1 = 24.8, and
    // y is (407 - 200) / 344 * 10 = 6.017.
    moveCursor(301, 200);
    ASSERT_EQ(view.cursorX, 301);
    const Rect area = readoutArea();
    const Screen& s = screen();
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
    EXPECT_EQ(readoutMismatch("x: 24.8", "y: 6.017", readoutTextArea()), "");
}

TEST(Crosshair, EdgeRuleRefusesMovesOutOfThePlot) {
    // The plot runs from (63, 63) to (567, 407).
    const struct {
        int startX, startY;
        // The key that moveCursor believes was pressed. The Ctrl+arrow values here, 0x53 and 0x54,
        // are 0x20 lower than the scan codes 0x73 and 0x74 that typed keys use.
        std::uint8_t lastKey;
        int toX, toY;
        // Whether the move is accepted. The edges themselves belong to the plot: from 68 a step of
        // 5 reaches 63 and is allowed, from 66 it would end at 61 and is refused whole.
        bool moves;
    } cases[] = {
        {63, 200, 0x4B, 62, 200, false},     // Left at the y axis
        {64, 200, 0x4B, 63, 200, true},
        {66, 200, 0x53, 61, 200, false},     // Ctrl+Left is not shortened
        {68, 200, 0x53, 63, 200, true},
        {300, 407, 0x50, 300, 408, false},   // Down at the bottom edge
        {300, 402, 0x51, 300, 407, true},    // Page Down reaches it exactly
        {300, 403, 0x51, 300, 408, false},
        {300, 63, 0x48, 300, 62, false},     // Up at the top edge
        {300, 67, 0x49, 300, 62, false},
        {300, 68, 0x49, 300, 63, true},
        {567, 200, 0x4D, 568, 200, false},   // Right at the right edge
        {566, 200, 0x4D, 567, 200, true},
        {563, 200, 0x54, 568, 200, false},
        {562, 200, 0x54, 567, 200, true},
        // Only the side the key moves toward is checked.
        {300, 200, 0x4B, 600, 200, true},
    };
    for (const auto& c : cases) {
        setUpScreen();
        view.cursorX = c.startX;
        view.cursorY = c.startY;
        view.lastKey = c.lastKey;
        moveCursor(c.toX, c.toY);
        EXPECT_EQ(view.cursorX, c.moves ? c.toX : c.startX) << "key " << int(c.lastKey) << " to " << c.toX << "," << c.toY;
        EXPECT_EQ(view.cursorY, c.moves ? c.toY : c.startY) << "key " << int(c.lastKey) << " to " << c.toX << "," << c.toY;
        // The cursor starts hidden, and an accepted move shows it. A refused one must leave it
        // hidden as well as in place.
        EXPECT_EQ(view.cursorHidden, !c.moves);
    }
}

TEST(Crosshair, ThreeLeftsReachTheAxisWhereCtrlLeftIsRefused) {
    setUpScreen();
    showCursor(63 + 3, 200);
    view.lastKey = 0x53;
    // 66 - 5 = 61 lies left of the axis at 63, so the cursor stays.
    moveCursor(view.cursorX - 5, view.cursorY);
    EXPECT_EQ(view.cursorX, 66);
    view.lastKey = 0x4B;
    // Three steps reach 63; the fourth is there to be refused.
    for (int i = 0; i < 4; ++i) {
        moveCursor(view.cursorX - 1, view.cursorY);
    }
    EXPECT_EQ(view.cursorX, 63);
}

TEST(Crosshair, MovesDoNothingOnAPieChart) {
    setUpScreen();
    paintPattern();
    const std::vector<std::uint8_t> before = screen().pixels;
    view.plotType = PlotType::Pie;
    view.lastKey = 0x4D;
    moveCursor(view.cursorX + 1, view.cursorY);
    // 319 is the start position in the middle of the screen, so the move was ignored.
    EXPECT_EQ(view.cursorX, 319);
    EXPECT_TRUE(view.cursorHidden);
    EXPECT_EQ(screen().pixels, before);
}

TEST(Crosshair, FirstMoveWritesNothingBackAtTheCentre) {
    setUpScreen();
    paintPattern();
    // Saved pixels from some earlier crosshair must not be put back while the
    // cursor is hidden.
    crosshair(200, 100, CrosshairMode::Save);
    // On a blank screen any pixel written back from the saved pattern shows, as the pattern has no
    // 0.
    std::fill(screen().pixels.begin(), screen().pixels.end(), 0);
    view.lastKey = 0x4D;
    moveCursor(320, 239);
    for (int x = 319 - 14; x <= 319 + 14; ++x) {
        // Pixels of the new cross are left out. It covers x = 306 to 334 in this row, so only x =
        // 305 is left to check; the column below gives many more.
        if (!onCross(320, 239, x, 239)) {
            EXPECT_EQ(getPixel(x, 239), 0) << x;
        }
    }
    for (int y = 239 - 23; y <= 239 + 23; ++y) {
        if (!onCross(320, 239, 319, y)) {
            EXPECT_EQ(getPixel(319, y), 0) << y;
        }
    }
}

TEST(Readout, ValuesComeBackFromThePixelPosition) {
    struct Case {
        bool negative;
        int x, y;
        std::string xText, yText;
    };
    // x counts from 1 at the axis: pixel 68 gives (68 - 63) / 10 + 1 = 1.5. Without negative data
    // y is the height above the bottom edge times the scale: (407 - 235) / 344 * 10 = 5. With it,
    // yMin is added: 98 / 344 * 14 - 4 = -0.012 at row 309. A minus sign takes the place of the
    // blank after "y:".
    const Case cases[] = {
        {false, 63, 407, "x: 1", "y: 0"},      // on the y axis, at zero
        {false, 73, 63, "x: 2", "y: 10"},      // one step right, the top edge
        {false, 68, 235, "x: 1.5", "y: 5"},
        // yMin -4, span 14: the bottom edge reads yMin, the top yMin + span.
        {true, 63, 407, "x: 1", "y:-4"},
        {true, 63, 63, "x: 1", "y: 10"},
        {true, 63, 309, "x: 1", "y:-0.012"},  // one pixel off the zero line
        {true, 63, 337, "x: 1", "y:-1.151"},
    };
    for (const Case& c : cases) {
        setUpScreen();
        if (c.negative) {
            view.hasNegative = true;
            frame.yMin = -4;
            frame.yMax = 10;
            frame.ySpan = 14;
            // The zero line lies 4 / 14 of the height above the bottom edge: 407 - 98.3 = 308.7,
            // rounded to 309. That rounding is why the readout on this row isn't exactly 0.
            frame.zeroY = 309;
            frame.yTopValue = 0;  // not used with negative data
        }
        showCursor(c.x, c.y);
        EXPECT_EQ(readoutMismatch(c.xText, c.yText), "")
            << "at " << c.x << "," << c.y << ": want " << c.xText << " / " << c.yText;
    }
}

TEST(Readout, SitsAtTheBottomOfEachScreen) {
    for (int mode : {Mode640x480, Mode640x350}) {
        setUpScreen(mode);
        // Chosen to give whole numbers on both screens: (83 - 63) / 10 + 1 = 3, and half the plot
        // height is 5.
        showCursor(83, frame.plotBottom - frame.plotHeight / 2);
        EXPECT_EQ(readoutMismatch("x: 3", "y: 5"), "") << "mode " << mode;
        // Two opposite corners of the frame, checked on the real screen without the help of
        // expectedReadout.
        EXPECT_EQ(getPixel(program.maxX / 10, program.maxY - 43), 7) << "mode " << mode;
        EXPECT_EQ(getPixel(200, program.maxY - 4), 7) << "mode " << mode;
    }
}

TEST(Readout, LeavesTheValuesOutBeforeAnyPlotWasLaidOut) {
    // Disk mode shows pies first: no plot frame yet, nothing to divide by.
    resetAllState();
    ASSERT_EQ(initGraphics(Mode640x480, PresenterOptions{}), GraphicsOk);
    initialiseState();
    // setUpScreen is avoided here on purpose, as it would fill in the frame that has to be empty
    // for this case.
    view.plotType = PlotType::Pie;
    showCursor(view.cursorX, view.cursorY);
    EXPECT_FALSE(view.cursorHidden);
    EXPECT_EQ(readoutMismatch("x:", "y:"), "");
    hideCursor();
    EXPECT_TRUE(view.cursorHidden);
}

TEST(Crosshair, MoveNeverRedrawsTheChart) {
    resetAllState();
    ASSERT_EQ(initGraphics(Mode640x480, PresenterOptions{}), GraphicsOk);
    initialiseState();
    dataSets.pointCount = 3;
    prepareSet(1);
    setPoint(1, 1, 1.0);
    setPoint(1, 2, 4.0);
    setPoint(1, 3, 2.0);
    dataSets.setCount = 1;
    // Set before drawing, so that the chart itself draws the crosshair and saves the pixels under
    // it.
    view.cursorHidden = false;
    drawChart(PlotType::Line);
    ASSERT_FALSE(view.cursorHidden);
    // A pixel the chart never draws: a redraw would wipe it.
    putPixel(500, 100, 13);
    view.lastKey = 0x4D;
    for (int i = 0; i < 5; ++i) {
        moveCursor(view.cursorX + 1, view.cursorY);
    }
    // Proves that the five moves were accepted, without which the pixel check below would say
    // nothing.
    EXPECT_EQ(view.cursorX, 319 + 5);
    EXPECT_EQ(getPixel(500, 100), 13);
}

// A three-point Line chart as start-up leaves it.
void setUpLineChart() {
    // Unlike setUpScreen, the frame comes from drawChart, so the key tests run on a layout the
    // program made itself.
    resetAllState();
    ASSERT_EQ(initGraphics(Mode640x480, PresenterOptions{}), GraphicsOk);
    initialiseState();
    dataSets.pointCount = 3;
    prepareSet(1);
    setPoint(1, 1, 1.0);
    setPoint(1, 2, 4.0);
    setPoint(1, 3, 2.0);
    dataSets.setCount = 1;
    drawChart(PlotType::Line);
}

// Types the keys and runs the key loop until it wants one more.
void typeKeys(const std::vector<std::uint8_t>& keys) {
    // The keys must be waiting before the loop starts. When they run out the loop ends by throwing
    // ProgramEnd, which is swallowed here. Screen and view keep their state, so a test can check
    // them and then type more keys.
    pushKeyBytes(keys);
    try {
        keyLoop();
    } catch (const ProgramEnd&) {
    }
}

// An extended key typed `count` times.
std::vector<std::uint8_t> repeatedExtended(std::uint8_t scanCode, int count) {
    std::vector<std::uint8_t> keys;
    for (int i = 0; i < count; ++i) {
        // The 0 byte announces an extended key and has to come before each scan code.
        keys.push_back(0);
        keys.push_back(scanCode);
    }
    return keys;
}

// Counts over the whole screen, so 0 means that the colour is nowhere left.
int countColour(int colour) {
    int n = 0;
    for (std::uint8_t c : screen().pixels) {
        n += c == colour;
    }
    return n;
}

TEST(CursorKeys, ShowMoveAndHideLeaveTheChartAsItWas) {
    setUpLineChart();
    const std::vector<std::uint8_t> chart = screen().pixels;
    // Right adds 1, Ctrl+Left takes 5 away and Page Down adds 5 to y: from (319, 239) to (315,
    // 244).
    typeKeys({'H', 0, 0x4D, 0, 0x73, 0, 0x51});  // H, Right, Ctrl+Left, Page Down
    EXPECT_FALSE(view.cursorHidden);
    EXPECT_EQ(view.cursorX, 319 + 1 - 5);
    EXPECT_EQ(view.cursorY, 239 + 5);
    EXPECT_GT(countColour(11), 10);
    // A small h hides what the capital H showed, so both cases of the letter work.
    typeKeys({'h'});
    EXPECT_TRUE(view.cursorHidden);
    const Rect area = readoutArea();
    const Screen& s = screen();
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            if (!area.contains(x, y)) {
                const std::size_t i = static_cast<std::size_t>(y) * s.width + x;
                ASSERT_EQ(s.pixels[i], chart[i]) << x << "," << y;
            }
        }
    }
}

TEST(CursorKeys, CtrlLeftRefusedThreePixelsFromTheAxis) {
    setUpLineChart();
    // 319 - 66 = 253 steps of one pixel, which leave the cursor 3 pixels from the axis.
    typeKeys(repeatedExtended(0x4B, 319 - 66));
    ASSERT_EQ(view.cursorX, 66);
    typeKeys({0, 0x73});
    EXPECT_EQ(view.cursorX, 66);
    // One press more than needed, to show that the axis holds.
    typeKeys(repeatedExtended(0x4B, 4));
    EXPECT_EQ(view.cursorX, 63);
}

TEST(CursorKeys, BarChartsDropTheCrosshairAndLineChartsBringItBack) {
    setUpLineChart();
    // Up moves the cursor from y = 239 to 238, so a redraw that went back to the start position
    // would be noticed.
    typeKeys({'H', 0, 0x48});
    ASSERT_FALSE(view.cursorHidden);
    const std::vector<std::uint8_t> readout = areaPixels(readoutTextArea());
    typeKeys({'B'});
    EXPECT_EQ(countColour(11), 0);
    // The cross is gone from the bar chart, but the cursor still counts as shown; this is what
    // brings it back on the next Line chart.
    EXPECT_FALSE(view.cursorHidden);
    typeKeys({'L'});
    EXPECT_GT(countColour(11), 10);
    EXPECT_EQ(view.cursorY, 238);
    // The texts must come back pixel for pixel, as neither the place nor the data has changed.
    EXPECT_EQ(areaPixels(readoutTextArea()), readout);
    typeKeys({'C'});
    EXPECT_GT(countColour(11), 10);
}

}  // namespace
