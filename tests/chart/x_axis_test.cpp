// Charts over x values: where the points stand, the lines between them in
// the file's order, the ticks of numbers and of the calendar, the points'
// labels thinned and cut, and the crosshair's readout of the x.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "chart/bar_charts.h"
#include "chart/chart_driver.h"
#include "chart/overlays.h"
#include "chart/time_ticks.h"
#include "chart/x_labels.h"
#include "chart/x_readout.h"
#include "tests/chart/chart_fixture.h"
#include "data/calendar.h"

using namespace chart_test;

namespace {

// The points' x values (point p at xs[p - 1]).
void giveX(const std::vector<double>& xs, XKind kind = XKind::Numbers) {
    sets.x = XValues{};
    sets.x.kind = kind;
    sets.x.positions.push_back(0.0);
    sets.x.positions.insert(sets.x.positions.end(), xs.begin(), xs.end());
}

void giveLabels(const std::vector<std::string>& labels) {
    sets.x.labels.clear();
    sets.x.labels.push_back("");
    for (const std::string& label : labels) {
        sets.x.labels.push_back(label);
    }
}

// A column of values 1..n, absent nowhere.
Column valuesOf(const std::vector<double>& values) { return Column(values.begin(), values.end()); }

std::string texts(const std::vector<XLabel>& labels) {
    std::string out;
    for (const XLabel& label : labels) out += (out.empty() ? "" : " ") + label.text;
    return out;
}

// A label row of the whole 640-pixel width with nothing else on it.
LabelRow openRow() {
    LabelRow row;
    row.top = 411;
    row.left = 0;
    row.right = 639;
    return row;
}

// No two labels closer than a character, none outside the row.
void expectApart(const std::vector<XLabel>& labels, const LabelRow& row) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const int right = labels[i].left + static_cast<int>(labels[i].text.size()) * 8 - 1;
        EXPECT_GE(labels[i].left, row.left) << labels[i].text;
        EXPECT_LE(right, row.right) << labels[i].text;
        if (i > 0) {
            const int previousRight = labels[i - 1].left + static_cast<int>(labels[i - 1].text.size()) * 8 - 1;
            EXPECT_GE(labels[i].left - previousRight - 1, LabelGap) << labels[i - 1].text << " | " << labels[i].text;
        }
    }
}

TEST(XAxis, PointsStandAtTheirX) {
    struct Case {
        std::vector<double> xs;
        std::vector<int> columns;
    };
    // The least x on the y axis (63), the greatest at 92 % of its 504 pixels (527).
    const Case cases[] = {
        {{0, 1, 10}, {63, 109, 527}},
        {{-50, -20, 0, 30}, {63, 237, 353, 527}},
        {{5}, {63}},
        {{3, 1, 2}, {527, 63, 295}},
        {{7, 7, 7}, {63, 63, 63}},
        {{1e30, 2e30}, {63, 527}},
    };
    for (const Case& c : cases) {
        startScreen();
        fillSets({Column(c.xs.size(), 1.0)});
        giveX(c.xs);
        drawKind(PlotType::Line);
        for (std::size_t p = 0; p < c.xs.size(); ++p) {
            EXPECT_EQ(pointX(static_cast<int>(p) + 1), c.columns[p]) << c.xs[p];
        }
    }
}

TEST(XAxis, BarsKeepTheirGroupsWhateverTheX) {
    startScreen();
    fillSets({{1, 2, 3}});
    giveX({30, 10, 20});
    drawKind(PlotType::Bar);
    EXPECT_EQ(frame.xPositions, nullptr);
    EXPECT_EQ(pointX(1), 63);
    EXPECT_EQ(pointX(3), 527);
}

// The set's pixels as the segments between its points in the file's order
// draw them, each from the later point back to the earlier.
void expectSegmentsInFileOrder(const std::vector<double>& xs, const std::vector<double>& values) {
    startScreen();
    fillSets({valuesOf(values)});
    giveX(xs);
    view.numbersShown = false;
    drawKind(PlotType::Line);
    Canvas expected;
    initGraphics(expected, records.screen, PresenterOptions{});
    setColour(expected, 14);
    for (std::size_t p = 1; p < xs.size(); ++p) {
        drawLine(expected, pointX(static_cast<int>(p) + 1), valueY(values[p]), pointX(static_cast<int>(p)),
                 valueY(values[p - 1]));
    }
    for (int y = 63; y <= 407; ++y) {
        for (int x = 63; x <= 567; ++x) {
            ASSERT_EQ(pixel(x, y) == 14, getPixel(expected, x, y) == 14) << x << "," << y;
        }
    }
}

