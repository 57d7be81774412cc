// The view state of the run: the key loop edits it, every chart is drawn for
// it.
#pragma once

#include "chart/view_state.h"

extern ViewState view;

void resetViewState();
