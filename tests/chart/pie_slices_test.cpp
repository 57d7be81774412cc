// A pie's slices are the pie as its slices would draw it one by one, each
// at its rounded angles, in the colour of its point: whatever the pie leaves
// out as already drawn must make no difference to a single pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chart/pie.h"
#include "tests/chart/chart_fixture.h"

using namespace chart_test;

namespace {

void setUp(const std::vector<double>& values, int mode) {
    startScreen(mode);
    sets.setCount = 1;
    makeRoom(1);
    for (std::size_t p = 0; p < values.size(); ++p) {
        putPoint(1, static_cast<int>(p) + 1, values[p]);
    }
    sets.pointCount = static_cast<int>(values.size());
}

// The pie's box on the screen, row by row; the titles and the key lie
// outside it.
std::vector<std::uint8_t> pieBox(const PiePlace& place) {
    const Screen& s = canvas.screen;
    const int ry = aspectRadiusY(canvas, place.radius);
    std::vector<std::uint8_t> pixels;
    for (int y = place.centreY - ry; y <= place.centreY + ry; ++y) {
        for (int x = place.centreX - place.radius; x <= place.centreX + place.radius; ++x) {
            pixels.push_back(s.pixels[static_cast<std::size_t>(y * s.width + x)]);
        }
    }
    return pixels;
}

// Every slice of the set drawn by itself, angles accumulated as the pie does.
void drawEverySlice(const std::vector<double>& values, const PiePlace& place) {
    double total = 0;
    for (const double v : values) {
        total += v;
    }
    setColour(canvas, 15);
    double start = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == 0.0) {
            continue;
        }
        double end = start + values[i] / total * 360.0;
        if (end > 360.0 || i + 1 == values.size()) {
            end = 360.0;
        }
        setFillColour(canvas, static_cast<int>(i + 1) % 16);
        drawPieSlice(canvas, place.centreX, place.centreY, roundHalfAway(start), roundHalfAway(end), place.radius);
        start = end;
    }
}

std::vector<double> runOf(std::vector<double> values, double value, int count) {
    values.insert(values.end(), static_cast<std::size_t>(count), value);
    return values;
}

TEST(PieSliceRuns, RunsOfSlicesWithoutWidthDrawAsEachWouldAlone) {
    struct Case {
        std::string name;
        std::vector<double> values;
    };
    std::vector<double> mixed = runOf({}, 0.001, 50);
    mixed = runOf(mixed, 40, 1);
    mixed = runOf(mixed, 0.001, 30);
    mixed.push_back(0);
    mixed = runOf(mixed, 0.001, 30);
    mixed = runOf(mixed, 25, 1);
    mixed = runOf(mixed, 0.002, 400);
    mixed = runOf(mixed, 60, 1);
    mixed = runOf(mixed, 0.001, 20);
    const Case cases[] = {
        {"runs before, between and after wide slices", mixed},
        {"a disc then slices of no width", runOf({1000000}, 0.0001, 40)},
        {"slices of no width then a disc", runOf(runOf({}, 0.0001, 40), 1000000, 1)},
        {"a negative value turns the angles back", runOf(runOf({30, -10, 0.001, 0.001, 40}, 0.001, 10), 20, 1)},
        {"only slices of no width but the last", runOf(runOf({}, 1, 3000), 1e9, 1)},
    };
    for (const int mode : {Mode640x480, Mode640x350}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + (mode == Mode640x350 ? " on 640x350" : ""));
            setUp(c.values, mode);
            const PiePlace place = piePlace(1, 1, records.screen.maxX, records.screen.maxY, false);
            drawPie(scene(), 1);
            const std::vector<std::uint8_t> drawn = pieBox(place);
            clearViewport(canvas);
            drawEverySlice(c.values, place);
            EXPECT_TRUE(drawn == pieBox(place));
        }
    }
}

}  // namespace
