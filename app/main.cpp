#include "app/program.h"
#include "platform/keyboard.h"

int main(int argc, char** argv) {
    installSignalHandlers();
    return runProgram(argc, argv);
}
