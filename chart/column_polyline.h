// A long polyline drawn a pixel column at a time.  Consecutive vertices in
// one column are joined by upright segments, which together cover the rows
// from the column's highest vertex to its lowest: a run of them is drawn as
// that one line, and only the segment from the run's first vertex back to
// the column before it as well.  The picture is that of drawing every
// segment from its later vertex back to its earlier one (moveTo, lineTo),
// pixel for pixel, in the colour and the solid line style in force, thin or
// thick: a run in one column needs only its first, last, least and
// greatest rows.  Vertices whose x runs back make runs of one, and every
// segment is drawn.  The Line chart's sets and the curve's samples are drawn
// with it.
#pragma once

#include "chart/plot_frame.h"
#include "platform/screen.h"

// A run of consecutive vertices in one pixel column, by their rows before
// rounding.
struct PolylineRun {
    int x = 0;
    int count = 0;             // vertices, 1 or more
    double firstRow = 0.0;
    double lastRow = 0.0;
    double beforeLastRow = 0.0;  // the vertex before the last, when count >= 2
    double topRow = 0.0;       // the least row (the highest vertex)
    double bottomRow = 0.0;    // the greatest row
    // A segment of the run that covers its top (bottom) pixel row alone, as
    // two vertices in a row on that row do (or, clipped, one cut at the
    // edge there): a thick line's point there reaches a pixel above
    // (below) it.
    bool restsOnTop = false;
    bool restsOnBottom = false;
};

// The polyline being drawn.  With clipFrame, the vertices' rows may lie
// off the frame's plot rows and every segment is cut at its top and bottom
// edges (drawClippedSegment, chart/value_clip.h); the current position is
// then left as it was, as drawLine leaves it.
struct ColumnPolyline {
    Canvas& canvas;
    const PlotFrame* clipFrame = nullptr;
    int vertices = 0;
    PolylineRun previous{};
    PolylineRun beforePrevious{};
};

// Adds the run's vertices to the line: the segment into its first vertex
// from the line's last one, and its upright line.
void addPolylineRun(ColumnPolyline& line, const PolylineRun& run);
// One vertex alone.
void addPolylineVertex(ColumnPolyline& line, int x, double row);
// Ends the line: the current position goes where drawing every segment
// leaves it, at the vertex before the last (unless clipped).
void finishPolyline(ColumnPolyline& line);