TEST(XAxis, LinesJoinThePointsInFileOrder) {
    expectSegmentsInFileOrder({3, 1, 2, 2.5}, {1, 2, 5, 3});
    expectSegmentsInFileOrder({0, 0.5, 4, 4.2, 10}, {1, 9, 3, 7, 2});
    expectSegmentsInFileOrder({-10, 10, -5, 5, 0}, {5, 5, 1, 9, 4});
}

TEST(XAxis, AGapBridgesToTheNextPresentPoint) {
    startScreen();
    fillSets({Column{1.0, std::nullopt, 3.0}});
    giveX({0, 5, 10});
    view.numbersShown = false;
    drawKind(PlotType::Line);
    // The segment from x 10 back to x 0 passes x 5 at the mean row.
    const std::set<int> rows = rowsWithColour(14, 295, 295, 63, 407);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_LE(std::abs(*rows.begin() - valueY(2.0)), 1);
}

// With many points a column holds several of them; the lines drawn a
// column at a time are those of every segment.
TEST(XAxis, ManyPointsDrawAsEverySegment) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (const bool sorted : {true, false}) {
        std::vector<double> xs(MaxPoints);
        Column values(MaxPoints);
        for (int p = 0; p < MaxPoints; ++p) {
            xs[static_cast<std::size_t>(p)] = uniform(random) * 1000.0;
            values[static_cast<std::size_t>(p)] = 50.0 + 40.0 * std::sin(p / 200.0) + 5.0 * uniform(random);
        }
        if (sorted) std::sort(xs.begin(), xs.end());
        std::vector<std::vector<std::uint8_t>> pictures;
        for (const LineJoining joining : {LineJoining::Columns, LineJoining::EverySegment}) {
            startScreen();
            fillSets({values});
            giveX(xs);
            view.numbersShown = false;
            drawKind(PlotType::Line);
            clearViewport(canvas);
            setColour(canvas, 14);
            drawLineSet(scene(), 1, joining);
            pictures.push_back(canvas.screen.pixels);
        }
        EXPECT_EQ(pictures[0], pictures[1]) << (sorted ? "x rising" : "x in any order");
        EXPECT_GT(countColour(canvas.screen, 14, 63, 63, 567, 407), 1000);
    }
}

TEST(XAxis, CurveOverUnevenX) {
    // A set of one value everywhere is a flat curve over all its columns.
    startScreen();
    fillSets({Column(5, 2.0)});
    giveX({0, 1, 2, 50, 100});
    view.numbersShown = false;
    drawKind(PlotType::Curve);
    const int y = valueY(2.0);
    for (int x = 63; x <= 525; x += 6) {
        ASSERT_EQ(pixel(x, y), 14) << x;
    }
    EXPECT_EQ(countColour(canvas.screen, 14, 63, 63, 567, y - 1), 0);
}

struct NumberTickCase {
    double from;
    double to;  // at the axis's right end
    std::string labels;
};

