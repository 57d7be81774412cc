#include "app/program.h"

#include <new>
#include <utility>

#include "app/chart_scene.h"
#include "app/command_line.h"
#include "app/disk_scan_run.h"
#include "app/help_text.h"
#include "app/key_loop.h"
#include "app/program_end.h"
#include "app/view_state.h"
#include "chart/chart_driver.h"
#include "chart/overlays.h"
#include "chart/plot_layout.h"
#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/presenter.h"
#include "platform/screen.h"

ProgramRecord program;

namespace {

void writeUsage() {
    for (const std::string& line : usageLines()) {
        writeLine(line);
    }
}

void writeLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        writeLine(line);
    }
}

// Only the first argument is used; the others are named so that a mistyped
// command line does not pass unnoticed.
void warnAboutExtraArguments() {
    if (commandLine.extraArguments == 1) {
        writeNote("ignoring extra argument " + commandLine.firstExtraArgument);
    } else if (commandLine.extraArguments > 1) {
        writeNote("ignoring " + std::to_string(commandLine.extraArguments) + " extra arguments (first: " +
                  commandLine.firstExtraArgument + ")");
    }
}

// Steps 3 to 10 of start-up, once the command line is known.
void startUp() {
    if (!isEgaOrVga()) {
        writeNote(videoUnavailableReason());
        failWithMessage("Sorry, this program requires an EGA or VGA system");
    }
    PresenterOptions options;
    options.kind = commandLine.png ? PresenterKind::Offscreen : PresenterKind::Window;
    options.title = "Vantplot - " + commandLine.argument;
    options.fullscreen = commandLine.fullscreen;
    int result = initGraphics(commandLine.ega ? Mode640x350 : Mode640x480, options);
    if (result != GraphicsOk) {
        endOnGraphicsError(result, "");
    }
    initialiseState();
    readArgument();
    readDataFile();
    if (!scanRoot.empty()) {
        runDiskScan(usage, scanRoot);
    }
    if (!view.diskMode) {
        view.hasNegative = hasNegativeValue(dataSets);
        drawChart(PlotType::Line, chartScene());
        drawHelpAndLegend(chartScene());
    }
    keyLoop();
    finishNormally();
}

}  // namespace

std::vector<std::string> usageLines() {
    return {
        "Vantplot v1.0",
        "",
        "Usage: vp datafilename",
        "    or vp directoryname (for disk usage analysis)",
        "",
        "For example, vp data.doc (to graph points in data.doc)",
        "          or vp c:\\  (to graph disk usage on Drive C:)",
        "",
        "Requires an EGA or VGA system",
        "Data file must be a text file containing up to " + std::to_string(MaxSets) + " columns (sets)",
        "of numbers.  Each column can have up to " + std::to_string(MaxPoints) + " numbers.",
    };
}

void resetAllState() {
    program = ProgramRecord{};
    commandLine = CommandLine{};
    resetViewState();
    resetDataSets();
    resetReaderState();
    resetPlotFrame();
    resetCursorState();
    resetUsageTables();
    resetKeyboard();
}

bool isEgaOrVga() { return commandLine.png || videoAvailable(); }

void initialiseState() {
    for (int s = 1; s <= MaxSets; ++s) {
        dataSets.slots[s].clear();
        dataSets.slots[s].shrink_to_fit();
    }
    fillYearTable(usage);
    program.maxX = getMaxX();
    program.maxY = getMaxY();
    view.cursorX = program.maxX >> 1;
    view.cursorY = program.maxY >> 1;
    view.plotType = PlotType::Line;
    view.lineThickness = 1;
}

void readArgument() {
    if (!commandLine.hasArgument) {
        closeGraphics();
        writeUsage();
        endProgram(2);
    }
    program.dataFileName = commandLine.argument;
}

void outOfMemory() { failWithMessage("Not enough memory."); }

namespace {

// The whole run for one command line; ends by returning the exit code or by
// a ProgramEnd.
int runCommandLine(const std::vector<std::string>& args) {
    resetAllState();
    CommandLineResult parsed = parseCommandLine(args);
    switch (parsed.action) {
    case CommandLineAction::Help:
        writeLines(helpLines());
        return 0;
    case CommandLineAction::Version:
        writeLines(versionLines());
        return 0;
    case CommandLineAction::UsageError:
        writeNote(parsed.error);
        writeUsage();
        return 2;
    case CommandLineAction::Run:
        break;
    }
    commandLine = std::move(parsed.line);
    warnAboutExtraArguments();
    setKeyScript(std::move(commandLine.keys));
    startUp();
    return 0;
}

// Everything the run does, reading the command line included, happens inside
// this catch, so a failed allocation anywhere ends with the message.
template <typename Run>
int runCatchingTheEnd(Run run) {
    int exitCode = 0;
    try {
        exitCode = run();
    } catch (const ProgramEnd& end) {
        exitCode = end.exitCode;
    } catch (const std::bad_alloc&) {
        closeGraphics();
        writeLine("Not enough memory.");
        exitCode = 1;
    }
    closeGraphics();
    return exitCode;
}

// A message that never reached standard output fails the run.
int withOutputChecked(int exitCode) {
    if (reportOutputFailure() && exitCode == 0) {
        return 1;
    }
    return exitCode;
}

}  // namespace

int runProgram(const std::vector<std::string>& args) {
    return withOutputChecked(runCatchingTheEnd([&args] { return runCommandLine(args); }));
}

int runProgram(int argc, char** argv) {
    return withOutputChecked(
        runCatchingTheEnd([argc, argv] { return runCommandLine(std::vector<std::string>(argv, argv + argc)); }));
}
