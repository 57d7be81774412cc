// Every way the run ends, in one place.  Only app/ ends the program: the
// layers below return what happened (a read interrupted by a signal, a
// window that could not be opened, a window closed) and the run's steps
// look at it and decide here.
#pragma once

#include <string_view>

struct CommandLine;
struct Screen;

// The end of the run: endProgram throws it, runProgram catches it and
// returns its exit code.
struct ProgramEnd {
    int exitCode;
};

[[noreturn]] inline void endProgram(int exitCode) { throw ProgramEnd{exitCode}; }

// True when the run must stop what it is doing at once: a signal was
// recorded, or the window could not be opened.  The stop requests the run
// hands down answer with it; endIfInterrupted then ends the run.
bool interruptionPending();
// Ends the run when interruptionPending: after a signal it leaves graphics
// mode and ends with 128 + the signal number, saying nothing; after a
// window that could not be opened as endOnGraphicsError does.  Returns
// otherwise.  Called after every wait, poll and stop request, and before
// every failure message, since what an interruption cut short is not the
// reason the run ends.
void endIfInterrupted();
// Leaves graphics mode, writes "Graphics error:" directly followed by the
// error text of the code, and ends with 1.
[[noreturn]] void endOnGraphicsError(int code);
// Leaves graphics mode, writes the line to standard output and ends with 1.
[[noreturn]] void failWithMessage(std::string_view line);
// The same for a failure of ours: the note goes to standard error as one
// "vp: " line.
[[noreturn]] void failWithNote(std::string_view note);
// The window was closed while the data file was read: leaves graphics mode
// and ends with 0.
[[noreturn]] void endAsWindowClosed();
// The normal end, once the key loop is over (Esc, or the --keys script used
// up with --png): writes the screen as the PNG when one was asked for, then
// ends with exitCode (or 1 when it cannot be written).
[[noreturn]] void finishNormally(const CommandLine& line, const Screen& shown, int exitCode = 0);
