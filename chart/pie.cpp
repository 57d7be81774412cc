#include "chart/pie.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "chart/chart_scene.h"
#include "chart/point_columns.h"
#include "platform/screen.h"
#include "platform/utf8.h"
#include "text/number_format.h"

namespace {

// One pie's centre as a multiple of a fraction of the screen: x is
// xFactor * (maxX div xDivisor), y likewise.
struct PieSlot {
    int xFactor;
    int xDivisor;
    int yFactor;
    int yDivisor;
};

struct PieLayout {
    int radiusDivisor;  // radius is maxX div radiusDivisor
    std::array<PieSlot, MaxSets> slots;
};

// By setCount 1..6: one pie in the middle, two or three in a row, four or
// more in two rows.
constexpr std::array<PieLayout, MaxSets> pieLayouts{{
    {4, {{{1, 2, 1, 2}, {1, 2, 1, 2}, {1, 2, 1, 2}, {1, 2, 1, 2}, {1, 2, 1, 2}, {1, 2, 1, 2}}}},
    {5, {{{1, 4, 1, 2}, {3, 4, 1, 2}, {1, 4, 1, 2}, {1, 4, 1, 2}, {1, 4, 1, 2}, {1, 4, 1, 2}}}},
    {7, {{{1, 6, 1, 2}, {3, 6, 1, 2}, {5, 6, 1, 2}, {1, 6, 1, 2}, {1, 6, 1, 2}, {1, 6, 1, 2}}}},
    {8, {{{1, 4, 13, 40}, {3, 4, 13, 40}, {1, 4, 31, 40}, {3, 4, 31, 40}, {1, 4, 13, 40}, {1, 4, 13, 40}}}},
    {8, {{{1, 6, 13, 40}, {3, 6, 13, 40}, {5, 6, 13, 40}, {1, 6, 31, 40}, {3, 6, 31, 40}, {5, 6, 31, 40}}}},
    {8, {{{1, 6, 13, 40}, {3, 6, 13, 40}, {5, 6, 13, 40}, {1, 6, 31, 40}, {3, 6, 31, 40}, {5, 6, 31, 40}}}},
}};
static_assert(pieLayouts.size() == MaxSets, "one pie layout for each number of sets");

constexpr int LegendRowHeight = 14;
constexpr int KeyEntries = 16;

// A shortened path still keeps its whole last component, and names here
// have no length limit: the text is cut so that a blank's width stays free
// before the byte count at the right, instead of running into it.
std::string_view fitBefore(std::string_view text, int left, int limit) {
    const int room = (limit - left) / 8 - 1;
    return room >= 0 ? leadingCharacters(text, static_cast<std::size_t>(room)) : text;
}

struct PieSum {
    double total = 0.0;
    int points = 0;  // the leading present points; the first absent one ends the pie
};

PieSum sumPie(const DataSets& sets, int s, bool thinToFit) {
    PieSum sum;
    if (thinToFit && sets.pointCount > MaxPoints) {
        // A long set's total in a pass of two values a step: it may differ
        // from the sum in turn in its last bits, which no slice shows.
        const double* values = setValues(sets, s);
        const int last = std::min(sets.pointCount, slotCapacity(sets, s));
        int present = 0;
        while (present < last && isPresentValue(values[present + 1])) {
            ++present;
        }
        sum.total = summariseRun(values, 1, present).sum;
        sum.points = present;
        return sum;
    }
    const double* values = setValues(sets, s);
    const int capacity = slotCapacity(sets, s);
    for (int i = 1; i <= sets.pointCount && i <= capacity && isPresentValue(values[i]); ++i) {
        sum.total += values[i];
        sum.points = i;
    }
    return sum;
}

// The titles stand the given distance above the pie on a square-pixel
// screen; on 640x350 that distance shrinks with the pie's own height, so the
// titles stay on the screen, clear of the screen title and of the pies above.
int titleY(const Canvas& canvas, const PiePlace& place, int distance) {
    return place.centreY - aspectRadiusY(canvas, place.radius + distance);
}

void drawTitles(const ChartScene& scene, int s, const PiePlace& place, double total) {
    Canvas& canvas = scene.canvas;
    setColour(canvas, 15);
    setTextJustify(canvas, HorizontalJustify::Centre, VerticalJustify::Top);
    if (!scene.view.diskMode) {
        drawText(canvas, place.centreX, titleY(canvas, place, 15),
                 "Set " + std::to_string(s) + " (Tot: " + pieTotalText(total) + ")");
    } else if (scene.sets.setCount == 1) {
        const DiskLegends& legends = scene.legends;
        const bool ours = !legends.onePieTitle.empty();
        drawText(canvas, place.centreX, titleY(canvas, place, 44),
                 ours ? legends.onePieTitle : "Disk space usage by file time");
        setColour(canvas, 7);
        drawText(canvas, place.centreX, titleY(canvas, place, 22), ours ? legends.onePieHint : "Press Esc to exit");
    } else if (s == 1) {
        drawText(canvas, place.centreX, titleY(canvas, place, 17), "Disk space usage by extension");
    } else {
        drawText(canvas, place.centreX, titleY(canvas, place, 17), "Disk space usage by directory");
    }
}

// The slices take the colour of their point number, so a zero point leaves
// a gap in the colour sequence; the last present point always closes the
// disc at 360 degrees, whatever the rounding of the shares before it.
//
// A slice that rounds to no width is only its radius.  When the slice drawn
// before it ended on that same radius, the line is already there in the same
// colour, on top of everything, so it is not drawn again: a pie of many
// small points has thousands of such slices in a row.
void drawSlices(Canvas& canvas, const double* values, const PiePlace& place, const PieSum& sum) {
    double start = 0.0;
    // A slice starts at the rounded end of the one before: worked out once.
    int from = 0;
    bool endRadiusDrawn = false;
    int endRadius = 0;
    int lastColoured = 0;
    for (int i = 1; i <= sum.points; ++i) {
        double value = values[i];
        if (value == 0.0) {
            continue;
        }
        double end = start + value / sum.total * 360.0;
        if (end > 360.0 || i == sum.points) {
            end = 360.0;
        }
        lastColoured = i;
        const int to = roundHalfAway(end);
        start = end;
        const int sliceFrom = from;
        from = to;
        if (sliceFrom == to && endRadiusDrawn && endRadius == sliceFrom) {
            continue;
        }
        setFillColour(canvas, i % 16);
        drawPieSlice(canvas, place.centreX, place.centreY, sliceFrom, to, place.radius);
        // A whole disc has no radii.
        endRadiusDrawn = std::int64_t{to} - sliceFrom < 360;
        endRadius = to;
    }
    // The fill colour is left as the last point set it, drawn or not.
    if (lastColoured > 0) {
        setFillColour(canvas, lastColoured % 16);
    }
}

// The box beside a legend row, filled in the colour of the entry's slice.
void drawColourBox(Canvas& canvas, int x, int y, int entry) {
    setColour(canvas, 7);
    drawRectangle(canvas, x - 3, y - 1, x + 3, y + 6);
    setFillColour(canvas, entry % 16);
    floodFill(canvas, x, y, 7);
}

// The rows stand at fixed places, whether the rows above them are empty or
// not.
void drawLegend(const ChartScene& scene, int s) {
    Canvas& canvas = scene.canvas;
    const bool yearView = scene.sets.setCount == 1;
    const std::vector<LegendRow>& rows =
        yearView ? scene.legends.years : s == 1 ? scene.legends.extensions : scene.legends.directories;
    const int x = diskLegendX(scene.screen, scene.sets.setCount, s);
    if (yearView && !scene.legends.yearNote.empty()) {
        const int y0 = roundHalfAway(scene.screen.maxY / 100.0 * 69.0);
        setTextJustify(canvas, HorizontalJustify::Left, VerticalJustify::Top);
        setColour(canvas, 7);
        drawText(canvas, x + 11, y0 + aspectRadiusY(canvas, LegendRowHeight), scene.legends.yearNote);
    }
    drawLegendRows(canvas, scene.screen, rows, x);
}

// Every pie draws the same key at the same place, whatever points it holds.
void drawColourKey(const ChartScene& scene) {
    Canvas& canvas = scene.canvas;
    setTextJustify(canvas, HorizontalJustify::Centre, VerticalJustify::Top);
    const int y = roundHalfAway(scene.screen.maxY / 14.0 * 13.0);
    const int last = std::min(scene.sets.pointCount, KeyEntries);
    for (int k = 1; k <= last; ++k) {
        setColour(canvas, k % 16);
        drawText(canvas, scene.screen.maxX / 5 + 20 * k, y, formatValue(k, scene.frame.labelDecimals));
    }
}

}  // namespace

