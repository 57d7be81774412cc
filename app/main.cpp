#include <string>
#include <vector>

#include "app/program.h"
#include "platform/keyboard.h"

int main(int argc, char** argv) {
    installSignalHandlers();
    std::vector<std::string> args(argv, argv + argc);
    return runProgram(args);
}