TEST(XAxis, NumberTicksAsManyAsFit) {
    const NumberTickCase cases[] = {
        {0, 100, "0 10 20 30 40 50 60 70 80 90 100"},
        {0, 10, "0 1 2 3 4 5 6 7 8 9 10"},
        {0, 1, "0.0 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0"},
        {-50, 30, "-50 -40 -30 -20 -10 0 10 20 30"},
        {0.001, 0.002, "0.0010 0.0012 0.0014 0.0016 0.0018 0.0020"},
        {1000, 6428, "1000 1500 2000 2500 3000 3500 4000 4500 5000 5500 6000"},
        {2000000, 2000009, "2000000 2000002 2000004 2000006 2000008"},
        {0, 1e9, "0 200000000 400000000 600000000 800000000 1000000000"},
        {-1, 1, "-1.0 -0.8 -0.6 -0.4 -0.2 0.0 0.2 0.4 0.6 0.8 1.0"},
        {13.7, 13.9, "13.70 13.72 13.74 13.76 13.78 13.80 13.82 13.84 13.86 13.88 13.90"},
        // Wider labels take wider steps.
        {1000000, 1009000, "1000000 1002000 1004000 1006000 1008000"},
    };
    for (const NumberTickCase& c : cases) {
        PlotFrame f;
        f.plotLeft = 63;
        f.plotWidth = 504;
        f.xLeft = c.from;
        f.xPixelsPerUnit = 504.0 / (c.to - c.from);
        const LabelRow row = openRow();
        const std::vector<XLabel> labels = numberTicks(f, row);
        EXPECT_EQ(texts(labels), c.labels) << c.from << " to " << c.to;
        expectApart(labels, row);
    }
}

struct TimeTickCase {
    const char* name;
    CivilTime from;
    double seconds;  // the span the points take, 92 % of the axis
    TimeKind kind;
    std::string labels;
};

TEST(XAxis, CalendarTicksFromSecondsToCenturies) {
    const TimeTickCase cases[] = {
        {"0.3 s", {2024, 5, 1, 12, 0, 0}, 0.3, TimeKind::DateTimes, "12:00:00.0 12:00:00.1 12:00:00.2 12:00:00.3"},
        {"5 s", {2024, 5, 1, 12, 0, 0}, 5, TimeKind::DateTimes,
         "12:00:00 12:00:01 12:00:02 12:00:03 12:00:04 12:00:05"},
        {"3 min", {2024, 5, 1, 12, 0, 0}, 180, TimeKind::DateTimes,
         "12:00:00 12:00:30 12:01:00 12:01:30 12:02:00 12:02:30 12:03:00"},
        {"1 h", {2024, 5, 1, 12, 0, 0}, 3600, TimeKind::DateTimes, "12:00 12:10 12:20 12:30 12:40 12:50 13:00"},
        {"6 h", {2024, 5, 1, 12, 0, 0}, 6 * 3600, TimeKind::DateTimes, "12:00 13:00 14:00 15:00 16:00 17:00 18:00"},
        {"1 day", {2024, 5, 1, 12, 0, 0}, 86400, TimeKind::DateTimes,
         "12:00 15:00 18:00 21:00 May 2 03:00 06:00 09:00 12:00"},
        {"3 days", {2024, 5, 1, 12, 0, 0}, 3 * 86400, TimeKind::DateTimes, "12:00 May 2 12:00 May 3 12:00 May 4 12:00"},
        {"2 weeks", {2024, 5, 1, 0, 0, 0}, 14 * 86400, TimeKind::Dates,
         "May 1 May 3 May 5 May 7 May 9 May 11 May 13 May 15"},
        {"2 months", {2024, 5, 1, 0, 0, 0}, 61 * 86400, TimeKind::Dates, "May 13 May 27 Jun 10 Jun 24"},
        {"1 year", {2024, 1, 1, 0, 0, 0}, 366 * 86400, TimeKind::Dates,
         "2024 Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec 2025 Feb"},
        {"5 years", {2019, 1, 1, 0, 0, 0}, 5 * 365.25 * 86400, TimeKind::Dates,
         "2019 Jul 2020 Jul 2021 Jul 2022 Jul 2023 Jul 2024"},
        {"40 years", {1980, 1, 1, 0, 0, 0}, 40 * 365.25 * 86400, TimeKind::Dates,
         "1980 1985 1990 1995 2000 2005 2010 2015 2020"},
        {"a century", {1920, 7, 1, 0, 0, 0}, 100 * 365.25 * 86400, TimeKind::Dates,
         "1930 1940 1950 1960 1970 1980 1990 2000 2010 2020"},
        {"500 years", {1500, 1, 1, 0, 0, 0}, 500 * 365.25 * 86400, TimeKind::Dates,
         "1500 1550 1600 1650 1700 1750 1800 1850 1900 1950 2000"},
        {"a day's times", {1970, 1, 1, 0, 0, 0}, 86399, TimeKind::TimesOfDay,
         "00:00 03:00 06:00 09:00 12:00 15:00 18:00 21:00 00:00"},
    };
    for (const TimeTickCase& c : cases) {
        XValues x;
        x.kind = XKind::Times;
        x.timeKind = c.kind;
        x.zone = fixedOffsetZone(0);
        x.origin = secondsFromCivil(c.from);
        PlotFrame f;
        f.plotLeft = 63;
        f.plotWidth = 504;
        f.xLeft = 0;
        f.xPixelsPerUnit = 504 * 0.92 / c.seconds;
        const LabelRow row = openRow();
        const std::vector<XLabel> labels = timeTicksOnAxis(f, x, row);
        EXPECT_EQ(texts(labels), c.labels) << c.name;
        expectApart(labels, row);
    }
}