int diskLegendX(const ScreenSize& screen, int setCount, int s) {
    if (setCount == 1) {
        return 5;
    }
    return s == 1 ? roundHalfAway(screen.maxX / 100.0 * 14.0) : roundHalfAway(screen.maxX / 100.0 * 51.0);
}

void drawLegendRows(Canvas& canvas, const ScreenSize& screen, const std::vector<LegendRow>& rows, int x) {
    const int maxX = screen.maxX;
    setTextJustify(canvas, HorizontalJustify::Left, VerticalJustify::Top);
    const int y0 = roundHalfAway(screen.maxY / 100.0 * 69.0);
    // Scaled like the pies, so that all ten rows fit on 640x350 too.
    const int rowHeight = aspectRadiusY(canvas, LegendRowHeight);
    const int shown = std::min(static_cast<int>(rows.size()), LegendRows);
    for (int k = 1; k <= shown; ++k) {
        const LegendRow& row = rows[static_cast<std::size_t>(k - 1)];
        if (row.entry == 0) {
            continue;
        }
        const int y = y0 + rowHeight * k;
        drawColourBox(canvas, x, y, row.entry);
        if (row.rightText.empty()) {
            drawText(canvas, x + 11, y, row.text);
            continue;
        }
        drawText(canvas, x + 11, y, fitBefore(row.text, x + 11, maxX + 1 - textWidth(row.rightText)));
        setTextJustify(canvas, HorizontalJustify::Right, VerticalJustify::Top);
        drawText(canvas, maxX, y, row.rightText);
        setTextJustify(canvas, HorizontalJustify::Left, VerticalJustify::Top);
    }
}

