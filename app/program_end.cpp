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

void finishNormally() {
    if (commandLine.png) {
        std::string error;
        if (!writeScreenPng(screen(), commandLine.pngPath, error)) {
            failWithMessage("Cannot write PNG file " + commandLine.pngPath + ": " + error);
        }
    }
    closeGraphics();
    endProgram(0);
}
