/*
 * Runs the whole program in-process with its standard output captured, and checks the version line
 * as well as the exit code and first output line for an unknown option.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/program.h"
#include "platform/console.h"

namespace {

struct RunResult {
    int exitCode;
    std::string output;
};

RunResult run(const std::vector<std::string>& args) {
    std::string output;
    setConsoleCapture(&output);
    int code = runProgram(args);
    setConsoleCapture(nullptr);
    return {code, output};
}

TEST(StartUp, VersionAndUsageErrors) {
    EXPECT_EQ(run({"vp", "--version"}).output, "Vantplot v1.0\n");
    RunResult unknown = run({"vp", "--bogus"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.output.substr(0, unknown.output.find('\n')), "vp: unknown option --bogus");
}

}  // namespace
