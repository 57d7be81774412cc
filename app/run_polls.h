// The stop requests and polls the run hands the layers below.  Each only
// answers whether to stop; the step that handed it down looks at what
// happened once the call below returns and ends the run if it must
// (program_end.h).
#pragma once

#include "platform/text_file.h"

struct Screen;

// The curve's stop request: a key waiting (the key loop reads it next), the
// window closed, or an interruption (interruptionPending).  Shows `shown`,
// the picture drawn so far, at the poll's pace.
bool curveStopRequested(const Screen& shown);

// The poll of a long data file read, which takes no keys itself: once the
// read has lasted a moment (a quick one shows no window of its own), shows
// `shown` and takes in window events (typed keys wait in the buffer).  True
// stops the read: the window was closed, or an interruption.
ReadPoll readPoll(const Screen& shown);
