#include "chart/chart_driver.h"

#include "chart/axes.h"
#include "chart/bar_charts.h"
#include "chart/bar_means.h"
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
    // A long set's bars are its columns' means, whose range the scale spans.
    const bool means = drawsColumnMeans(view, kind, sets.pointCount, scene.screen);
    const int groups = barGroupCount(scene.screen);
    if (means) {
        columnMeans(sets, groups, scene.cache.columnMeans);
    }
    const DataSets& drawn = means ? scene.cache.columnMeans : sets;
    // Laid out first: the legend shortens a set's name beside a scale label.
    layOutFrame(frame, findValueRange(drawn, kind), view.hasNegative, kind, sets.pointCount, scene.screen, &sets.x,
                view.yRange, &scene.cache.timeForm);
    frame.firstPointNumber = sets.firstPointNumber;
    // The groups stand a pixel apart; the numbers, the labels and the
    // readout keep the frame of the points themselves.
    PlotFrame groupsFrame;
    if (means) {
        groupsFrame = groupFrame(frame, groups);
    }
    const ChartScene groupsScene{canvas,         drawn,        view,         means ? groupsFrame : frame,
                                 scene.savedPixels, scene.cache, scene.screen, scene.title,
                                 scene.legends,  scene.stopRequested};
    const ChartScene& setsScene = means ? groupsScene : scene;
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
        clearStackTotals(setsScene.frame, drawn.pointCount);
    }
    // Once there are more bars than columns, most of them are painted over.
    const bool manyBars = static_cast<long>(drawn.pointCount) * drawn.setCount > frame.plotWidth;
    beginBars(setsScene, manyBars ? BarPainting::Resolved : BarPainting::Direct);
    for (int s = 1; s <= sets.setCount; ++s) {
        selectSetColour(canvas, view, s);
        drawSet(kind, setsScene, s);
    }
    finishBars(setsScene);
    if (kind == PlotType::Line && view.pointsShown) {
        drawMarkers(scene);
    }
    if ((kind == PlotType::Line || kind == PlotType::Curve) && !view.cursorHidden) {
        saveUnderCrosshair(canvas, scene.savedPixels, scene.screen, view.cursorX, view.cursorY);
        drawCrosshair(canvas, frame, view.hasNegative, scene.screen, view.cursorX, view.cursorY);
    }
}
