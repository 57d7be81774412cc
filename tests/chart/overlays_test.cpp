#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chart/chart_driver.h"
#include "chart/overlays.h"
#include "tests/chart/chart_fixture.h"

using namespace chart_test;

namespace {

// Some pixel of the colour in the text band whose bottom row is y.
bool textAt(int colour, int left, int right, int bottomY) { return countColour(canvas.screen, colour, left, bottomY - 7, right, bottomY) > 0; }

std::vector<Column> equalSets(int sets) { return std::vector<Column>(static_cast<std::size_t>(sets), Column{1, 2}); }

TEST(Legend, SetNumbersStandAboveTheBottomLeftCorner) {
    const int colours[] = {14, 2, 15, 12, 9, 10};
    for (int sets : {2, 6}) {
        SCOPED_TRACE(sets);
        startScreen();
        fillSets(equalSets(sets));
        drawKind(PlotType::Line);
        const int heading = 383 + (6 - sets) * 15;
        EXPECT_TRUE(textAt(7, 0, 23, heading));
        EXPECT_EQ(countColour(canvas.screen, 7, 0, heading - 14, 23, heading - 8), 0);
        for (int s = 1; s <= sets; ++s) {
            EXPECT_TRUE(textAt(colours[s - 1], 8, 15, heading + 15 * s)) << s;
        }
        EXPECT_EQ(countColour(canvas.screen, colours[sets - 1], 8, 474, 15, 479), 0);
    }
}

TEST(Legend, StaysOnThe350LineScreen) {
    // The last number ends 6 pixels above the bottom edge, as on 480 lines.
    for (int sets : {2, 6}) {
        startScreen(Mode640x350);
        fillSets(equalSets(sets));
        drawKind(PlotType::Line);
        EXPECT_TRUE(textAt(sets == 2 ? 2 : 10, 8, 15, 343)) << sets;
        EXPECT_TRUE(textAt(7, 0, 23, 343 - 15 * sets));
    }
}

TEST(Legend, OneSetHasNone) {
    startScreen();
    fillSets({{1, 2}});
    drawKind(PlotType::Line);
    EXPECT_EQ(countColour(canvas.screen, 7, 0, 413, 60, 479), 0);
    EXPECT_EQ(countColour(canvas.screen, 14, 0, 413, 60, 479), 0);
}

// A name from a header line stands where the set's number would, cut to
// the seven characters (not bytes) left of the plot; a set without a name
// keeps its number.
TEST(Legend, NamesStandWhereTheNumbersWould) {
    startScreen();
    fillSets(equalSets(3));
    sets.names[1] = "Temp\xc3\xa9rature";
    sets.names[3] = "\xc2\xb5s";
    drawKind(PlotType::Line);
    std::vector<std::uint8_t> charted = canvas.screen.pixels;

    const struct {
        int set;
        std::string text;
        int colour;
    } rows[] = {{1, "Temp\xc3\xa9ra", 14}, {2, "2", 2}, {3, "\xc2\xb5s", 15}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const int bottom = 428 + 15 * row.set;
        // The same text drawn alone on a blank screen gives the same pixels
        // in that band.
        startScreen();
        setColour(canvas, row.colour);
        setTextJustify(canvas, HorizontalJustify::Left, VerticalJustify::Bottom);
        drawText(canvas, 8, bottom, row.text);
        for (int y = bottom - 7; y <= bottom; ++y) {
            for (int x = 0; x < 63; ++x) {
                const int drawn = charted[static_cast<std::size_t>(y * 640 + x)];
                ASSERT_EQ(drawn, getPixel(canvas, x, y)) << "at " << x << "," << y;
            }
        }
    }
    // Nothing of the name's eighth character and beyond, right of the axis.
    int beyond = 0;
    for (int y = 436; y <= 443; ++y) {
        beyond += static_cast<int>(std::count(charted.begin() + y * 640 + 64, charted.begin() + y * 640 + 200, 14));
    }
    EXPECT_EQ(beyond, 0);
}

// On a row that a scale label shares, a name ends a character before the
// label's first digit, so the two never run together; the other rows keep
// seven characters.
TEST(Legend, NamesStopShortOfAScaleLabelOnTheirRow) {
    const struct {
        int sets;
        int row;           // the set whose row meets the label of 0 at y 406
        std::size_t kept;  // characters of "Pressure" left on that row
    } cases[] = {{6, 2, 4}, {5, 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sets);
        startScreen();
        fillSets(equalSets(c.sets));
        for (int s = 1; s <= c.sets; ++s) {
            sets.names[static_cast<std::size_t>(s)] = "Pressure";
        }
        drawKind(PlotType::Line);
        const int heading = 383 + (6 - c.sets) * 15;
        const int colours[] = {14, 2, 15, 12, 9, 10};
        for (int s = 1; s <= c.sets; ++s) {
            const int bottom = heading + 15 * s;
            const int colour = colours[s - 1];
            const std::size_t kept = s == c.row ? c.kept : 7;
            SCOPED_TRACE(s);
            EXPECT_TRUE(textAt(colour, 8 + 8 * static_cast<int>(kept) - 8, 8 + 8 * static_cast<int>(kept) - 1, bottom));
            EXPECT_EQ(countColour(canvas.screen, colour, 8 + 8 * static_cast<int>(kept), bottom - 7, 63, bottom), 0);
        }
        // The label of 0 is whole, in white, at its place.
        EXPECT_GT(countColour(canvas.screen, 15, 48, 402, 55, 409), 0);
    }
}

TEST(Legend, WhiteLinesWhitenLineChartsOnly) {
    const struct {
        PlotType kind;
        int set1Colour;
    } rows[] = {{PlotType::Line, 15}, {PlotType::Curve, 15}, {PlotType::Bar, 14}, {PlotType::Stacked, 14}};
    for (const auto& r : rows) {
        startScreen();
        fillSets({{1, 2}, {2, 1}});
        view.whiteLines = true;
        drawKind(r.kind);
        EXPECT_TRUE(textAt(r.set1Colour, 8, 15, 458)) << static_cast<int>(r.kind);
        EXPECT_FALSE(textAt(r.set1Colour == 15 ? 14 : 15, 8, 15, 458));
    }
}

TEST(HelpLines, PlacesByChartKind) {
    // Rows whose bottom is maxY - 35, - 20, - 5 (light grey) and - 48 (cyan).
    const struct {
        PlotType kind;
        bool cursorHelp;
        bool smoothness;
        int kindsLeft;  // least x of the chart kinds line
    } rows[] = {
        {PlotType::Line, true, false, 248},
        {PlotType::Curve, true, true, 248},
        {PlotType::Pie, false, false, 319 - 46 * 4},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.kind));
        startScreen();
        fillSets({{1, 2}});
        drawKind(r.kind);
        EXPECT_EQ(textAt(7, 240, 639, 444), r.cursorHelp);
        EXPECT_EQ(textAt(7, 240, 639, 459), r.cursorHelp);
        EXPECT_EQ(textAt(3, 240, 639, 431), r.smoothness);
        int least = 640;
        for (int x = 0; x < 640 && least == 640; ++x) {
            if (countColour(canvas.screen, 7, x, 467, x, 474) > 0) {
                least = x;
            }
        }
        EXPECT_GE(least, r.kindsLeft);
        EXPECT_LT(least, r.kindsLeft + 8);
    }
}

