// Bars held back and painted last-first must give exactly the picture of
// drawing them one after the other.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "chart/bar_charts.h"
#include "chart/chart_driver.h"
#include "chart/overlays.h"
#include "tests/chart/chart_fixture.h"

using namespace chart_test;

namespace {

// Paints just the bars of the loaded sets over a fixed background and returns a copy of the whole
// screen. It draws with the current frame and view, so a chart of the same data must have been
// drawn first. Two calls that differ only in painting must return equal pixels.
std::vector<std::uint8_t> paintSets(PlotType kind, BarPainting painting, int thickness) {
    // Something under the bars that must show through where none covers it.
    for (int y = 0; y < canvas.screen.height; ++y) {
        for (int x = 0; x < canvas.screen.width; ++x) {
            // Colour 7 falls on one pixel in five, at x = 0, 5, 10 in row 0 and one column further
            // right in each row below. Every pixel is rewritten, so nothing of an earlier picture
            // remains.
            putPixel(canvas, x, y, (x * 7 + y * 3) % 5 == 0 ? 7 : 0);
        }
    }
    setLineStyle(canvas, LineStyle::Solid, thickness);
    // The sets are stacked afresh on each call; totals left from an earlier drawing would lift the
    // bars.
    clearStackTotals(frame, sets.pointCount);
    beginBars(scene(), painting);
    for (int s = 1; s <= sets.setCount; ++s) {
        // Each set has its own colour selected, so bars overlapping in the wrong order show up as
        // differing pixels.
        selectSetColour(canvas, view, s);
        if (kind == PlotType::Bar) {
            drawBarSet(scene(), s);
        } else {
            drawStackedSet(scene(), s);
        }
    }
    // Held bars reach the screen by this call at the latest, so the pixels are copied only after
    // it.
    finishBars(scene());
    return canvas.screen.pixels;
}

TEST(BarPainting, HeldBarsGiveTheSamePicture) {
    const struct {
        PlotType kind;
        int sets;
        int points;
        // Set only in Bar rows; it moves the values to -42.0 up to 49.9, so bars stand on both
        // sides of zero.
        bool negative;
        int thickness;
    } rows[] = {
        {PlotType::Bar, 6, 6428, false, 1},  {PlotType::Bar, 3, 700, true, 1},  {PlotType::Bar, 1, 6428, false, 1},
        {PlotType::Bar, 1, 900, true, 3},    {PlotType::Bar, 1, 40, false, 1},  {PlotType::Bar, 2, 1000, false, 3},
        {PlotType::Stacked, 6, 6428, false, 1}, {PlotType::Stacked, 4, 300, false, 1},
        {PlotType::Stacked, 3, 2000, false, 3},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(r.kind) << " " << r.sets << "x" << r.points);
        startScreen();
        std::uint32_t seed = 99;
        std::vector<Column> columns(static_cast<std::size_t>(r.sets));
        for (Column& c : columns) {
            for (int p = 0; p < r.points; ++p) {
                // Unsigned arithmetic wraps, so the fixed seed gives each row the same data on
                // every run. The top 12 bits, 0 to 4095, are reduced to a roll of 0 to 999: seed
                // 99 first gives roll 124, which becomes 12.4, or -37.6 with negative set.
                seed = seed * 1664525u + 1013904223u;
                const int roll = static_cast<int>(seed >> 20) % 1000;
                if (roll < 50) {
                    // A missing point and a value of 0 are separate cases, and both are mixed in
                    // among the ordinary bars.
                    c.push_back(std::nullopt);
                } else if (roll < 80) {
                    c.push_back(0.0);
                } else {
                    c.push_back((r.negative ? roll - 500 : roll) / 10.0);
                }
            }
        }
        fillSets(columns);
        // Gives frame and view the scale for this data; the picture itself is then overwritten by
        // the background in paintSets.
        drawKind(r.kind);
        const std::vector<std::uint8_t> direct = paintSets(r.kind, BarPainting::Direct, r.thickness);
        const std::vector<std::uint8_t> held = paintSets(r.kind, BarPainting::Resolved, r.thickness);
        int differing = 0;
        for (std::size_t i = 0; i < direct.size(); ++i) {
            differing += direct[i] != held[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
    }
}

// Stacked spans that leave a gap at every other point: each set above the
// first holds a bar a point, so a column holds some dozens of bars, both a
// few and many per column, among them a column with more than fit the short
// list of claimed rows.
TEST(BarPainting, ManySeparateBarsInAColumnGiveTheSamePicture) {
    for (const int points : {6428, 2000, 600}) {
        SCOPED_TRACE(points);
        startScreen();
        std::vector<Column> columns(6);
        for (int p = 0; p < points; ++p) {
            // Neighbouring stacks start from 1 and 50, so the second set spans 1 to 2.25 at one
            // point and 50 to 51.25 at the next. Bars sharing a pixel column therefore cannot
            // merge into one span.
            columns[0].push_back(p % 2 == 0 ? 1.0 : 50.0);
            for (std::size_t s = 1; s < columns.size(); ++s) {
                columns[s].push_back(p % 7 == 3 ? 0.0 : 1.0 + static_cast<double>(s) / 4);
            }
        }
        fillSets(columns);
        drawKind(PlotType::Stacked);
        const std::vector<std::uint8_t> direct = paintSets(PlotType::Stacked, BarPainting::Direct, 1);
        const std::vector<std::uint8_t> held = paintSets(PlotType::Stacked, BarPainting::Resolved, 1);
        int differing = 0;
        for (std::size_t i = 0; i < direct.size(); ++i) {
            differing += direct[i] != held[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace

namespace {

// Draws the same lines segment by segment and joined by columns, then compares the pixels and the
// final drawing position.
TEST(LineJoining, UprightSegmentsJoinedGiveTheSamePicture) {
    const struct {
        int sets;
        int points;
        int thickness;
    } rows[] = {{6, 6428, 1}, {2, 3000, 1}, {3, 700, 1}, {1, 5, 1}, {2, 6428, 3}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.sets << "x" << r.points << " thickness " << r.thickness);
        startScreen();
        std::uint32_t seed = 5;
        std::vector<Column> columns(static_cast<std::size_t>(r.sets));
        for (Column& c : columns) {
            for (int p = 0; p < r.points; ++p) {
                seed = seed * 1664525u + 1013904223u;
                // Rolls below 60 are missing points and break the line; from 200 on, values run
                // from about -11.4 to 102.7, crossing zero.
                const int roll = static_cast<int>(seed >> 20) % 1000;
                // Runs of equal values give zero-length and level segments.
                c.push_back(roll < 60 ? std::optional<double>() : std::optional<double>(roll < 200 ? 50.0 : roll / 7.0 - 40));
            }
        }
        fillSets(columns);
        drawKind(PlotType::Line);
        std::vector<std::uint8_t> pictures[2];
        int endX[2];
        int endY[2];
        const LineJoining joinings[2] = {LineJoining::EverySegment, LineJoining::Columns};
        for (int i = 0; i < 2; ++i) {
            // Without clearing, pixels left by the first drawing would hide any that the joined
            // one fails to paint.
            clearViewport(canvas);
            setLineStyle(canvas, LineStyle::Solid, r.thickness);
            for (int s = 1; s <= r.sets; ++s) {
                selectSetColour(canvas, view, s);
                drawLineSet(scene(), s, joinings[i]);
            }
            pictures[i] = canvas.screen.pixels;
            // Joining must also leave the current position where the last single segment would,
            // since equal pixels alone would not reveal a difference there.
            endX[i] = canvas.state.currentX;
            endY[i] = canvas.state.currentY;
        }
        int differing = 0;
        for (std::size_t i = 0; i < pictures[0].size(); ++i) {
            differing += pictures[0][i] != pictures[1][i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(endX[1], endX[0]);
        EXPECT_EQ(endY[1], endY[0]);
    }
}

}  // namespace
