#include "platform/console.h"

#include <cstdio>

namespace {
std::string* consoleCapture = nullptr;
std::string* noteCapture = nullptr;
}  // namespace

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

void writeNote(std::string_view text) {
    std::string line = "vp: ";
    line.append(text);
    line.push_back('\n');
    if (noteCapture != nullptr) {
        noteCapture->append(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void setNoteCapture(std::string* capture) { noteCapture = capture; }