TEST(HelpLines, NotInDiskMode) {
    startScreen();
    fillSets({{1, 2}});
    view.diskMode = true;
    drawKind(PlotType::Line);
    EXPECT_EQ(countColour(canvas.screen, 7, 240, 420, 639, 479), 0);
}

TEST(Title, TheTextItIsHandedCentredAtTheTop) {
    startScreen();
    fillSets({{1, 2}});
    records.title = "DATA FILE: DIR/DATA.TXT";
    drawKind(PlotType::Line);
    // 23 characters centred on x 315 from y 15.
    EXPECT_TRUE(textAt(3, 315 - 92, 315 - 85, 22));
    EXPECT_EQ(countColour(canvas.screen, 3, 0, 0, 315 - 93, 40), 0);
    EXPECT_EQ(countColour(canvas.screen, 3, 315 + 93, 0, 639, 40), 0);
}

// A title of accented letters is centred by its characters, not its bytes.
TEST(Title, CentredByCharacters) {
    startScreen();
    fillSets({{1, 2}});
    records.title = "Temp\xc3\xa9rature \xc2\xb0" "C, Gr\xc3\xb6\xc3\x9f" "e";  // 21 characters, 25 bytes
    drawKind(PlotType::Line);
    EXPECT_TRUE(textAt(3, 315 - 84, 315 - 77, 22));
    EXPECT_TRUE(textAt(3, 315 + 76, 315 + 83, 22));
    EXPECT_EQ(countColour(canvas.screen, 3, 0, 0, 315 - 85, 40), 0);
    EXPECT_EQ(countColour(canvas.screen, 3, 315 + 84, 0, 639, 40), 0);
}

