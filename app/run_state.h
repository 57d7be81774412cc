// The state of one run: every record the program reads and changes.  Each
// run of the program starts from a fresh one, and the program's steps are
// handed it (or the records they need) by reference.
#pragma once

#include <string>

#include "app/command_line.h"
#include "app/program.h"
#include "chart/cursor.h"
#include "chart/plot_frame.h"
#include "chart/view_state.h"
#include "data/data_sets.h"
#include "diskscan/usage_tables.h"

struct RunState {
    CommandLine commandLine;
    ProgramRecord program;
    ViewState view;
    PlotFrame frame;          // rewritten by every chart drawing
    SavedPixels savedPixels;  // what lies under the crosshair
    DataSets sets;
    std::string scanRoot;     // the root of the directory walk in disk mode
    UsageTables usage;        // filled by the disk scan's walk
    int exitCode = 0;         // of a normal end: 1 after a partial scan written out
};

// The run in progress; the tests that drive a whole run look into it here.
RunState& currentRun();
// Replaces the run in progress with a fresh one and forgets the keyboard's
// keys and signals: what a new run starts from.
void startFreshRun();
