#include "app/program.h"

#include <new>
#include <utility>

#include "app/build_version.h"
#include "app/run_scene.h"
#include "app/command_line.h"
#include "app/data_argument.h"
#include "app/disk_scan_run.h"
#include "app/follow_run.h"
#include "app/help_text.h"
#include "app/key_loop.h"
#include "app/option_table.h"
#include "app/program_end.h"
#include "app/run_state.h"
#include "chart/chart_driver.h"
#include "chart/overlays.h"
#include "chart/plot_layout.h"
#include "data/data_sets.h"
#include "diskscan/usage_tables.h"
#include "platform/console.h"
#include "platform/excerpt.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/presenter.h"
#include "platform/screen.h"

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
void warnAboutExtraArguments(const CommandLine& line) {
    if (line.extraArguments == 1) {
        writeNote("ignoring extra argument " + excerpt(line.firstExtraArgument, PathExcerptLength));
    } else if (line.extraArguments > 1) {
        writeNote("ignoring " + std::to_string(line.extraArguments) + " extra arguments (first: " +
                  excerpt(line.firstExtraArgument, PathExcerptLength) + ")");
    }
}

// Once the command line is known: graphics mode, the data file read and its
// first chart drawn (or the disk scan run), then the keys until Esc or until
// no key will come (--png with its keys used up), and the normal end, which
// writes the PNG.
void startUp(RunState& run) {
    const CommandLine& line = run.commandLine;
    if (!isEgaOrVga(line)) {
        writeNote(videoUnavailableReason());
        failWithMessage("Sorry, this program requires an EGA or VGA system");
    }
    PresenterOptions options;
    options.kind = line.png ? PresenterKind::Offscreen : PresenterKind::Window;
    options.title = "Vantplot - " + (line.load ? line.loadPath : line.argument);
    options.fullscreen = line.fullscreen;
    int result = enterGraphicsMode(run, line.ega ? Mode640x350 : Mode640x480, options);
    if (result != GraphicsOk) {
        endOnGraphicsError(result);
    }
    initialiseState(run);
    run.view.yRange = line.yRange;
    // The options for the data people have, long files and x values, also
    // thin what is drawn to what fits.
    run.view.thinToFit = line.maxPointsGiven || line.xColumns.xColumn != 0;
    if (line.load) {
        // A saved scan stands in for the directory.
        warnAboutOptionsThatDoNotApply(line, OptionScope::Directories);
        runDiskScan(run);
    } else {
        readArgument(run);
        TextFile followed;
        const ArgumentKind kind =
            loadArgument(run.canvas, run.program.dataFileName, run.sets, run.scanRoot, run.commandLine, followed);
        if (kind == ArgumentKind::Directory) {
            runDiskScan(run);
        } else {
            if (kind == ArgumentKind::FollowedFile) {
                startFollowing(run, followed);
            }
            run.view.hasNegative = hasNegativeValue(run.sets);
            drawChart(PlotType::Line, chartScene(run));
            drawHelpAndLegend(chartScene(run));
        }
    }
    keyLoop(run);
    finishNormally(line, run.canvas.screen, run.exitCode);
}

}  // namespace

std::vector<std::string> usageLines() {
    return {
        ProgramTitle,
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

bool isEgaOrVga(const CommandLine& line) { return line.png || videoAvailable(); }

int enterGraphicsMode(RunState& run, int modeNumber, const PresenterOptions& options) {
    run.program.screen = screenSizeFor(modeNumber);
    return initGraphics(run.canvas, run.program.screen, options);
}

void initialiseState(RunState& run) {
    resetDataSets(run.sets);
    fillYearTable(run.usage);
    run.view.cursorX = run.program.screen.maxX >> 1;
    run.view.cursorY = run.program.screen.maxY >> 1;
    run.view.plotType = PlotType::Line;
    run.view.lineThickness = 1;
}

void readArgument(RunState& run) {
    if (!run.commandLine.hasArgument) {
        closeGraphics();
        writeUsage();
        endProgram(2);
    }
    run.program.dataFileName = run.commandLine.argument;
}

namespace {

// What a failed allocation anywhere in the run comes to (runProgram catches
// the std::bad_alloc): leaves graphics mode, writes "Not enough memory." and
// gives the exit code, 1.
int outOfMemory() {
    closeGraphics();
    writeLine("Not enough memory.");
    return 1;
}

// The whole run for one command line; ends by returning the exit code or by
// a ProgramEnd.
int runCommandLine(RunState& run, const std::vector<std::string>& args) {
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
        writeErrorLine("Try 'vp --help' for more information.");
        return 2;
    case CommandLineAction::Run:
        break;
    }
    run.commandLine = std::move(parsed.line);
    warnAboutExtraArguments(run.commandLine);
    setKeyScript(std::move(run.commandLine.keys));
    startUp(run);
    return 0;
}

// Everything the run does, reading the command line included, happens inside
// this catch, so a failed allocation anywhere ends with the message.
template <typename Body>
int runCatchingTheEnd(Body body) {
    int exitCode = 0;
    try {
        exitCode = body();
    } catch (const ProgramEnd& end) {
        exitCode = end.exitCode;
    } catch (const std::bad_alloc&) {
        exitCode = outOfMemory();
    }
    closeGraphics();
    return exitCode;
}

// A message that never reached standard output fails the run, and so does a
// report or an export that could not be written (the views were still shown).
int withOutputChecked(int exitCode, const RunState& run) {
    const bool outputFailed = reportOutputFailure();
    if ((outputFailed || run.reportFailed || run.exportFailed) && exitCode == 0) {
        return 1;
    }
    return exitCode;
}

// One run on a run state of its own, which lives as long as the run and the
// look at its end.
template <typename Body>
int runOnItsOwnState(Body body, const RunObserver& atEnd) {
    RunState run;
    forgetEarlierRuns();
    const int exitCode = runCatchingTheEnd([&run, &body] { return body(run); });
    if (atEnd) {
        atEnd(run);
    }
    return withOutputChecked(exitCode, run);
}

}  // namespace

int runProgram(const std::vector<std::string>& args, const RunObserver& atEnd) {
    return runOnItsOwnState([&args](RunState& run) { return runCommandLine(run, args); }, atEnd);
}

int runProgram(int argc, char** argv) {
    return runOnItsOwnState(
        [argc, argv](RunState& run) { return runCommandLine(run, std::vector<std::string>(argv, argv + argc)); },
        RunObserver{});
}
