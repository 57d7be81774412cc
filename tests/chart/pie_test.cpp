#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chart/disk_legend.h"
#include "chart/pie.h"
#include "tests/chart/chart_fixture.h"

using namespace chart_test;

namespace {

constexpr double Pi = 3.14159265358979323846;

// A fresh 640x480 (or 640x350) screen with the start state and one set per
// entry of `values`, each holding its values as present points.
void setUp(const std::vector<std::vector<double>>& values, int mode = Mode640x480) {
    startScreen(mode);
    sets.setCount = static_cast<int>(values.size());
    sets.pointCount = 0;
    for (std::size_t s = 0; s < values.size(); ++s) {
        makeRoom(static_cast<int>(s) + 1);
        for (std::size_t p = 0; p < values[s].size(); ++p) {
            putPoint(static_cast<int>(s) + 1, static_cast<int>(p) + 1, values[s][p]);
        }
        sets.pointCount = std::max(sets.pointCount, static_cast<int>(values[s].size()));
    }
}

// Set s of a disk view: the totals of its table in the order the scan
// sorted them, ascending.
void fillDiskSet(int s, const std::vector<std::int64_t>& totals) {
    makeRoom(s);
    for (std::size_t i = 0; i < totals.size(); ++i) {
        putPoint(s, static_cast<int>(i) + 1, static_cast<double>(totals[i]));
    }
    sets.pointCount = std::max(sets.pointCount, static_cast<int>(totals.size()));
}

// The pixels of a rectangle, row by row.
std::vector<std::uint8_t> region(int left, int top, int right, int bottom) {
    std::vector<std::uint8_t> out;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            out.push_back(static_cast<std::uint8_t>(getPixel(canvas, x, y)));
        }
    }
    return out;
}

// What drawText of `text` at (x, y) with this justification and colour puts
// into the rectangle, drawn on an otherwise blank screen.  The screen is
// left as it was.
std::vector<std::uint8_t> referenceText(int x, int y, HorizontalJustify h, int colour,
                                        const std::string& text, int left, int top, int right,
                                        int bottom) {
    Screen saved = canvas.screen;
    GraphicsState savedState = canvas.state;
    clearViewport(canvas);
    setColour(canvas, colour);
    setTextJustify(canvas, h, VerticalJustify::Top);
    drawText(canvas, x, y, text);
    std::vector<std::uint8_t> out = region(left, top, right, bottom);
    canvas.screen = saved;
    canvas.state = savedState;
    return out;
}

// The pixel at a distance along an angle (degrees counter-clockwise from
// 3 o'clock), with the vertical radius scaled as the raster scales it.
int pixelAt(const PiePlace& place, double degrees, double fraction) {
    double a = degrees * Pi / 180.0;
    int x = place.centreX + static_cast<int>(std::lround(std::cos(a) * place.radius * fraction));
    int y = place.centreY -
            static_cast<int>(std::lround(std::sin(a) * aspectRadiusY(canvas, place.radius) * fraction));
    return getPixel(canvas, x, y);
}

struct PlaceRow {
    int setCount;
    int s;
    bool diskMode;
    int centreX;
    int centreY;
    int radius;
};

// The arrangement on 640x480, written out from the layout rules.
const PlaceRow placeRows[] = {
    {1, 1, false, 319, 239, 159},
    {2, 1, false, 159, 239, 127}, {2, 2, false, 477, 239, 127},
    {2, 1, true, 159, 201, 127},  {2, 2, true, 477, 201, 127},
    {3, 1, false, 106, 239, 91},  {3, 2, false, 318, 239, 91},  {3, 3, false, 530, 239, 91},
    {4, 1, false, 159, 143, 79},  {4, 2, false, 477, 143, 79},
    {4, 3, false, 159, 341, 79},  {4, 4, false, 477, 341, 79},
    {5, 1, false, 106, 143, 79},  {5, 3, false, 530, 143, 79},  {5, 5, false, 318, 341, 79},
    {6, 1, false, 106, 143, 79},  {6, 2, false, 318, 143, 79},  {6, 3, false, 530, 143, 79},
    {6, 4, false, 106, 341, 79},  {6, 5, false, 318, 341, 79},  {6, 6, false, 530, 341, 79},
};

