#include "platform/console.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
std::string* consoleCapture = nullptr;
std::string* noteCapture = nullptr;
// The first failed write to standard output (an errno value), 0 when none.
int outputError = 0;
// Whether the last byte written to standard output (or its capture) was no
// line end.
bool lineOpen = false;

// Captured output counts as redirected, so a test sees the exact bytes
// wherever it runs.
bool outputIsTerminal() { return consoleCapture == nullptr && ::isatty(STDOUT_FILENO) == 1; }

bool isControlByte(char c) {
    auto code = static_cast<unsigned char>(c);
    return code < 32 || code == 127;
}
}  // namespace

void writeText(std::string_view text) {
    if (!text.empty()) {
        lineOpen = text.back() != '\n';
    }
    if (consoleCapture != nullptr) {
        consoleCapture->append(text);
        return;
    }
    errno = 0;
    std::size_t written = std::fwrite(text.data(), 1, text.size(), stdout);
    bool failed = written != text.size() || std::fflush(stdout) != 0;
    // A write cut short by SIGINT or SIGTERM is not reported: the program is
    // ending for that signal, with its own exit code.
    if (failed && errno != EINTR && outputError == 0) {
        outputError = errno != 0 ? errno : EIO;
    }
    // A later text is tried again: the flag would otherwise stop every write.
    std::clearerr(stdout);
}

void writeLine(std::string_view text) {
    writeText(text);
    writeText("\n");
}

void writeEchoedText(std::string_view text) {
    if (!outputIsTerminal()) {
        writeText(text);
        return;
    }
    std::string shown(text);
    for (char& c : shown) {
        if (isControlByte(c)) {
            c = '?';
        }
    }
    writeText(shown);
}

void endLineOnTerminal() {
    if (lineOpen && outputIsTerminal()) {
        writeText("\n");
    }
}

void setConsoleCapture(std::string* capture) { consoleCapture = capture; }

bool reportOutputFailure() {
    if (outputError == 0) {
        return false;
    }
    int error = outputError;
    outputError = 0;
    writeNote(std::string("cannot write to standard output: ") + std::strerror(error));
    return true;
}

namespace {

// One line of standard error, its control bytes written as "?".
void writeErrorText(std::string line) {
    // A note often names a file or a directory of someone else's making: its
    // control bytes could drive the terminal or break the note into lines.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (isControlByte(line[i])) {
            line[i] = '?';
        }
    }
    line.push_back('\n');
    if (noteCapture != nullptr) {
        noteCapture->append(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

void writeNote(std::string_view text) { writeErrorText("vp: " + std::string(text)); }

void writeErrorLine(std::string_view text) { writeErrorText(std::string(text)); }

void setNoteCapture(std::string* capture) { noteCapture = capture; }
