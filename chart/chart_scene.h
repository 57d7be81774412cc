// What a chart is drawn from and on.  The caller owns every record and hands
// the chart its part of them; a chart draws on the canvas, reads the data,
// the view, the title and the legends, rewrites the plot frame and the
// pixels saved under the crosshair, and changes nothing else.
#pragma once

#include <string>

#include "chart/chart_cache.h"
#include "chart/cursor.h"
#include "chart/disk_legend.h"
#include "chart/plot_frame.h"
#include "chart/view_state.h"
#include "data/data_sets.h"
#include "platform/graphics.h"
#include "platform/screen.h"

struct ChartScene {
    Canvas& canvas;  // the screen drawn on, and its drawing state
    const DataSets& sets;
    const ViewState& view;
    PlotFrame& frame;
    SavedPixels& savedPixels;
    ChartCache& cache;  // the charts' scratch, kept between redraws
    ScreenSize screen;
    std::string title;    // the title line as it is shown
    DiskLegends legends;  // read in disk mode only
    // Asked while a curve is traced, with the screen as drawn so far (a
    // window may show it): true stops the curve at once (a key waiting,
    // which the key loop then reads).  It only answers; whoever drew the
    // chart decides what follows.
    bool (*stopRequested)(const Screen& shown);
};
