#include "chart/column_polyline.h"

#include <algorithm>

#include "chart/value_clip.h"

namespace {

// The run's upright line: the rows from its top to its bottom vertex, cut
// to the plot's rows when clipped.  A thin line is that column; a thick
// one, drawn as an upright segment, is the column and its two neighbours,
// and where two vertices in a row stand on the top (bottom) row their
// zero-length segment adds the pixel above (below); a run all on one row
// is only zero-length segments, a pixel with the one above and below.
void drawRunLine(ColumnPolyline& line, const PolylineRun& run) {
    Canvas& canvas = line.canvas;
    int top = roundHalfAway(run.topRow);
    int bottom = roundHalfAway(run.bottomRow);
    if (line.clipFrame != nullptr) {
        const int plotTop = line.clipFrame->plotBottom - line.clipFrame->plotHeight;
        const int plotBottom = line.clipFrame->plotBottom;
        if (bottom < plotTop || top > plotBottom) {
            return;
        }
        top = std::max(top, plotTop);
        bottom = std::min(bottom, plotBottom);
    }
    drawLine(canvas, run.x, top, run.x, bottom);
    if (canvas.state.thickness != 3 || top == bottom) {
        return;
    }
    const int colour = canvas.state.colour;
    if (run.restsOnTop) {
        putPixel(canvas, run.x, top - 1, colour);
    }
    if (run.restsOnBottom) {
        putPixel(canvas, run.x, bottom + 1, colour);
    }
}

}  // namespace

void addPolylineRun(ColumnPolyline& line, const PolylineRun& run) {
    if (line.vertices > 0) {
        const PolylineRun& previous = line.previous;
        if (line.clipFrame != nullptr) {
            drawClippedSegment(line.canvas, *line.clipFrame, run.x, run.firstRow, previous.x, previous.lastRow);
        } else {
            drawLine(line.canvas, run.x, roundHalfAway(run.firstRow), previous.x, roundHalfAway(previous.lastRow));
        }
    }
    if (run.count >= 2) {
        drawRunLine(line, run);
    }
    line.vertices += run.count;
    line.beforePrevious = line.previous;
    line.previous = run;
}

void addPolylineVertex(ColumnPolyline& line, int x, double row) {
    PolylineRun run;
    run.x = x;
    run.count = 1;
    run.firstRow = run.lastRow = run.topRow = run.bottomRow = row;
    addPolylineRun(line, run);
}

void finishPolyline(ColumnPolyline& line) {
    if (line.vertices < 2 || line.clipFrame != nullptr) {
        return;
    }
    if (line.previous.count >= 2) {
        moveTo(line.canvas, line.previous.x, roundHalfAway(line.previous.beforeLastRow));
    } else {
        moveTo(line.canvas, line.beforePrevious.x, roundHalfAway(line.beforePrevious.lastRow));
    }
}
