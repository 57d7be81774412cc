// Bars held back and painted last-first must give exactly the picture of
// drawing them one after the other.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "chart/bar_charts.h"
#include "chart/chart_driver.h"
#include "chart/overlays.h"
#include "chart_fixture.h"

using namespace chart_test;

namespace {

// Draws the sets once in the given mode and returns a copy of the screen. The whole screen is
// overwritten first, so a second call starts from the same pixels and doesn't see the first
// picture.
std::vector<std::uint8_t> paintSets(PlotType kind, BarPainting painting, int thickness) {
    // Something under the bars that must show through where none covers it.
    for (int y = 0; y < screen().height; ++y) {
        for (int x = 0; x < screen().width; ++x) {
            // Sets every fifth pixel of a row and shifts by one per row: row 0 has x = 0, 5, 10,
            // row 1 has x = 1, 6, 11.
            putPixel(x, y, (x * 7 + y * 3) % 5 == 0 ? 7 : 0);
        }
    }
    setLineStyle(LineStyle::Solid, thickness);
    // Both passes must start from the same column totals, as the chart or an earlier pass was
    // drawn before them.
    clearStackTotals();
    beginBars(painting);
    for (int s = 1; s <= dataSets.setCount; ++s) {
        selectSetColour(s);
        if (kind == PlotType::Bar) {
            drawBarSet(s);
        } else {
            drawStackedSet(s);
        }
    }
    // Has to come before the copy, since held bars reach the screen only when painting is
    // finished.
    finishBars();
    return screen().pixels;
}

TEST(BarPainting, HeldBarsGiveTheSamePicture) {
    const struct {
        PlotType kind;
        int sets;
        int points;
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
                seed = seed * 1664525u + 1013904223u;
                // The top 12 bits of the seed give 0 to 4095, cut to 0 to 999. The fixed start
                // value and the unsigned wrap repeat the same data on each run.
                const int roll = static_cast<int>(seed >> 20) % 1000;
                if (roll < 50) {
                    c.push_back(std::nullopt);
                } else if (roll < 80) {
                    c.push_back(0.0);
                } else {
                    // Rolls 80 to 999 give 8.0 to 99.9, or -42.0 to 49.9 where negatives are
                    // wanted.
                    c.push_back((r.negative ? roll - 500 : roll) / 10.0);
                }
            }
        }
        fillSets(columns);
        view.plotType = r.kind;
        // Lays out the frame that both passes then draw in.
        drawChart(r.kind);
        const std::vector<std::uint8_t> direct = paintSets(r.kind, BarPainting::Direct, r.thickness);
        const std::vector<std::uint8_t> held = paintSets(r.kind, BarPainting::Resolved, r.thickness);
        int differing = 0;
        for (std::size_t i = 0; i < direct.size(); ++i) {
            differing += direct[i] != held[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
