#include "app/program_end.h"

#include <string>

#include "app/command_line.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/png_writer.h"
#include "platform/screen.h"

void failWithMessage(std::string_view line) {
    // A failure met after a signal came (a read or write cut short) is not
    // the reason the program ends.
    endIfSignalled();
    closeGraphics();
    writeLine(line);
    endProgram(1);
}

void finishNormally(const CommandLine& line, int exitCode) {
    if (line.png) {
        std::string error;
        if (!writeScreenPng(screen(), line.pngPath, error)) {
            failWithMessage("Cannot write PNG file " + line.pngPath + ": " + error);
        }
    }
    closeGraphics();
    endProgram(exitCode);
}
