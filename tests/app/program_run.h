// Running the whole program in-process with its standard output and its
// notes on standard error captured, and its run state kept as the run left
// it.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "app/run_state.h"
#include "platform/console.h"
#include "tests/support/x_values_text.h"

struct RunResult {
    int exitCode = 0;
    std::string output;  // standard output
    std::string notes;   // the "vp: " lines of standard error
    RunState ended;      // the run's records at its end
};

// The bytes of a file a run wrote ("" when there is none).
inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline RunResult runCaptured(const std::vector<std::string>& args) {
    RunResult result;
    setConsoleCapture(&result.output);
    setNoteCapture(&result.notes);
    result.exitCode = runProgram(args, [&result](RunState& ended) { result.ended = std::move(ended); });
    setConsoleCapture(nullptr);
    setNoteCapture(nullptr);
    return result;
}

