// The sets of the Line chart, one set a call, drawn in the colour and line
// style the chart driver selected.
#pragma once

struct ChartScene;

// Joins the set's present points with straight segments; absent points are
// bridged, the first present point has no segment into it.  The points of
// one pixel column are drawn as one upright line with the segments into
// and out of it (LineJoining::Columns, the column polyline of
// chart/column_polyline.h): the picture is that of drawing every segment
// (LineJoining::EverySegment), since one set is all in one colour, so a set
// of millions of points is drawn exactly in the time of a pass over its
// values.  The current position is left where the last segment leaves it.
enum class LineJoining { Columns, EverySegment };
void drawLineSet(const ChartScene& scene, int set, LineJoining joining = LineJoining::Columns);