TEST(XAxis, CalendarTicksInTheZoneOfTheTimes) {
    // Times written at +05:30 tick at that zone's round hours.
    XValues x;
    x.kind = XKind::Times;
    x.zone = fixedOffsetZone(5 * 3600 + 1800);
    x.origin = secondsFromCivil(CivilTime{2024, 5, 1, 6, 30, 0});  // 12:00 there
    const std::vector<TimeTick> ticks = timeTicks(x, 0, 3 * 3600, TimeStep{TimeUnit::Second, 3600}, 10);
    ASSERT_EQ(ticks.size(), 4u);
    EXPECT_EQ(ticks[0].text, "12:00");
    EXPECT_EQ(ticks[0].position, 0.0);
    EXPECT_EQ(ticks[3].text, "15:00");
}

struct LabelCase {
    std::vector<std::string> labels;
    PlotType kind;
    std::string shown;
};

TEST(XAxis, LabelsThinnedAndCut) {
    const std::vector<std::string> months = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
    std::vector<std::string> many;
    for (int i = 1; i <= 100; ++i) many.push_back("item" + std::to_string(i));
    const LabelCase cases[] = {
        // Short labels stand under every point.
        {{"a", "b", "c", "d"}, PlotType::Line, "a b c d"},
        // Twelve points 42 pixels apart: month names cut to four letters
        // would be too short, so every other one whole.
        {months, PlotType::Line, "January March May July September November"},
        {months, PlotType::Bar, "January March May July September November"},
        // Cut where six characters or more fit beside each other: five
        // points 116 pixels apart take thirteen.
        {{"Athens-Piraeus", "Berlin-Mitte", "Dublin-Centre", "Lisbon-Alfama", "London-Soho"}, PlotType::Line,
         "Athens-Piraeu Berlin-Mitte Dublin-Centre Lisbon-Alfama London-Soho"},
        {{"Athens-Piraeus", "Berlin-Mitte", "Dublin-Centre", "Lisbon-Alfama", "London-Soho", "Madrid-Sol",
          "Munich-Altstadt", "Oslo-Sentrum"},
         PlotType::Bar, "Athens- Berlin- Dublin- Lisbon- London- Madrid- Munich- Oslo-Se"},
        // Many points: every so many, as many as the longest label needs.
        {many, PlotType::Line, "item1 item15 item29 item43 item57 item71 item85 item99"},
    };
    for (const LabelCase& c : cases) {
        startScreen();
        fillSets({Column(c.labels.size(), 1.0)});
        giveLabels(c.labels);
        layOutFor(ValueRange{0, 1, 1, 1}, static_cast<int>(c.labels.size()), c.kind);
        const LabelRow row = openRow();
        const std::vector<XLabel> shown = pointLabels(frame, c.kind, sets.x.labels, sets.pointCount, true, row);
        EXPECT_EQ(texts(shown), c.shown);
        expectApart(shown, row);
    }
}

TEST(XAxis, LabelsOfUnevenPointsTakenAsTheyFit) {
    startScreen();
    fillSets({Column(5, 1.0)});
    giveX({0, 1, 2, 50, 100});
    giveLabels({"zero", "one", "two", "fifty", "hundred"});
    drawKind(PlotType::Line);
    const LabelRow row = openRow();
    const std::vector<XLabel> shown = pointLabels(frame, PlotType::Line, sets.x.labels, 5, true, row);
    EXPECT_EQ(texts(shown), "zero fifty hundred");
    expectApart(shown, row);
}

