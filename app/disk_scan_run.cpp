#include "app/disk_scan_run.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/run_scene.h"
#include "app/command_line.h"
#include "app/key_loop.h"
#include "app/key_tables.h"
#include "app/program_end.h"
#include "app/scan_progress.h"
#include "app/run_state.h"
#include "chart/chart_driver.h"
#include "chart/plot_layout.h"
#include "data/data_sets.h"
#include "diskscan/usage_sort.h"
#include "diskscan/usage_report.h"
#include "platform/console.h"
#include "platform/cpu_count.h"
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

// Set 1 the extension totals, set 2 the directory totals, both ascending.
// The tables have no caps, so the sets take as many points as they need;
// both get the same room so that every point up to pointCount exists in
// either set.
void fillFirstViewSets(UsageTables& tables, DataSets& sets) {
    const int extensions = extCount(tables);
    const int directories = dirCount(tables);
    if (extensions == 0 && directories == 0) {
        return;
    }
    const int capacity = std::max({MaxPoints, extensions, directories});
    if (extensions > 0) {
        sortExtensions(tables);
        sets.setCount = 2;
        prepareSet(sets, 1, capacity);
        prepareSet(sets, 2, capacity);
        sets.pointCount = extensions;
        for (int i = 1; i <= extensions; ++i) {
            setPoint(sets, 1, i, static_cast<double>(extensionEntry(tables, i).bytes));
        }
    }
    if (directories > 0) {
        sortDirectories(tables);
        sets.pointCount = std::max(sets.pointCount, directories);
        for (int i = 1; i <= directories; ++i) {
            setPoint(sets, 2, i, static_cast<double>(directoryEntry(tables, i).bytes));
        }
    }
}

// Set 1 becomes the 81 year totals in ascending order of bytes; set 2 keeps
// the directory totals but is no longer shown.
void fillYearViewSet(UsageTables& tables, DataSets& sets) {
    sets.setCount = 1;
    sets.pointCount = YearCount;
    sortYears(tables);
    if (!slotHasStorage(sets, 1)) {
        prepareSet(sets, 1);
    }
    clearSet(sets, 1);
    for (int i = 1; i <= YearCount; ++i) {
        setPoint(sets, 1, i, static_cast<double>(yearEntry(tables, i).bytes));
    }
}

std::string failureText(const std::string& path, int error) { return path + ": " + std::strerror(error); }

}  // namespace

bool escTypedDuringWalk(const Screen& shown) {
    if (quitRequested()) {
        return true;
    }
    // Every key typed since the last look is read; waitKey is not used,
    // since while --keys keys are left it would hand out one of those.
    bool esc = false;
    while (!esc && pollKeyboard(shown)) {
        std::uint8_t code = readKey();
        if (code == 0) {
            code = readKey();
        }
        esc = code == KeyEsc || quitRequested();
    }
    return esc;
}

namespace {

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

int walkThreads(const CommandLine& commandLine) { return commandLine.threads > 0 ? commandLine.threads : availableCores(); }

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

// False when the report could not be written, after a note saying why.
bool writeReport(const CommandLine& commandLine, const UsageTables& tables, const WalkResult& walked) {
    if (commandLine.reportPath == "-") {
        // Standard output as the program's other texts go there; a failed
        // write there fails the run as any other.
        usageReport(tables, walked, [](std::string_view block) {
            writeText(block);
            return true;
        });
        return true;
    }
    std::string error;
    auto write = [&tables, &walked](int descriptor, std::string& reason) {
        return usageReport(tables, walked,
                           [descriptor, &reason](std::string_view block) { return writeAllBytes(descriptor, block, reason); });
    };
    if (!writeOutputSafely(commandLine.reportPath, ".report.tmp", write, error)) {
        endIfInterrupted();
        writeNote("cannot write the report " + excerpt(commandLine.reportPath, PathExcerptLength) + ": " + error);
        return false;
    }
    return true;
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
    // The year buckets that start-up filled stay; the walk adds to them.
    clearWalkTables(tables);
    view.diskMode = true;
    ProgressPace pace;
    WalkControl control;
    const Screen& shown = canvas.screen;
    control.stopRequested = [&shown] { return escTypedDuringWalk(shown) || interruptionPending(); };
    control.progress = [&pace, &canvas, &size](const WalkProgress& progress) {
        if (pace.due()) {
            drawScanProgress(canvas, progress, size);
        }
    };
    control.threads = walkThreads(commandLine);
    control.sizeKind = commandLine.diskUsage ? SizeKind::Allocated : SizeKind::Apparent;
    WalkResult walked = walkDirectory(run.scanRoot, tables, control);
    endIfInterrupted();
    // Before the first view, so that an unreadable root's reason comes
    // before "No files found".
    noteUnreadableDirectories(walked.unreadable);
    noteSkippedDirectories(walked);
    markIncompleteTotals(walked);
    // A script that asked for the pictures or the report must not take
    // partial totals for whole ones.
    if (walked.unreadable.resourceCount > 0 && (commandLine.png || commandLine.report)) {
        run.exitCode = 1;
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
    drawChart(PlotType::Pie, chartScene(run));
    for (;;) {
        const std::optional<KeyPress> key = waitKey(run);
        if (!key) {
            // No key will come: the first view is what the run ends on.
            return;
        }
        if (key->code != KeptViewKey) {
            break;
        }
    }
    fillYearViewSet(tables, sets);
    view.hasNegative = view.hasNegative || hasNegativeValue(sets);
    drawChart(PlotType::Pie, chartScene(run));
}
