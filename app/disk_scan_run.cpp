#include "app/disk_scan_run.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "app/run_scene.h"
#include "app/command_line.h"
#include "app/compare_views.h"
#include "app/disk_views.h"
#include "app/key_loop.h"
#include "app/key_tables.h"
#include "app/program_end.h"
#include "app/scan_source.h"
#include "app/run_state.h"
#include "chart/chart_driver.h"
#include "chart/plot_layout.h"
#include "data/data_sets.h"
#include "diskscan/usage_sort.h"
#include "diskscan/usage_report.h"
#include "platform/console.h"
#include "platform/excerpt.h"
#include "platform/keyboard.h"
#include "platform/presenter.h"
#include "platform/safe_output.h"
#include "platform/screen.h"

namespace {

constexpr char ScanMessage[] = "Scanning disk, please wait . . .";

void showWaitMessage(Canvas& canvas, const ScreenSize& screen) {
    clearViewport(canvas);
    setColour(canvas, 15);
    setTextJustify(canvas, HorizontalJustify::Centre, VerticalJustify::Top);
    drawText(canvas, screen.maxX / 2, screen.maxY / 2 - 20, ScanMessage);
}

std::string failureText(const std::string& path, int error) { return path + ": " + std::strerror(error); }

// "1 directory" or "N directories" and the verb that goes with it.
std::string directoriesText(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + (count == 1 ? one : many);
}

}  // namespace

void noteUnreadableDirectories(const UnreadableDirectories& unreadable) {
    if (unreadable.count == 0) {
        return;
    }
    if (unreadable.rootUnreadable && unreadable.count == 1) {
        // The root is the argument as the user gave it.
        writeNote(failureText(excerpt(unreadable.firstPath, PathExcerptLength), unreadable.firstError));
    } else {
        writeNote(directoriesText(unreadable.count, " directory could not be read", " directories could not be read") +
                  " (first: " + failureText(unreadable.firstPath, unreadable.firstError) + ")");
    }
    if (unreadable.resourceCount > 0) {
        std::string first;
        if (unreadable.resourcePath != unreadable.firstPath) {
            first = " (first: " + failureText(unreadable.resourcePath, unreadable.resourceError) + ")";
        }
        writeNote("the scan is partial: " +
                  directoriesText(unreadable.resourceCount, " directory", " directories") +
                  " not read for want of file descriptors" + first);
    }
}

void noteSkippedDirectories(const WalkResult& walked) {
    if (walked.changed > 0) {
        writeNote(directoriesText(walked.changed, " directory changed during the scan and was not counted",
                                  " directories changed during the scan and were not counted"));
    }
    if (walked.otherMounts > 0) {
        writeNote(directoriesText(walked.otherMounts, " mount point of the same file system was not entered",
                                  " mount points of the same file system were not entered"));
    }
    if (walked.loops > 0) {
        writeNote(directoriesText(walked.loops, " directory met again below itself was not entered (a file system loop)",
                                  " directories met again below themselves were not entered (file system loops)"));
    }
}

namespace {

// The window title says when the totals are not those of the whole tree.
void markIncompleteTotals(const WalkResult& walked) {
    std::string remark;
    if (walked.stopped) {
        remark = "stopped";
    }
    if (walked.unreadable.count > 0) {
        remark += (remark.empty() ? "" : ", ") + std::to_string(walked.unreadable.count) + " unreadable";
    }
    if (walked.stopped || walked.unreadable.resourceCount > 0) {
        remark += ", partial totals";
    }
    if (remark.starts_with(", ")) {
        remark.erase(0, 2);
    }
    if (!remark.empty()) {
        setPresenterTitle(presenterTitle() + " (" + remark + ")");
    }
}

// Writes the report with write (which hands it to a sink a block at a
// time); false when it could not be written, after a note saying why.
bool writeReportWith(const CommandLine& commandLine, const std::function<bool(const ReportSink&)>& write) {
    if (commandLine.reportPath == "-") {
        // Standard output as the program's other texts go there; a failed
        // write there fails the run as any other.
        write([](std::string_view block) {
            writeText(block);
            return true;
        });
        return true;
    }
    std::string error;
    auto toFile = [&write](int descriptor, std::string& reason) {
        return write([descriptor, &reason](std::string_view block) { return writeAllBytes(descriptor, block, reason); });
    };
    if (!writeOutputSafely(commandLine.reportPath, ".report.tmp", toFile, error)) {
        endIfInterrupted();
        writeNote("cannot write the report " + excerpt(commandLine.reportPath, PathExcerptLength) + ": " + error);
        return false;
    }
    return true;
}

bool writeReport(const CommandLine& commandLine, const UsageTables& tables, const WalkResult& walked) {
    ReportExtras extras;
    extras.countExcluded = !commandLine.excludes.empty() || !commandLine.excludeFiles.empty();
    return writeReportWith(commandLine, [&](const ReportSink& sink) { return usageReport(tables, walked, sink, extras); });
}

// The change since the earlier scan, named under the root of now.
bool writeChangeReport(const RunState& run) {
    return writeReportWith(run.commandLine,
                           [&run](const ReportSink& sink) { return changeReport(run.disk.changes, run.scanRoot, sink); });
}

}  // namespace

void runDiskScan(RunState& run) {
    UsageTables& tables = run.usage;
    const CommandLine& commandLine = run.commandLine;
    const ScreenSize& size = run.program.screen;
    ViewState& view = run.view;
    DataSets& sets = run.sets;
    Canvas& canvas = run.canvas;
    showWaitMessage(canvas, size);
    freeSets(sets);
    // The walk (or the load) fills the tables afresh from the tree it builds.
    clearWalkTables(tables);
    view.diskMode = true;
    const bool loaded = commandLine.load;
    if (commandLine.compare) {
        // A file that is refused ends the run before the scan of now.
        loadEarlierScan(run);
    }
    WalkResult walked = loaded ? loadScanTables(run) : fillScanTables(run);
    endIfInterrupted();
    // Before the first view, so that an unreadable root's reason comes
    // before "No files found".
    if (!loaded) {
        noteUnreadableDirectories(walked.unreadable);
        noteSkippedDirectories(walked);
    }
    markIncompleteTotals(walked);
    // A script that asked for the pictures or the report must not take
    // partial totals for whole ones.
    if (walked.unreadable.resourceCount > 0 && (commandLine.png || commandLine.report)) {
        run.exitCode = 1;
    }
    if (run.disk.comparing) {
        run.disk.compared = comparedRoot(run.earlier.tree, tables.tree);
        compareFolder(run);
        if (commandLine.report) {
            run.reportFailed = !writeChangeReport(run);
        }
        if (run.disk.changes.extensions.empty()) {
            clearViewport(canvas);
            failWithMessage("No files found");
        }
        showChangeViewThenYears(run);
        return;
    }
    fillFirstViewSets(tables, sets);
    if (commandLine.report) {
        // The report lists the years largest first as well; the year view's
        // own sort of the sorted table then changes nothing.
        sortYears(tables);
        run.reportFailed = !writeReport(commandLine, tables, walked);
    }
    view.hasNegative = view.hasNegative || hasNegativeValue(sets);
    view.plotType = PlotType::Pie;
    if (sets.pointCount == 0) {
        clearViewport(canvas);
        failWithMessage("No files found");
    }
    showFirstViewThenYears(run);
}
