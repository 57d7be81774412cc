// The state of one run: every record the program reads and changes.
// runProgram owns one for each run, made fresh, and hands it (or the records
// they need) to the program's steps by reference.
#pragma once

#include <string>

#include "app/command_line.h"
#include "app/follow_run.h"
#include "app/disk_views_state.h"
#include "app/program.h"
#include "chart/chart_cache.h"
#include "chart/cursor.h"
#include "chart/plot_frame.h"
#include "chart/view_state.h"
#include "data/data_sets.h"
#include "diskscan/usage_tables.h"
#include "platform/screen.h"

struct RunState {
    CommandLine commandLine;
    ProgramRecord program;
    Canvas canvas;            // the screen every picture of the run is drawn on
    ViewState view;
    PlotFrame frame;          // rewritten by every chart drawing
    SavedPixels savedPixels;  // what lies under the crosshair
    ChartCache chartCache;    // the charts' scratch, kept between redraws
    DataSets sets;
    std::string scanRoot;     // the root of the directory walk in disk mode
    UsageTables usage;        // filled by the disk scan's walk, or from a saved scan
    DiskViewsState disk;      // what the disk views show of the tables
    UsageTables earlier;      // with --compare: the earlier scan, whose tree the changes are counted from
    bool reportFailed = false;  // the --report file could not be written: the run ends with 1
    bool exportFailed = false;  // the --export file likewise
    int exitCode = 0;         // of a normal end: 1 after a partial scan written out
    FollowState follow;       // --follow: the file followed, its watch and its read
};

// What a run starts from beside a fresh RunState: the keys and the signal
// that the keyboard and the signal handler recorded in an earlier run of this
// process are forgotten.  runProgram calls it for every run; so does a test
// that drives a part of a run on a run state of its own.
void forgetEarlierRuns();
