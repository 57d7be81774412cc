// Running the whole program in-process with its standard output and its
// notes on standard error captured.
#pragma once

#include <string>
#include <vector>

#include "app/program.h"
#include "platform/console.h"

struct RunResult {
    int exitCode;
    std::string output;  // standard output
    std::string notes;   // the "vp: " lines of standard error
};

inline RunResult runCaptured(const std::vector<std::string>& args) {
    std::string output;
    std::string notes;
    setConsoleCapture(&output);
    setNoteCapture(&notes);
    int code = runProgram(args);
    setConsoleCapture(nullptr);
    setNoteCapture(nullptr);
    return {code, output, notes};
}