TEST(XAxis, PointNumbersFromAnyFirstPointAreRoundAndUnderTheirPoints) {
    struct Case {
        int first;
        int points;
        PlotType kind;
        const char* expected;  // the texts, or "" for any
    };
    const Case cases[] = {
        {2, 5, PlotType::Line, "2 3 4 5 6"},
        {98, 6, PlotType::Bar, "98 99 100 101 102 103"},
        {6429, 6428, PlotType::Line, ""},
        {1000001, 100, PlotType::Stacked, ""},
        {17, 1, PlotType::Line, "17"},
    };
    for (const Case& c : cases) {
        startScreen();
        fillSets({Column(static_cast<std::size_t>(c.points), 1.0)});
        sets.firstPointNumber = c.first;
        drawKind(c.kind);
        const LabelRow row = openRow();
        const std::vector<XLabel> shown = pointNumberTicks(frame, c.kind, c.points, row);
        ASSERT_FALSE(shown.empty()) << c.first;
        if (*c.expected != '\0') {
            EXPECT_EQ(texts(shown), c.expected);
        }
        expectApart(shown, row);
        long step = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const long n = std::stol(shown[i].text);
            EXPECT_GE(n, c.first);
            EXPECT_LT(n, c.first + c.points);
            EXPECT_EQ(shown[i].at, pointColumn(frame, c.kind, static_cast<int>(n - c.first + 1))) << n;
            if (i == 1) {
                step = n - std::stol(shown[0].text);
            }
            if (i >= 1) {
                EXPECT_EQ(n - std::stol(shown[i - 1].text), step);
            }
        }
        if (step > 1) {
            // A step of 1, 2 or 5 times a power of ten, on its multiples.
            long mantissa = step;
            while (mantissa % 10 == 0) mantissa /= 10;
            EXPECT_TRUE(mantissa == 1 || mantissa == 2 || mantissa == 5) << step;
            EXPECT_EQ(std::stol(shown[0].text) % step, 0);
        }
    }
}

TEST(XAxis, NumbersOfPointsFromOneAreTheUsualOnes) {
    // Only a window that starts later gets the round numbers: the picture
    // of a file read from its first point stays as it always was.
    startScreen();
    fillSets({Column(30, 1.0)});
    drawKind(PlotType::Line);
    const std::vector<std::uint8_t> usual = canvas.screen.pixels;
    sets.firstPointNumber = 2;
    drawKind(PlotType::Line);
    EXPECT_NE(canvas.screen.pixels, usual);
    sets.firstPointNumber = 1;
    drawKind(PlotType::Line);
    EXPECT_EQ(canvas.screen.pixels, usual);
}

TEST(XAxis, TheAxisNameAndLabelsKeepClearOfTheLegend) {
    startScreen();
    fillSets({Column(12, 1.0), Column(12, 2.0), Column(12, 3.0), Column(12, 4.0), Column(12, 5.0), Column(12, 6.0)});
    for (int s = 1; s <= 6; ++s) sets.names[static_cast<std::size_t>(s)] = "sensor" + std::to_string(s);
    giveLabels({"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
                "November", "December"});
    sets.x.labelName = "month";
    drawKind(PlotType::Line);
    // Set 2's legend row (406..413) meets the label row (411..418): the
    // first label moves right of the legend's names (8..63).
    int nameLeft = 0;
    const LabelRow row = xLabelRow(scene(), "month", nameLeft);
    EXPECT_GE(row.left, 64 + LabelGap);
    const std::vector<XLabel> shown = xLabels(scene(), row);
    ASSERT_FALSE(shown.empty());
    EXPECT_GE(shown.front().left, row.left);
    // The name in the legend's grey at the right end of the label row.
    EXPECT_EQ(nameLeft, 639 - 5 * 8 + 1);
    EXPECT_GT(countColour(canvas.screen, 7, nameLeft, 411, 639, 418), 0);
    EXPECT_EQ(countColour(canvas.screen, 15, nameLeft - LabelGap, 411, 639, 418), 0);
}

