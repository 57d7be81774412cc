/*
 * Installs the signal handlers before runProgram, whose result becomes the exit status.
 */
#include "app/program.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
    installSignalHandlers();
    return runProgram(argc, argv);
}
