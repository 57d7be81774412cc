/*
 * Draws signed changes as bars about a zero line. drawChangeView clears the screen, writes the
 * title and any hint, then calls drawPanel for each panel, which takes its place from the pie
 * layout, scales its bars to its own largest change and ends with the legend rows. changeText is
 * separate and only formats a number.
 */
#include "chart/change_view.h"

#include <algorithm>
#include <cstdlib>

#include "chart/pie.h"
#include "chart/plot_frame.h"
#include "text/number_format.h"

namespace {

// The panel fills the square a pie of its place would take.
void drawPanel(Canvas& canvas, const ScreenSize& screen, const ChangePanel& panel, int count, int s) {
    const PiePlace place = piePlace(count, s, screen.maxX, screen.maxY, true);
    const int halfHeight = aspectRadiusY(canvas, place.radius);
    const int left = place.centreX - place.radius;
    const int right = place.centreX + place.radius;
    const int zeroY = place.centreY;
    setColour(canvas, 15);
    setTextJustify(canvas, HorizontalJustify::Centre, VerticalJustify::Top);
    drawText(canvas, place.centreX, place.centreY - aspectRadiusY(canvas, place.radius + 17), panel.title);
    const std::size_t bars = std::min<std::size_t>(panel.changes.size(), LegendRows);
    double largest = 0;
    for (std::size_t k = 0; k < bars; ++k) {
        largest = std::max(largest, std::abs(static_cast<double>(panel.changes[k])));
    }
    const int slot = std::max(1, (right - left) / LegendRows);
    // When no change differs from zero, largest stays 0 and the loop is skipped, which also keeps
    // the division below from dividing by zero.
    for (std::size_t k = 0; k < bars && largest > 0; ++k) {
        const double change = static_cast<double>(panel.changes[k]);
        // The sign survives the scaling: with halfHeight 102, changes of 50 and -100 give heights
        // 50 and -100, so the largest stops 2 pixels short of the panel's edge.
        const int height = roundHalfAway(change / largest * (halfHeight - 2));
        const int barLeft = left + static_cast<int>(k) * slot + slot / 6;
        const int barRight = left + static_cast<int>(k + 1) * slot - slot / 6;
        // A change without a legend row takes its colour from its position, counted from 1.
        const int entry = k < panel.rows.size() ? panel.rows[k].entry : static_cast<int>(k + 1);
        setFillColour(canvas, entry % 16);
        if (height != 0) {
            // Rows grow downward, so a positive height ends above zeroY; min and max put the upper
            // row first for either sign.
            fillBar(canvas, barLeft, std::min(zeroY, zeroY - height), barRight, std::max(zeroY, zeroY - height));
        }
    }
    // Drawn after the bars, so that the zero line stays visible across their ends.
    setColour(canvas, 7);
    drawLine(canvas, left, zeroY, right, zeroY);
    drawLegendRows(canvas, screen, panel.rows, diskLegendX(screen, count, s));
}

}  // namespace

void drawChangeView(Canvas& canvas, const ScreenSize& screen, const ChangeView& view) {
    clearViewport(canvas);
    setLineStyle(canvas, LineStyle::Solid, 1);
    const int titleX = (screen.maxX / 10) * 5;
    const int titleY = screen.maxY / 30;
    setTextJustify(canvas, HorizontalJustify::Centre, VerticalJustify::Top);
    setColour(canvas, 3);
    drawText(canvas, titleX, titleY, view.title);
    if (!view.hint.empty()) {
        setColour(canvas, 7);
        drawText(canvas, titleX, titleY + 20, view.hint);
    }
    const int count = static_cast<int>(view.panels.size());
    for (int s = 1; s <= count; ++s) {
        drawPanel(canvas, screen, view.panels[static_cast<std::size_t>(s - 1)], count, s);
    }
}

std::string changeText(std::int64_t change) {
    if (change == 0) {
        return "0";
    }
    // byteText gets the size without its sign, which is put in front afterwards: -56 becomes 56,
    // then "-56".
    const std::uint64_t size = change < 0 ? 0 - static_cast<std::uint64_t>(change) : static_cast<std::uint64_t>(change);
    return (change < 0 ? "-" : "+") + byteText(static_cast<std::int64_t>(size));
}
