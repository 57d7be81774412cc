#include "platform/console.h"

#include <cstdio>

namespace {
std::string* consoleCapture = nullptr;
}

void writeText(std::string_view text) {
    if (consoleCapture != nullptr) {
        consoleCapture->append(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void writeLine(std::string_view text) {
    writeText(text);
    writeText("\n");
}

void setConsoleCapture(std::string* capture) { consoleCapture = capture; }
