// The view state of the run: the key loop edits it, every chart is drawn for
// it.  It is the run state's (app/run_state.h); this name is for the code
// that is not yet handed it.
#pragma once

#include "chart/view_state.h"

extern ViewState& view;
