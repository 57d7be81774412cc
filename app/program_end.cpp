/*
 * Each way out closes graphics and then throws a ProgramEnd with the exit code, which unwinds to
 * runCatchingTheEnd, where closeGraphics is called a second time.
 */
#include "app/program_end.h"

#include <string>

#include "app/command_line.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/png_writer.h"
#include "platform/screen.h"
#include "platform/signals.h"

bool interruptionPending() { return pendingSignal() != 0 || graphicsFailure() != GraphicsOk; }

void endIfInterrupted() {
    // A signal wins when a graphics failure is pending too; SIGINT, number 2, gives exit code 130.
    if (const int signalNumber = pendingSignal(); signalNumber != 0) {
        closeGraphics();
        endProgram(128 + signalNumber);
    }
    if (const int code = graphicsFailure(); code != GraphicsOk) {
        endOnGraphicsError(code);
    }
}

void endOnGraphicsError(int code) {
    const std::string text = graphicsErrorText(code);
    closeGraphics();
    writeLine("Graphics error:" + text);
    endProgram(1);
}

void failWithMessage(std::string_view line) {
    endIfInterrupted();
    closeGraphics();
    writeLine(line);
    endProgram(1);
}

void failWithNote(std::string_view note) {
    endIfInterrupted();
    closeGraphics();
    writeNote(std::string(note));
    endProgram(1);
}

void endAsWindowClosed() {
    closeGraphics();
    endProgram(0);
}

void finishNormally(const CommandLine& line, const Screen& shown, int exitCode) {
    if (line.png) {
        std::string error;
        if (!writeScreenPng(shown, line.pngPath, error)) {
            // If an interruption is pending, failWithMessage ends the run for that instead, and
            // this text is never written.
            failWithMessage("Cannot write PNG file " + line.pngPath + ": " + error);
        }
    }
    closeGraphics();
    // A 0 here can still become 1 in withOutputChecked.
    endProgram(exitCode);
}