TEST(PiePlacement, CentresAndRadiiOn640x480) {
    for (const PlaceRow& row : placeRows) {
        PiePlace place = piePlace(row.setCount, row.s, 639, 479, row.diskMode);
        EXPECT_EQ(place.centreX, row.centreX) << row.setCount << " sets, set " << row.s;
        EXPECT_EQ(place.centreY, row.centreY) << row.setCount << " sets, set " << row.s;
        EXPECT_EQ(place.radius, row.radius) << row.setCount << " sets, set " << row.s;
    }
}

// The extent of the drawn disc from its centre outwards: the first blank
// pixel in each direction lies just past the radius.
TEST(PiePlacement, DrawnDiscsHaveTheirPlaceAndSize) {
    for (const PlaceRow& row : placeRows) {
        std::vector<std::vector<double>> sets(static_cast<std::size_t>(row.setCount));
        sets[static_cast<std::size_t>(row.s - 1)] = {1.0};
        setUp(sets);
        view.numbersShown = false;
        view.diskMode = row.diskMode;
        setColour(canvas, 15);
        drawPie(scene(), row.s);
        auto reach = [&](int dx, int dy) {
            int steps = 0;
            while (getPixel(canvas, row.centreX + dx * (steps + 1), row.centreY + dy * (steps + 1)) != 0) {
                ++steps;
            }
            return steps;
        };
        SCOPED_TRACE(std::to_string(row.setCount) + " sets, set " + std::to_string(row.s));
        EXPECT_NE(getPixel(canvas, row.centreX, row.centreY), 0);
        EXPECT_NEAR(reach(1, 0), row.radius, 1);
        EXPECT_NEAR(reach(-1, 0), row.radius, 1);
        EXPECT_NEAR(reach(0, 1), row.radius, 1);
        EXPECT_NEAR(reach(0, -1), row.radius, 1);
        // Nothing but this one pie and its title.
        int discPixels = 0;
        for (int y = 0; y <= 479; ++y) {
            for (int x = 0; x <= 639; ++x) {
                if (getPixel(canvas, x, y) == 0) {
                    continue;
                }
                int dx = x - row.centreX;
                int dy = y - row.centreY;
                bool inDisc = dx * dx + dy * dy <= (row.radius + 1) * (row.radius + 1);
                int titleTop = row.centreY - row.radius - (row.diskMode ? 17 : 15);
                bool inTitle = y >= titleTop && y < titleTop + 8;
                EXPECT_TRUE(inDisc || inTitle) << "stray pixel at " << x << "," << y;
                if (!inDisc && !inTitle) {
                    return;
                }
                discPixels += inDisc ? 1 : 0;
            }
        }
        EXPECT_GT(discPixels, 3 * row.radius * row.radius);
    }
}

TEST(PieSlices, ASingleNonZeroPointIsAFullDisc) {
    setUp({{0.0, 7.0, 0.0}});
    view.numbersShown = false;
    setColour(canvas, 15);
    drawPie(scene(), 1);
    PiePlace place = piePlace(1, 1, 639, 479, false);
    for (int degrees = 5; degrees < 360; degrees += 10) {
        EXPECT_EQ(pixelAt(place, degrees, 0.6), 2) << degrees << " degrees";
    }
    EXPECT_EQ(countColour(canvas.screen, 1), 0);
    EXPECT_EQ(countColour(canvas.screen, 3), 0);
}