TEST(XAxis, LabelsKeepClearOfTheSmoothnessHelpOnTheSmallScreen) {
    // On the 350-line screen the Curve's help stands on the label row.
    startScreen(Mode640x350);
    std::vector<double> xs;
    for (int i = 0; i <= 100; ++i) xs.push_back(i);
    fillSets({Column(xs.size(), 1.0)});
    giveX(xs);
    drawKind(PlotType::Curve);
    const int helpX = 248;
    const int helpBottom = 349 - 48;
    EXPECT_GT(countColour(canvas.screen, 3, helpX, helpBottom - 7, helpX + 159, helpBottom), 0);
    EXPECT_EQ(countColour(canvas.screen, 15, helpX - LabelGap, helpBottom - 7, helpX + 159 + LabelGap, helpBottom), 0);
    // Labels stand on either side of it.
    EXPECT_GT(countColour(canvas.screen, 15, 40, helpBottom - 7, helpX - 1, helpBottom), 0);
    EXPECT_GT(countColour(canvas.screen, 15, helpX + 160, helpBottom - 7, 639, helpBottom), 0);
}

TEST(XAxis, TheNumbersKeyAddsAndTakesTheLabels) {
    startScreen();
    fillSets({Column{1.0, 2.0, 3.0}});
    giveX({10, 20, 30});
    view.numbersShown = false;
    drawKind(PlotType::Line);
    const std::vector<std::uint8_t> without = canvas.screen.pixels;
    EXPECT_EQ(countColour(canvas.screen, 15, 63, 411, 567, 418), 0);
    drawXNumbers(scene());
    EXPECT_GT(countColour(canvas.screen, 15, 63, 411, 567, 418), 0);
    view.numbersShown = true;
    drawKind(PlotType::Line);
    const std::vector<std::uint8_t> with = canvas.screen.pixels;
    view.numbersShown = false;
    drawKind(PlotType::Line);
    EXPECT_EQ(canvas.screen.pixels, without);
    EXPECT_NE(with, without);
}

struct ReadoutCase {
    const char* name;
    int cursorX;
    std::string text;
};

TEST(XReadout, NumbersToAPixelsResolution) {
    startScreen();
    fillSets({Column(3, 1.0)});
    giveX({0, 10, 100});  // 100 over 463.68 pixels: about 0.2 a pixel
    drawKind(PlotType::Line);
    EXPECT_EQ(xReadoutText(frame, 63), "x: 0");
    EXPECT_EQ(xReadoutText(frame, 527), "x: 100.1");  // the last point's column, 464 pixels on
    EXPECT_EQ(xReadoutText(frame, 100), "x: 8");
    giveX({-1, 0, 1});
    drawKind(PlotType::Line);
    EXPECT_EQ(xReadoutText(frame, 63), "x:-1");
    EXPECT_EQ(xReadoutText(frame, 64), "x:-0.996");
}

TEST(XReadout, DatesAndTimes) {
    startScreen();
    fillSets({Column(2, 1.0)});
    const std::int64_t start = secondsFromCivil(CivilTime{2024, 5, 1, 12, 0, 0});
    const ReadoutCase cases[] = {
        // Over a day, a pixel is some three minutes: to the minute.
        {"day", 63, "x: 2024-05-01 12:00"},
        // Over ten minutes, about 1.3 seconds a pixel: to the second.
        {"minutes", 527, "x:2024-05-01 12:10:00"},  // without the blank, to fit
        // Over a year of dates: the day.
        {"year", 295, "x: 2024-10-31"},
        // Over two seconds: the time with its thousandths.
        {"seconds", 295, "x: 12:00:01.001"},
    };
    const double spans[] = {86400, 600, 366 * 86400, 2};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        giveX({0, spans[i]}, XKind::Times);
        sets.x.origin = i == 2 ? secondsFromCivil(CivilTime{2024, 5, 1, 0, 0, 0}) : start;
        sets.x.zone = fixedOffsetZone(0);
        sets.x.timeKind = i == 2 ? TimeKind::Dates : TimeKind::DateTimes;
        drawKind(PlotType::Line);
        EXPECT_EQ(xReadoutText(frame, cases[i].cursorX), cases[i].text) << cases[i].name;
    }
}

