#include "chart/chart_driver.h"

#include "chart/axes.h"
#include "chart/bar_charts.h"
#include "chart/cursor.h"
#include "chart/curve.h"
#include "chart/overlays.h"
#include "chart/pie.h"
#include "chart/plot_layout.h"
#include "platform/screen.h"

namespace {

void drawSet(PlotType kind, const ChartScene& scene, int s) {
    switch (kind) {
    case PlotType::Pie:
        drawPie(scene, s);
        break;
    case PlotType::Curve:
        traceCurve(scene, s);
        break;
    case PlotType::Line:
        drawLineSet(scene, s);
        break;
    case PlotType::Bar:
        drawBarSet(scene, s);
        break;
    case PlotType::Stacked:
        drawStackedSet(scene, s);
        break;
    }
}

}  // namespace

void drawChart(PlotType kind, const ChartScene& scene) {
    Canvas& canvas = scene.canvas;
    const ViewState& view = scene.view;
    const DataSets& sets = scene.sets;
    PlotFrame& frame = scene.frame;
    clearViewport(canvas);
    // Laid out first: the legend shortens a set's name beside a scale label.
    layOutFrame(frame, findValueRange(sets, kind), view.hasNegative, kind, sets.pointCount, scene.screen, &sets.x,
                view.yRange);
    frame.firstPointNumber = sets.firstPointNumber;
    if (!view.diskMode) {
        drawHelpAndLegend(scene);
    }
    if (kind == PlotType::Bar || kind == PlotType::Stacked) {
        // Bar charts carry no crosshair: what lay under it goes back, and the
        // readout text goes, but whether it is hidden stays as it was.
        restoreUnderCrosshair(canvas, scene.savedPixels, scene.screen, view.cursorX, view.cursorY);
        clearReadoutText(canvas, scene.screen, frame);
    }
    drawTitle(scene);
    if (kind != PlotType::Pie) {
        drawAxes(canvas, frame, view.hasNegative);
    }
    if (view.numbersShown && kind != PlotType::Pie) {
        drawXNumbers(scene);
    }
    setLineStyle(canvas, LineStyle::Solid, view.lineThickness);
    if (kind == PlotType::Stacked) {
        clearStackTotals(frame, sets.pointCount);
    }
    // Once there are more bars than columns, most of them are painted over.
    const bool manyBars = static_cast<long>(sets.pointCount) * sets.setCount > frame.plotWidth;
    beginBars(scene, manyBars ? BarPainting::Resolved : BarPainting::Direct);
    for (int s = 1; s <= sets.setCount; ++s) {
        selectSetColour(canvas, view, s);
        drawSet(kind, scene, s);
    }
    finishBars(scene);
    if (kind == PlotType::Line && view.pointsShown) {
        drawMarkers(scene);
    }
    if ((kind == PlotType::Line || kind == PlotType::Curve) && !view.cursorHidden) {
        saveUnderCrosshair(canvas, scene.savedPixels, scene.screen, view.cursorX, view.cursorY);
        drawCrosshair(canvas, frame, view.hasNegative, scene.screen, view.cursorX, view.cursorY);
    }
}