// Each slice has the colour of its point number; zero points draw nothing
// but keep their colour from the points after them.
TEST(PieSlices, ColoursFollowPointNumbers) {
    setUp({{1.0, 0.0, 1.0}});
    view.numbersShown = false;
    setColour(canvas, 15);
    drawPie(scene(), 1);
    PiePlace place = piePlace(1, 1, 639, 479, false);
    EXPECT_EQ(pixelAt(place, 90, 0.6), 1);
    EXPECT_EQ(pixelAt(place, 270, 0.6), 3);
    EXPECT_EQ(countColour(canvas.screen, 2), 0);

    // Seventeen equal shares: point 16 is black, point 17 blue again.
    setUp({std::vector<double>(17, 2.5)});
    view.numbersShown = false;
    setColour(canvas, 15);
    drawPie(scene(), 1);
    for (int i = 1; i <= 17; ++i) {
        double middle = (i - 0.5) * 360.0 / 17.0;
        EXPECT_EQ(pixelAt(place, middle, 0.6), i % 16) << "point " << i;
    }
}

// A share of a quarter is the first 90 degrees counter-clockwise from
// 3 o'clock; the rest closes the disc.
TEST(PieSlices, SharesAreMeasuredInDegrees) {
    setUp({{1.0, 3.0}});
    view.numbersShown = false;
    setColour(canvas, 15);
    drawPie(scene(), 1);
    PiePlace place = piePlace(1, 1, 639, 479, false);
    EXPECT_EQ(pixelAt(place, 80, 0.6), 1);   // 0..90
    EXPECT_EQ(pixelAt(place, 100, 0.6), 2);  // 90..360
    EXPECT_EQ(pixelAt(place, 10, 0.6), 1);
    EXPECT_EQ(pixelAt(place, 350, 0.6), 2);
}

TEST(PieSlices, ASetWhoseFirstPointIsAbsentHasNoSlices) {
    setUp({{}});
    sets.pointCount = 3;
    putPoint(1, 2, 4.0);
    putPoint(1, 3, 6.0);
    view.numbersShown = false;
    setColour(canvas, 15);
    drawPie(scene(), 1);
    PiePlace place = piePlace(1, 1, 639, 479, false);
    int titleY = place.centreY - place.radius - 15;
    EXPECT_EQ(countColourInRows(canvas.screen, 15, 0, titleY - 1), 0);
    EXPECT_EQ(countColourInRows(canvas.screen, 0, titleY + 8, 479), 640 * (479 - titleY - 7));
    EXPECT_EQ(region(0, titleY, 639, titleY + 7),
              referenceText(place.centreX, titleY, HorizontalJustify::Centre, 15,
                            "Set 1 (Tot: 0.0)", 0, titleY, 639, titleY + 7));
}