TEST(XReadout, LabelsOfThePointUnderTheCrosshair) {
    startScreen();
    fillSets({Column(3, 1.0)});
    giveLabels({"Berlin", "Paris", "a very long name of a city"});
    drawKind(PlotType::Line);
    EXPECT_EQ(xReadoutText(frame, 63), "x: Berlin");
    EXPECT_EQ(xReadoutText(frame, 290), "x: Paris");   // nearest to point 2 at 295
    EXPECT_EQ(xReadoutText(frame, 527), "x:a very long name of");  // cut to the box
    EXPECT_LE(xReadoutText(frame, 527).size(), MaxXReadoutLength);
    drawKind(PlotType::Bar);
    // On bars: the group under the crosshair (the first spans 63..294).
    EXPECT_EQ(xReadoutText(frame, 294), "x: Berlin");
    EXPECT_EQ(xReadoutText(frame, 296), "x: Paris");
}

TEST(XReadout, BarsShowTheirPointsX) {
    startScreen();
    fillSets({Column(2, 1.0)});
    giveX({1.5, 2.25});
    drawKind(PlotType::Bar);
    EXPECT_EQ(xReadoutText(frame, 100), "x: 1.5");
    EXPECT_EQ(xReadoutText(frame, 550), "x: 2.25");  // the second group from 527
}

TEST(XReadout, TheCrosshairsBoxWidensForIt) {
    startScreen();
    fillSets({Column(2, 1.0)});
    giveX({0, 86400}, XKind::Times);
    sets.x.origin = secondsFromCivil(CivilTime{2024, 5, 1, 12, 0, 0});
    sets.x.zone = fixedOffsetZone(0);
    view.cursorHidden = false;
    view.cursorX = 63;
    drawKind(PlotType::Line);
    // The frame's right edge at 245, short of the help lines at 248.
    EXPECT_EQ(pixel(245, 479 - 20), 7);
    EXPECT_EQ(pixel(246, 479 - 20), 0);
    hideCursor(cursorScene());
    EXPECT_EQ(countColour(canvas.screen, 7, 63, 479 - 43, 247, 479 - 2), 0);
}

}  // namespace

namespace {

// x values at the ends of what the readers give: every chart kind draws
// them, with their ticks or labels and the readout, and ends.
TEST(XAxis, ExtremeValuesDrawEveryKind) {
    const std::vector<std::vector<double>> numbers = {
        {1.7e38, -1.7e38}, {2.9e-39, 5.8e-39}, {1e16, 1e16 + 2}, {0, 0, 0}, {-1e-9, 1e-9},
        {5}, {1, 1e38}, {1e15, -1e15, 3},
    };
    const std::vector<std::pair<std::int64_t, std::vector<double>>> times = {
        {secondsFromCivil(CivilTime{1, 1, 1, 0, 0, 0}), {0, 9998.0 * 365.25 * 86400}},
        {-9000000000000000, {0, 1.8e16}},
        {1714564800, {0, 1e-6}},
        {1714564800, {0, 0.5, 0.25}},
    };
    const auto drawAll = [] {
        for (const PlotType kind : {PlotType::Line, PlotType::Curve, PlotType::Bar, PlotType::Stacked}) {
            view.cursorHidden = false;
            view.pointsShown = true;
            drawKind(kind);
            moveCursor(cursorScene(), 5, 0);
        }
    };
    for (const std::vector<double>& xs : numbers) {
        startScreen();
        fillSets({Column(xs.size(), 1.0)});
        giveX(xs);
        drawAll();
        giveLabels(std::vector<std::string>(xs.size(), std::string(300, 'w')));
        drawAll();
    }
    for (const auto& [origin, xs] : times) {
        for (const TimeKind kind : {TimeKind::Dates, TimeKind::DateTimes, TimeKind::TimesOfDay}) {
            startScreen();
            fillSets({Column(xs.size(), 1.0)});
            giveX(xs, XKind::Times);
            sets.x.origin = origin;
            sets.x.timeKind = kind;
            drawAll();
        }
    }
}

}  // namespace