TEST(Title, TheFirstDiskViewHintsAtTheYearView) {
    for (int sets : {1, 2}) {
        startScreen();
        fillSets(equalSets(sets));
        view.diskMode = true;
        records.title = "DISK SCAN FROM /HOME/";
        drawKind(PlotType::Line);
        // 21 characters centred on x 315.
        EXPECT_TRUE(textAt(3, 231, 240, 22));
        EXPECT_EQ(countColour(canvas.screen, 3, 0, 0, 230, 40), 0);
        EXPECT_EQ(textAt(7, 0, 639, 42), sets == 2);
    }
}

TEST(XNumbers, WhichPointsGetANumber) {
    const struct {
        int points;
        std::vector<int> numbered;
    } rows[] = {
        {20, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {21, {5, 10, 15, 20}},
        {39, {5, 10, 15, 20, 25, 30, 35}},
        {40, {10, 20, 30, 40}},
        {100, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {101, {50, 100}},
        {500, {50, 100, 150, 200, 250, 300, 350, 400, 450, 500}},
        {501, {100, 200, 300, 400, 500}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.points);
        startScreen();
        fillSets({Column(static_cast<std::size_t>(r.points), 1.0)});
        drawKind(PlotType::Line);
        std::vector<int> wanted;
        for (int n = 1; n <= r.points; ++n) {
            if (numberWanted(n, r.points)) {
                wanted.push_back(n);
            }
        }
        EXPECT_EQ(wanted, r.numbered);
        // One white tick just under the axis for each, at the point's x.
        EXPECT_EQ(countColour(canvas.screen, 15, 64, 408, 639, 408), static_cast<int>(r.numbered.size()) - (r.numbered[0] == 1));
        for (int n : r.numbered) {
            EXPECT_EQ(pixel(pointX(n), 408), 15) << n;
            EXPECT_TRUE(textAt(15, pointX(n) - 12, pointX(n) + 12, 418)) << n;
        }
    }
}

TEST(XNumbers, StandUnderBarsAndColumns) {
    // Three points: step 231.84; Bar 63 + 115.92 = 179, Stacked 179 - 23.18 = 156.
    const struct {
        PlotType kind;
        int x1;
    } cases[] = {{PlotType::Line, 63}, {PlotType::Curve, 63}, {PlotType::Bar, 179}, {PlotType::Stacked, 156}};
    for (const auto& c : cases) {
        startScreen();
        fillSets({{1, 2, 3}});
        drawKind(c.kind);
        EXPECT_EQ(pixel(c.x1, 408), 15) << static_cast<int>(c.kind);
        EXPECT_TRUE(textAt(15, c.x1 - 4, c.x1 + 4, 418));
    }
}

TEST(XNumbers, FollowTheAxisThroughThePlot) {
    startScreen();
    fillSets({{-1, 1}});
    drawKind(PlotType::Line);
    EXPECT_EQ(frame.zeroY, 235);
    EXPECT_EQ(pixel(63, 236), 15);
    EXPECT_EQ(pixel(527, 236), 15);
    EXPECT_TRUE(textAt(15, 520, 535, 246));
}

// The marker of set s alone on a cleared screen, as rows of 9 x 9 pixels
// around the point ('#' the set's colour).
std::vector<std::string> markerPicture(int s) {
    startScreen();
    std::vector<Column> columns(6, Column(6, std::nullopt));
    columns[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(s - 1)] = 1.0;
    fillSets(columns);
    drawKind(PlotType::Line);
    clearViewport(canvas);
    drawMarkers(scene());
    const int x = pointX(s);
    const int y = valueY(1.0);
    std::vector<std::string> rows;
    for (int dy = -4; dy <= 4; ++dy) {
        std::string row;
        for (int dx = -4; dx <= 4; ++dx) {
            int c = pixel(x + dx, y + dy);
            row += c == 0 ? '.' : '#';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(Markers, ShapesDrawnFromLinesAndRectangles) {
    const struct {
        int set;
        std::vector<std::string> picture;
    } rows[] = {
        {1,
         {".........", ".........", "..#...#..", "...#.#...", "....#....", "...#.#...", "..#...#..", ".........",
          "........."}},
        {3,
         {".........", ".#######.", ".#.....#.", ".#.....#.", ".#.....#.", ".#.....#.", ".#.....#.", ".#######.",
          "........."}},
        {6,
         {".........", ".#######.", ".#######.", ".##...##.", ".##...##.", ".##...##.", ".#######.", ".#######.",
          "........."}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(markerPicture(r.set), r.picture) << "set " << r.set;
    }
}

TEST(Markers, TriangleAndCircles) {
    std::vector<std::string> triangle = markerPicture(4);
    EXPECT_EQ(triangle[1], "....#....");  // apex at y - 3
    EXPECT_EQ(triangle[7], ".#######.");  // base at y + 3
    EXPECT_EQ(triangle[8], ".........");
    EXPECT_EQ(triangle[4][4], '.');
    std::vector<std::string> circle = markerPicture(2);
    EXPECT_EQ(circle[4], ".#.....#.");  // radius 3 on the row of the point
    EXPECT_EQ(circle[1][4], '#');
    EXPECT_EQ(circle[7][4], '#');
    EXPECT_EQ(circle[0], ".........");
    std::vector<std::string> crossed = markerPicture(5);
    EXPECT_EQ(crossed[4][0], '#');  // radius 4
    EXPECT_EQ(crossed[4][8], '#');
    EXPECT_EQ(crossed[4][4], '#');  // the cross's centre
    EXPECT_EQ(crossed[1][1], '#');
    EXPECT_EQ(crossed[7][7], '#');
}

TEST(Markers, InTheSetColourAtTheLinePositionsOfEveryPresentPoint) {
    startScreen();
    fillSets({{1, std::nullopt, 0}, {0.5, 0.5, 0.5}});
    drawKind(PlotType::Bar);
    drawMarkers(scene());
    // Set 1's cross at point 1 and on the axis at point 3; none at point 2.
    EXPECT_EQ(pixel(63 - 2, 178 - 2), 14);
    EXPECT_EQ(pixel(527 - 2, 407 - 2), 14);  // over set 2's bar of point 2
    EXPECT_EQ(countColour(canvas.screen, 14, 290, 170, 300, 186), 0);
    // Set 2's circles over the bars: colour 2 at radius 3 on point 2.
    EXPECT_EQ(pixel(295 + 3, 292), 2);
}

TEST(Markers, LineChartRedrawKeepsThemOnlyWhenShown) {
    startScreen();
    fillSets({{1, 1}});
    view.pointsShown = true;
    drawKind(PlotType::Line);
    EXPECT_EQ(pixel(63 - 2, 178 - 2), 14);
    view.pointsShown = false;
    drawKind(PlotType::Line);
    EXPECT_NE(pixel(63 - 2, 178 - 2), 14);
}

}  // namespace