TEST(PieTitle, TotalTexts) {
    struct Row {
        double total;
        const char* text;
    };
    const Row rows[] = {
        {12345.0, "12,345.0"}, {100.0, "100.0"},     {2.25, "2.25"},
        {0.0, "0.0"},          {1234567.5, "1,234,567.5"}, {0.125, "0.125"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(pieTotalText(row.total), row.text) << row.total;
    }
}

TEST(PieTitle, SetTitleStandsAboveEachPie) {
    setUp({{12345.0}, {60.0, 40.0}});
    view.numbersShown = false;
    for (int s = 1; s <= 2; ++s) {
        setColour(canvas, s == 1 ? 14 : 2);
        drawPie(scene(), s);
    }
    const char* titles[] = {"Set 1 (Tot: 12,345.0)", "Set 2 (Tot: 100.0)"};
    for (int s = 1; s <= 2; ++s) {
        PiePlace place = piePlace(2, s, 639, 479, false);
        int y = place.centreY - place.radius - 15;
        int left = s == 1 ? 0 : 320;
        EXPECT_EQ(region(left, y, left + 319, y + 7),
                  referenceText(place.centreX, y, HorizontalJustify::Centre, 15, titles[s - 1], left,
                                y, left + 319, y + 7))
            << titles[s - 1];
    }
}

TEST(PieKey, PointNumbersBelowThePies) {
    setUp({std::vector<double>(20, 1.0)});
    view.numbersShown = true;
    drawPie(scene(), 1);
    const int y = 445;  // 479 / 14 * 13, rounded
    Screen drawn = canvas.screen;
    clearViewport(canvas);
    setTextJustify(canvas, HorizontalJustify::Centre, VerticalJustify::Top);
    for (int k = 1; k <= 16; ++k) {
        setColour(canvas, k % 16);
        drawText(canvas, 127 + 20 * k, y, std::string(6 - (k >= 10 ? 1 : 0), ' ') + std::to_string(k));
    }
    std::vector<std::uint8_t> expected = region(0, y, 639, y + 7);
    canvas.screen = drawn;
    EXPECT_EQ(region(0, y, 639, y + 7), expected);
    EXPECT_GT(countColourInRows(canvas.screen, 12, y, y + 7), 0);

    // Without the numbers, no key.
    setUp({std::vector<double>(20, 1.0)});
    view.numbersShown = false;
    drawPie(scene(), 1);
    EXPECT_EQ(countColourInRows(canvas.screen, 0, y, y + 7), 640 * 8);
}

// Disk mode: the legends show the rows they are handed, largest entry first.
class PieLegend : public ::testing::Test {
protected:
    static constexpr int RowY(int k) { return 331 + 14 * k; }  // 479 / 100 * 69, rounded
    static constexpr int ExtensionX = 89;                      // 639 / 100 * 14, rounded
    static constexpr int DirectoryX = 326;                     // 639 / 100 * 51, rounded

    // The first view: set 1 the extension totals, set 2 the directory
    // totals, both ascending as the scan sorted them.
    void firstView(const std::vector<std::int64_t>& extensions, const std::vector<std::int64_t>& directories) {
        setUp({});
        view.diskMode = true;
        sets.setCount = 2;
        fillDiskSet(1, extensions);
        fillDiskSet(2, directories);
    }
    void expectRow(int k, int textX, int left, int right, const std::string& text) {
        int y = RowY(k);
        EXPECT_EQ(region(left, y, right, y + 7),
                  referenceText(textX, y, HorizontalJustify::Left, 7, text, left, y, right, y + 7))
            << "row " << k << ": \"" << text << "\"";
    }
    void expectBox(int x, int k, int colour) {
        int y = RowY(k);
        EXPECT_EQ(getPixel(canvas, x - 3, y - 1), 7) << "row " << k;
        EXPECT_EQ(getPixel(canvas, x + 3, y + 6), 7) << "row " << k;
        EXPECT_EQ(getPixel(canvas, x, y + 2), colour) << "row " << k;
        EXPECT_EQ(getPixel(canvas, x - 2, y), colour) << "row " << k;
        EXPECT_EQ(getPixel(canvas, x - 4, y + 2), 0) << "row " << k;
    }
    void expectEmptyRow(int k, int left, int right) {
        int y = RowY(k);
        EXPECT_EQ(region(left, y - 1, right, y + 7),
                  std::vector<std::uint8_t>(static_cast<std::size_t>((right - left + 1) * 9), 0))
            << "row " << k;
    }
};

TEST_F(PieLegend, ExtensionRowsLargestFirst) {
    firstView({10, 500, 77777, 1234567}, {1312854});
    records.legends.extensions = extensionLegendRows({{4, "EXE", 1234567}, {3, "c", 77777}, {2, "jpeg", 500}, {1, "   ", 10}});
    records.legends.directories = {directoryLegendRow(1, "/tmp", 1312854)};
    setColour(canvas, 14);
    drawPie(scene(), 1);
    expectRow(1, ExtensionX + 11, ExtensionX + 5, 319, "  EXE    1,234,567");
    expectRow(2, ExtensionX + 11, ExtensionX + 5, 319, "    c       77,777");
    expectRow(3, ExtensionX + 11, ExtensionX + 5, 319, " jpeg          500");
    expectRow(4, ExtensionX + 11, ExtensionX + 5, 319, "                10");
    expectBox(ExtensionX, 1, 4);
    expectBox(ExtensionX, 2, 3);
    expectBox(ExtensionX, 3, 2);
    expectBox(ExtensionX, 4, 1);
    for (int k = 5; k <= 10; ++k) {
        expectEmptyRow(k, 0, 639);
    }
    PiePlace place = piePlace(2, 1, 639, 479, true);
    int y = place.centreY - place.radius - 17;
    EXPECT_EQ(region(0, y, 319, y + 7),
              referenceText(place.centreX, y, HorizontalJustify::Centre, 15,
                            "Disk space usage by extension", 0, y, 319, y + 7));
    // The largest extension is the last point: its slice closes the disc.
    EXPECT_EQ(pixelAt(place, 180, 0.6), 4);
}

TEST_F(PieLegend, DirectoryRowsWithShortenedPathsAndRightAlignedTotals) {
    firstView({3}, {1, 2});
    records.legends.extensions = extensionLegendRows({{1, "txt", 3}});
    records.legends.directories = {
        directoryLegendRow(2, "c:\\dos\\windows\\system\\drivers\\video", 2),
        directoryLegendRow(1, "/tmp", 1),
    };
    setColour(canvas, 2);
    drawPie(scene(), 2);
    expectRow(1, DirectoryX + 11, DirectoryX + 5, 560, " C:\\DOS\\WINDOWS\\..\\VIDEO");
    expectRow(2, DirectoryX + 11, DirectoryX + 5, 560, " /TMP");
    expectBox(DirectoryX, 1, 2);
    expectBox(DirectoryX, 2, 1);
    int y = RowY(1);
    EXPECT_EQ(region(561, y, 639, y + 7),
              referenceText(639, y, HorizontalJustify::Right, 7, "2", 561, y, 639, y + 7));
    for (int k = 3; k <= 10; ++k) {
        expectEmptyRow(k, 0, 639);
    }
    PiePlace place = piePlace(2, 2, 639, 479, true);
    int titleY = place.centreY - place.radius - 17;
    EXPECT_EQ(region(320, titleY, 639, titleY + 7),
              referenceText(place.centreX, titleY, HorizontalJustify::Centre, 15,
                            "Disk space usage by directory", 320, titleY, 639, titleY + 7));
}

// A long last component would run into the byte count: the row text stops
// one blank before it.
TEST_F(PieLegend, LongDirectoryNamesStopBeforeTheirTotals) {
    firstView({3}, {23571457});
    records.legends.directories = {directoryLegendRow(1, "/usr/share/doc/libboost-program-options1.74.0", 23571457)};
    drawPie(scene(), 2);
    // The total "23,571,457" takes columns 560..639; the text from 337 keeps
    // (560 - 337) / 8 - 1 = 26 characters.
    expectRow(1, DirectoryX + 11, DirectoryX + 5, 559, " /../LIBBOOST-PROGRAM-OPTI");
    int y = RowY(1);
    EXPECT_EQ(region(552, y, 559, y + 7), std::vector<std::uint8_t>(64, 0));
    EXPECT_EQ(region(560, y, 639, y + 7),
              referenceText(639, y, HorizontalJustify::Right, 7, "23,571,457", 560, y, 639, y + 7));
}

// The same in characters: a path of accented letters is upper-cased,
// shortened and cut by letters, not bytes.
TEST_F(PieLegend, DirectoryNamesAreCutByCharacters) {
    firstView({3}, {23571457});
    records.legends.directories = {
        directoryLegendRow(1, "/donn\xc3\xa9" "es/temp\xc3\xa9ratures-de-la-station-m\xc3\xa9t\xc3\xa9o", 23571457)};
    drawPie(scene(), 2);
    expectRow(1, DirectoryX + 11, DirectoryX + 5, 559, " /../TEMP\xc3\x89RATURES-DE-LA-ST");
    int y = RowY(1);
    EXPECT_EQ(region(552, y, 559, y + 7), std::vector<std::uint8_t>(64, 0));
}

TEST_F(PieLegend, YearRowsOnlyForYearsWithBytes) {
    setUp({});
    view.diskMode = true;
    // As the scan leaves the year totals: ascending, the largest last.
    std::vector<std::int64_t> totals(81, 0);
    totals[78] = 64;
    totals[80] = 3000000000LL;
    sets.setCount = 1;
    fillDiskSet(1, totals);
    records.legends.years = {yearLegendRow(81, 2024, 3000000000LL), yearLegendRow(80, 2003, 0),
                             yearLegendRow(79, 1999, 64)};
    for (int j = 78; j > 71; --j) {
        records.legends.years.push_back(yearLegendRow(j, 1900 + j, 0));
    }
    setColour(canvas, 14);
    drawPie(scene(), 1);
    // The pie reaches down beside the rows: only the left part is the legend.
    expectRow(1, 16, 10, 199, " 2024 3,000,000,000");
    expectBox(5, 1, 81 % 16);
    expectEmptyRow(2, 0, 199);
    expectRow(3, 16, 10, 199, " 1999           64");
    expectBox(5, 3, 79 % 16);
    for (int k = 4; k <= 10; ++k) {
        expectEmptyRow(k, 0, 199);
    }
    PiePlace place = piePlace(1, 1, 639, 479, true);
    int top = place.centreY - place.radius;
    EXPECT_EQ(region(0, top - 44, 639, top - 37),
              referenceText(319, top - 44, HorizontalJustify::Centre, 15,
                            "Disk space usage by file time", 0, top - 44, 639, top - 37));
    EXPECT_EQ(region(0, top - 22, 639, top - 15),
              referenceText(319, top - 22, HorizontalJustify::Centre, 7, "Press Esc to exit", 0,
                            top - 22, 639, top - 15));
    // The slices are outlined in the grey of the second title line.
    EXPECT_EQ(countColourInRows(canvas.screen, 15, top - 10, 330), 0);
    EXPECT_GT(countColourInRows(canvas.screen, 7, top - 10, 330), 0);
}

TEST_F(PieLegend, NoneWithoutPoints) {
    firstView({}, {});
    records.legends.extensions = extensionLegendRows({{1, "txt", 3}});
    drawPie(scene(), 1);
    EXPECT_EQ(countColourInRows(canvas.screen, 7, RowY(1) - 1, 479), 0);
}

TEST(PieLegendText, ByteCounts) {
    struct Row {
        std::int64_t bytes;
        const char* text;
    };
    const Row rows[] = {
        {0, "0"},
        {999, "999"},
        {1234567, "1,234,567"},
        {3000000000LL, "3,000,000,000"},
        {123456789012LL, "123,456,789,010"},  // eleven significant digits
        {999999999999LL, "1,000,000,000,000"},
        {1000000000000LL, "1,000,000,000,000"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,900,000,000"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(byteText(row.bytes), row.text) << row.bytes;
    }
}

// An extension shows up to 7 characters, and the names stand right-aligned
// in a column as wide as the longest of them, so the byte counts line up.
TEST(PieLegendText, ExtensionNamesInAColumnOfTheLongest) {
    struct Case {
        std::vector<ExtensionTotal> totals;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {{{4, "exe", 1234567}, {3, "c", 77777}, {2, "   ", 10}, {1, "", 0}},
         {" exe    1,234,567", "   c       77,777", "               10", "                0"}},
        {{{2, "desktop", 500}, {1, "json", 3}},
         {" desktop          500", "    json            3"}},
        // Longer names are cut to 7 characters, not bytes.
        {{{3, "markdown", 5}, {2, "donn\xc3\xa9" "es", 4}, {1, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 3}},
         {" markdow            5", " donn\xc3\xa9" "es            4", " \xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9            3"}},
        // A name of 3 letters in 6 bytes is 3 characters wide.
        {{{2, "n\xc3\xa9\xc3\xa9", 2}, {1, "c", 1}},
         {" n\xc3\xa9\xc3\xa9            2", "   c            1"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        for (const LegendRow& row : extensionLegendRows(c.totals)) {
            texts.push_back(row.text);
        }
        EXPECT_EQ(texts, c.texts);
    }
    // Only the rows shown count: an eleventh, longer name neither widens the
    // column nor makes a row.
    std::vector<ExtensionTotal> eleven(10, ExtensionTotal{5, "txt", 9});
    eleven.push_back({1, "desktop", 1});
    const std::vector<LegendRow> rows = extensionLegendRows(eleven);
    ASSERT_EQ(rows.size(), 10U);
    EXPECT_EQ(rows.front().text, " txt            9");
    EXPECT_EQ(rows.front().entry, 5);
}

// On 640x350 the vertical distances shrink with the pies: the titles stay
// between the screen title and the pie, and all ten legend rows fit.
TEST(PieOn640x350, FirstViewTitlesAndAllLegendRowsFit) {
    setUp({}, Mode640x350);
    view.diskMode = true;
    sets.setCount = 2;
    std::vector<std::int64_t> extensions;
    std::vector<std::int64_t> directories;
    for (int i = 1; i <= 12; ++i) {
        extensions.push_back(i * 1000);
        directories.push_back(i);
    }
    fillDiskSet(1, extensions);
    fillDiskSet(2, directories);
    std::vector<std::string> names;
    for (int j = 12; j > 2; --j) {
        names.push_back("e" + std::to_string(j));
    }
    std::vector<ExtensionTotal> largest;
    for (int j = 12; j > 2; --j) {
        largest.push_back({j, names[static_cast<std::size_t>(12 - j)], j * 1000});
        records.legends.directories.push_back(directoryLegendRow(j, "/d" + std::to_string(j), j));
    }
    records.legends.extensions = extensionLegendRows(largest);
    drawPie(scene(), 1);
    drawPie(scene(), 2);
    PiePlace place = piePlace(2, 1, 639, 349, true);
    EXPECT_EQ(place.centreY, 146);
    // 146 - 105: below "Press any key ..." (rows 31..38), above the disc
    // (top row 53).
    const int titleTop = 41;
    EXPECT_EQ(region(0, titleTop, 319, titleTop + 7),
              referenceText(159, titleTop, HorizontalJustify::Centre, 15,
                            "Disk space usage by extension", 0, titleTop, 319, titleTop + 7));
    EXPECT_EQ(countColourInRows(canvas.screen, 15, 0, titleTop - 1), 0);
    EXPECT_EQ(countColourInRows(canvas.screen, 15, titleTop + 8, 52), 0);
    EXPECT_NE(getPixel(canvas, 159, 55), 0);
    // Rows ten pixels apart from 241: the first at 251, the tenth at 341.
    const std::pair<int, const char*> rows[] = {{1, " e12       12,000"}, {10, "  e3        3,000"}};
    for (const auto& [k, text] : rows) {
        int y = 241 + 10 * k;
        EXPECT_EQ(region(94, y, 319, y + 7),
                  referenceText(100, y, HorizontalJustify::Left, 7, text, 94, y, 319, y + 7))
            << text;
    }
    EXPECT_EQ(getPixel(canvas, 89, 341 + 2), 3);
    // The pies end above the first row's box.
    EXPECT_EQ(countColourInRows(canvas.screen, 0, 241, 249), 640 * 9);
}

TEST(PieOn640x350, YearViewTitlesStayOnTheScreen) {
    setUp({}, Mode640x350);
    view.diskMode = true;
    std::vector<std::int64_t> totals(81, 0);
    totals[80] = 10;
    sets.setCount = 1;
    fillDiskSet(1, totals);
    records.legends.years = {yearLegendRow(81, 2024, 10)};
    drawPie(scene(), 1);
    // The disc's top row is 174 - 116 = 58; the lines at 174 - 148 and
    // 174 - 132.
    EXPECT_EQ(region(0, 26, 639, 33),
              referenceText(319, 26, HorizontalJustify::Centre, 15, "Disk space usage by file time",
                            0, 26, 639, 33));
    EXPECT_EQ(region(0, 42, 639, 49),
              referenceText(319, 42, HorizontalJustify::Centre, 7, "Press Esc to exit", 0, 42,
                            639, 49));
    EXPECT_EQ(countColourInRows(canvas.screen, 0, 0, 25), 640 * 26);
    EXPECT_NE(getPixel(canvas, 319, 60), 0);
}

}  // namespace
