// The scenes the charts and the cursor are handed, made from the run's
// records as they are now.
#pragma once

#include <string>

#include "chart/chart_scene.h"
#include "chart/cursor.h"
#include "chart/plot_frame.h"
#include "diskscan/usage_tables.h"

struct RunState;

// "DATA FILE: " and the data file name (or the --title text), or "DISK SCAN
// FROM " and the scan root, upper-cased for the title only.
std::string chartTitle(const RunState& run);
// The ten largest entries of each usage table, largest first, as the scan
// sorted them.
DiskLegends diskLegends(const UsageTables& tables);
// Those of the run's tables, with what the views add to them.
DiskLegends diskLegends(const RunState& run);
// The data sets, the view, the frame, the title, in disk mode the legends,
// and a waiting key as the curve's stop request.
ChartScene chartScene(RunState& run);
CursorScene cursorScene(RunState& run);
