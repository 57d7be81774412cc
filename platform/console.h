// Standard output for the program's messages, and standard error for what
// the program says beyond them.  Tests can capture both.
#pragma once

#include <string>
#include <string_view>

void writeLine(std::string_view text);   // the text and a line end
void writeText(std::string_view text);   // the text alone
// Text that comes from a file.  When standard output is a terminal, every
// byte below 32 and 127 is written as "?", so a file cannot send control
// sequences to the terminal; redirected output gets the exact bytes.
void writeEchoedText(std::string_view text);
// When standard output is a terminal and what was last written to it does
// not end a line, writes a line end, so the shell's prompt starts on a line
// of its own; redirected output keeps its exact bytes.
void endLineOnTerminal();
// While a capture is set, output goes to it instead of standard output.
void setConsoleCapture(std::string* capture);
// After a write to standard output failed: writes one note saying why and
// returns true (once; the failure is then forgotten).  False when every write
// succeeded.
bool reportOutputFailure();

// One line on standard error: "vp: " followed by the text, its control
// bytes (below 32, and 127) written as "?".  Reasons,
// warnings, hints and our command-line errors go here, never to standard
// output, so the program's own texts stay byte for byte what they are.
void writeNote(std::string_view text);
// A line on standard error as it stands (its control bytes as "?"), for the
// line that follows a usage error's note: "Try 'vp --help' ...".
void writeErrorLine(std::string_view text);
// While a capture is set, notes and error lines go to it instead of
// standard error.
void setNoteCapture(std::string* capture);
