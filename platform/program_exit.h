// The one way the program ends, from any depth: endProgram throws a
// ProgramEnd that runProgram catches and turns into the exit code.
#pragma once

struct ProgramEnd {
    int exitCode;
};

[[noreturn]] inline void endProgram(int exitCode) { throw ProgramEnd{exitCode}; }
