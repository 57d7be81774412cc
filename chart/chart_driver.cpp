#include "chart/chart_driver.h"

#include "app/program_end.h"
#include "app/view_state.h"
#include "chart/axes.h"
#include "chart/bar_charts.h"
#include "chart/cursor.h"
#include "chart/curve.h"
#include "chart/overlays.h"
#include "chart/pie.h"
#include "chart/plot_frame.h"
#include "data/data_sets.h"
#include "platform/screen.h"

namespace {

// The least and greatest present values, never above and below 0; the first
// negative value marks the data for the rest of the run.
void findRange() {
    frame.yMax = 0.0;
    frame.yMin = 0.0;
    for (int s = 1; s <= dataSets.setCount; ++s) {
        for (int p = 1; p <= dataSets.pointCount; ++p) {
            if (!pointPresent(s, p)) {
                continue;
            }
            const double v = pointValue(s, p);
            if (v > frame.yMax) {
                frame.yMax = v;
            }
            if (v < frame.yMin) {
                frame.yMin = v;
            }
            if (v < 0.0) {
                view.hasNegative = true;
            }
        }
    }
}

// A Stacked chart reaches as high as its tallest column.
void findGreatestColumnSum() {
    frame.yMax = 0.0;
    for (int p = 1; p <= dataSets.pointCount; ++p) {
        double sum = 0.0;
        for (int s = 1; s <= dataSets.setCount; ++s) {
            if (pointPresent(s, p)) {
                sum += pointValue(s, p);
            }
        }
        if (sum > frame.yMax) {
            frame.yMax = sum;
        }
    }
}

int decimalsFor(double reference) {
    if (reference < 0.001) {
        return 9;
    }
    if (reference < 0.01) {
        return 7;
    }
    if (reference < 1.0) {
        return 5;
    }
    return 3;
}

void drawSet(PlotType kind, int s) {
    switch (kind) {
    case PlotType::Pie:
        drawPie(s);
        break;
    case PlotType::Curve:
        traceCurve(s);
        break;
    case PlotType::Line:
        drawLineSet(s);
        break;
    case PlotType::Bar:
        drawBarSet(s);
        break;
    case PlotType::Stacked:
        drawStackedSet(s);
        break;
    }
}

}  // namespace

void drawChart(PlotType kind) {
    clearViewport();
    if (!view.diskMode) {
        drawHelpAndLegend();
    }
    findRange();
    if (kind == PlotType::Stacked) {
        findGreatestColumnSum();
    }
    if (kind == PlotType::Bar || kind == PlotType::Stacked) {
        // Bar charts carry no crosshair: what lay under it goes back, and the
        // readout text goes, but whether it is hidden stays as it was.
        crosshair(view.cursorX, view.cursorY, CrosshairMode::Erase);
        clearReadoutText();
    }
    frame.ySpan = frame.yMax - frame.yMin;
    if (frame.ySpan == 0.0) {
        frame.ySpan = 1.0;
    }
    frame.labelDecimals = decimalsFor(view.hasNegative ? frame.ySpan : frame.yMax);
    if (view.diskMode && dataSets.pointCount == 0) {
        failWithMessage("No files found");
    }
    drawTitle();
    if (kind != PlotType::Pie) {
        drawAxes();
    }
    const int pointCount = dataSets.pointCount;
    frame.xStep = pointCount == 1 ? frame.plotWidth * 0.92 : frame.plotWidth * 0.92 / (pointCount - 1);
    if (view.numbersShown && kind != PlotType::Pie) {
        drawXNumbers();
    }
    setLineStyle(LineStyle::Solid, view.lineThickness);
    if (kind == PlotType::Stacked) {
        clearStackTotals();
    }
    // Once there are more bars than columns, most of them are painted over.
    const bool manyBars = static_cast<long>(pointCount) * dataSets.setCount > frame.plotWidth;
    beginBars(manyBars ? BarPainting::Resolved : BarPainting::Direct);
    for (int s = 1; s <= dataSets.setCount; ++s) {
        selectSetColour(s);
        drawSet(kind, s);
    }
    finishBars();
    if (kind == PlotType::Line && view.pointsShown) {
        drawMarkers();
    }
    if ((kind == PlotType::Line || kind == PlotType::Curve) && !view.cursorHidden) {
        showCursor(view.cursorX, view.cursorY);
    }
}
