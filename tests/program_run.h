// Running the whole program in-process with its standard output captured.
#pragma once

#include <string>
#include <vector>

#include "app/program.h"
#include "platform/console.h"

struct RunResult {
    int exitCode;
    std::string output;
};

inline RunResult runCaptured(const std::vector<std::string>& args) {
    std::string output;
    setConsoleCapture(&output);
    int code = runProgram(args);
    setConsoleCapture(nullptr);
    return {code, output};
}
