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
#include "data/x_values.h"
#include "platform/console.h"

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

// The points' labels a run left, index 0 first, as plain texts to compare.
inline std::vector<std::string> labelTexts(const PointLabels& labels) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        texts.emplace_back(labels[i]);
    }
    return texts;
}