PiePlace piePlace(int setCount, int s, int maxX, int maxY, bool diskMode) {
    const PieLayout& layout = pieLayouts[static_cast<std::size_t>(std::clamp(setCount, 1, MaxSets) - 1)];
    const PieSlot& slot = layout.slots[static_cast<std::size_t>(std::clamp(s, 1, MaxSets) - 1)];
    PiePlace place;
    place.centreX = slot.xFactor * (maxX / slot.xDivisor);
    place.centreY = slot.yFactor * (maxY / slot.yDivisor);
    place.radius = maxX / layout.radiusDivisor;
    if (diskMode && setCount == 2) {
        place.centreY -= roundHalfAway(maxY / 100.0 * 8.0);
    }
    return place;
}

std::string pieTotalText(double total) {
    std::string text = fixedText(total, 1, 10);
    text.erase(0, text.find_first_not_of(' '));
    std::size_t point = text.find('.');
    if (point != std::string::npos) {
        while (text.size() - point > 2 && text.back() == '0') {
            text.pop_back();
        }
    }
    return groupThousands(text);
}

void drawPie(const ChartScene& scene, int s) {
    const DataSets& sets = scene.sets;
    const PieSum sum = sumPie(sets, s, scene.view.thinToFit);
    const PiePlace place = piePlace(sets.setCount, s, scene.screen.maxX, scene.screen.maxY, scene.view.diskMode);
    drawTitles(scene, s, place, sum.total);
    drawSlices(scene.canvas, setValues(sets, s), place, sum);
    if (scene.view.diskMode) {
        if (sets.pointCount > 0) {
            drawLegend(scene, s);
        }
    } else if (scene.view.numbersShown) {
        drawColourKey(scene);
    }
}
