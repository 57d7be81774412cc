#include "chart/overlays.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "chart/axes.h"
#include "chart/chart_scene.h"
#include "chart/point_columns.h"
#include "chart/value_clip.h"
#include "chart/x_labels.h"
#include "platform/screen.h"
#include "platform/utf8.h"
#include "text/number_format.h"

namespace {

constexpr std::array<int, MaxSets> setColours = {14, 2, 15, 12, 9, 10};
static_assert(setColours.size() == MaxSets);

// The arrows are the font's codes 24 (up), 25 (down), 26 (right), 27 (left).
constexpr std::string_view cursorHelp = "\x1A,\x1B,\x18,\x19: move cursor, \"H\"ide, \"N\"ums, \"P\"ts";
constexpr std::string_view fastCursorHelp = "Ctrl\x1B, Ctrl\x1A, PgUp, PgDn for fast cursor.";
constexpr std::string_view chartKindsHelp = "\"B\"ar graph, \"S\"tacked, \"L\"ine, \"C\"urve, p\"I\"e";
constexpr std::string_view smoothnessHelp = "Smoothness: \"+\", \"-\"";
static_assert(cursorHelp.size() == 43);
static_assert(fastCursorHelp.size() == 41);
static_assert(chartKindsHelp.size() == 46);
static_assert(smoothnessHelp.size() == 20);

// A set's name in the legend stands where its number would, and only its
// first characters (not bytes: a name is UTF-8) fit in the room left of the
// plot.
constexpr std::size_t LegendNameLength = 7;

// The characters of a name on the legend row whose text ends at the height
// rowY: LegendNameLength, or fewer where a scale label stands on the same
// lines, so that the name ends a character before the label's first digit
// (a label begins with blanks; the name starts at the second character).
// At least one character is kept, as the set's number would stand there.
std::size_t legendNameRoom(const std::vector<ScaleLabel>& labels, int rowY) {
    std::size_t room = LegendNameLength;
    for (const ScaleLabel& label : labels) {
        // The name covers rowY - 7 .. rowY, a label label.y - 4 .. label.y + 3.
        if (rowY - 7 > label.y + 3 || rowY < label.y - 4) {
            continue;
        }
        const std::size_t first = label.text.find_first_not_of(' ');
        if (first != std::string::npos) {
            room = std::min(room, first >= 3 ? first - 2 : std::size_t{1});
        }
    }
    return room;
}

// A marker is up to three strokes around the point; a circle's radius is in x1.
enum class StrokeKind : std::uint8_t { None, Line, Circle, Rectangle };

struct Stroke {
    StrokeKind kind = StrokeKind::None;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

using MarkerShape = std::array<Stroke, 3>;

constexpr std::array<MarkerShape, MaxSets> markerShapes = {{
    // diagonal cross
    {{{StrokeKind::Line, -2, -2, 2, 2}, {StrokeKind::Line, -2, 2, 2, -2}, {}}},
    // circle
    {{{StrokeKind::Circle, 3, 0, 0, 0}, {}, {}}},
    // square
    {{{StrokeKind::Rectangle, -3, -3, 3, 3}, {}, {}}},
    // triangle, apex up
    {{{StrokeKind::Line, 0, -3, -3, 3}, {StrokeKind::Line, 0, -3, 3, 3}, {StrokeKind::Line, -3, 3, 3, 3}}},
    // circle with a cross
    {{{StrokeKind::Circle, 4, 0, 0, 0}, {StrokeKind::Line, -3, -3, 3, 3}, {StrokeKind::Line, -3, 3, 3, -3}}},
    // double square
    {{{StrokeKind::Rectangle, -3, -3, 3, 3}, {StrokeKind::Rectangle, -2, -2, 2, 2}, {}}},
}};
static_assert(markerShapes.size() == MaxSets);

// The columns between two markers of a set thinned to fit: a marker is up
// to nine wide, so they stand apart.
constexpr int MarkerSpacing = 8;

void drawMarker(Canvas& canvas, const MarkerShape& shape, int x, int y) {
    for (const Stroke& stroke : shape) {
        switch (stroke.kind) {
        case StrokeKind::None:
            break;
        case StrokeKind::Line:
            drawLine(canvas, x + stroke.x1, y + stroke.y1, x + stroke.x2, y + stroke.y2);
            break;
        case StrokeKind::Circle:
            drawCircle(canvas, x, y, stroke.x1);
            break;
        case StrokeKind::Rectangle:
            drawRectangle(canvas, x + stroke.x1, y + stroke.y1, x + stroke.x2, y + stroke.y2);
            break;
        }
    }
}

std::string withoutLeadingBlanks(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

void selectSetColour(Canvas& canvas, const ViewState& view, int set) {
    int colour = setColours[static_cast<std::size_t>(set - 1)];
    setColour(canvas, colour);
    setFillColour(canvas, colour);
    if (view.whiteLines && (view.plotType == PlotType::Line || view.plotType == PlotType::Curve)) {
        setColour(canvas, 15);
    }
}

void drawHelpAndLegend(const ChartScene& scene) {
    Canvas& canvas = scene.canvas;
    const ViewState& view = scene.view;
    const int maxX = scene.screen.maxX;
    const int maxY = scene.screen.maxY;
    const int helpX = (maxX / 20) * 8;
    setColour(canvas, 7);
    if (view.plotType == PlotType::Pie) {
        setTextJustify(canvas, HorizontalJustify::Centre, VerticalJustify::Bottom);
        drawText(canvas, maxX / 2, maxY - 5, chartKindsHelp);
        return;
    }
    setTextJustify(canvas, HorizontalJustify::Left, VerticalJustify::Bottom);
    drawText(canvas, helpX, maxY - 35, cursorHelp);
    drawText(canvas, helpX, maxY - 20, fastCursorHelp);
    const int setCount = scene.sets.setCount;
    if (setCount > 1) {
        // The last set's number stands at the same place whatever the count:
        // six lines of 15 pixels up from the bottom.  Anchored to the bottom
        // (383 on 480 lines, as four fifths of the height gives) so that on
        // the 350-line screen the legend does not run off the bottom edge.
        const int legendY = maxY - 96 + (MaxSets - setCount) * 15;
        drawText(canvas, 0, legendY, "Set");
        // The labels the axes drew, worked out again only for a named set.
        std::vector<ScaleLabel> labels;
        for (int s = 1; s <= setCount; ++s) {
            selectSetColour(canvas, view, s);
            const std::string& name = scene.sets.names[static_cast<std::size_t>(s)];
            const int rowY = legendY + 15 * s;
            if (name.empty()) {
                drawText(canvas, 8, rowY, std::to_string(s));
                continue;
            }
            if (labels.empty()) {
                labels = scaleLabels(scene.frame, view.hasNegative, scene.frame.tickStep);
            }
            drawText(canvas, 8, rowY, leadingCharacters(name, legendNameRoom(labels, rowY)));
        }
        setColour(canvas, 7);
    }
    drawText(canvas, helpX, maxY - 5, chartKindsHelp);
    if (view.plotType == PlotType::Curve) {
        setColour(canvas, 3);
        drawText(canvas, helpX, maxY - 48, smoothnessHelp);
    }
}

void drawTitle(const ChartScene& scene) {
    Canvas& canvas = scene.canvas;
    const int titleX = (scene.screen.maxX / 10) * 5;
    const int titleY = scene.screen.maxY / 30;
    setTextJustify(canvas, HorizontalJustify::Centre, VerticalJustify::Top);
    setColour(canvas, 3);
    drawText(canvas, titleX, titleY, scene.title);
    if (scene.view.diskMode && scene.sets.setCount == 2) {
        setColour(canvas, 7);
        drawText(canvas, titleX, titleY + 20, "Press any key for information on file time");
    }
}

// Fewer numbers the more points there are, so the texts do not overlap.
bool numberWanted(int n, int pointCount) {
    const int count = pointCount;
    if (count <= 20) {
        return true;
    }
    if (count < 40) {
        return n % 5 == 0;
    }
    if (count <= 100) {
        return n % 10 == 0;
    }
    if (count <= 500) {
        return n % 50 == 0;
    }
    return n % 100 == 0;
}

// The numbers follow the x axis through the plot when there is negative
// data.
void drawXNumbers(const ChartScene& scene) {
    if (scene.frame.xValues != nullptr || scene.view.thinToFit) {
        drawXLabels(scene);
        return;
    }
    if (scene.frame.firstPointNumber > 1) {
        drawPointNumbers(scene);
        return;
    }
    Canvas& canvas = scene.canvas;
    const PlotFrame& frame = scene.frame;
    const int pointCount = scene.sets.pointCount;
    setTextJustify(canvas, HorizontalJustify::Centre, VerticalJustify::Top);
    setColour(canvas, 15);
    for (int n = 1; n <= pointCount; ++n) {
        if (!numberWanted(n, pointCount)) {
            continue;
        }
        const int x = pointColumn(frame, scene.view.plotType, n);
        putPixel(canvas, x, frame.zeroY + 1, 15);
        drawText(canvas, x, frame.zeroY + 4, withoutLeadingBlanks(formatValue(n, frame.labelDecimals)));
    }
}

// Nothing is erased, so a second call draws the markers again on top.
// Thinned to fit, a marker stands at least MarkerSpacing columns from the
// set's marker before it: the first present point of a column gets it, and
// the points of the columns close after it get none.
void drawMarkers(const ChartScene& scene) {
    Canvas& canvas = scene.canvas;
    const DataSets& sets = scene.sets;
    const PlotFrame& frame = scene.frame;
    const bool thinned = scene.view.thinToFit;
    const bool byColumns = thinned && columnsRise(frame);
    for (int s = 1; s <= sets.setCount; ++s) {
        selectSetColour(canvas, scene.view, s);
        const MarkerShape& shape = markerShapes[static_cast<std::size_t>(s - 1)];
        const double* values = setValues(sets, s);
        int lastMarked = INT_MIN / 2;
        for (int p = 1; p <= sets.pointCount; ++p) {
            const double v = values[p];
            if (!isPresentValue(v)) {
                continue;
            }
            const int x = pointToX(frame, p);
            if (thinned && std::abs(x - lastMarked) < MarkerSpacing) {
                if (byColumns) {
                    p = lastPointInColumn(frame, p, x, sets.pointCount);
                }
                continue;
            }
            const double row = valueToRow(frame, scene.view.hasNegative, v);
            // On a y range of its own, a point outside it has no marker.
            if (!frame.ownYRange || rowOnPlot(frame, row)) {
                drawMarker(canvas, shape, x, roundHalfAway(row));
                lastMarked = x;
            }
        }
    }
}
