/*
 * Fills the run's usage tables either by walking the scan root or by loading a saved scan, and
 * returns the same kind of WalkResult from both. Each way sets up a control record whose callbacks
 * poll for a stop and draw paced progress, then passes it on together with run.usage. With an
 * export, the walk runs inside the callback of the safe writing, so one pass feeds both the tables
 * and the file. The control refers to locals of the function that made it, so it must not outlive
 * that call.
 */
#include "app/scan_source.h"

#include <cstring>
#include <ctime>
#include <exception>
#include <string>
#include <utility>

#include "app/build_version.h"
#include "app/command_line.h"
#include "app/program_end.h"
#include "app/run_state.h"
#include "app/scan_progress.h"
#include "app/walk_stop_keys.h"
#include "diskscan/scan_export_writer.h"
#include "diskscan/scan_load.h"
#include "platform/console.h"
#include "platform/cpu_count.h"
#include "platform/current_dir.h"
#include "platform/dir_search.h"
#include "platform/excerpt.h"
#include "platform/keyboard.h"
#include "platform/safe_output.h"
#include "platform/text_file.h"

namespace {

// The report lists this many of the largest files.
constexpr std::size_t ReportedFiles = 20;

// A thread count of 0 or less means as many threads as there are available cores.
int walkThreads(const CommandLine& commandLine) { return commandLine.threads > 0 ? commandLine.threads : availableCores(); }

// The walk writing the saved scan to the file of --export.  False when the
// file could not be written (after a note saying why); the walk has then
// run all the same.
bool walkWritingExport(RunState& run, WalkControl& control, WalkResult& walked) {
    const CommandLine& commandLine = run.commandLine;
    // Set as soon as the callback starts, not when it succeeds, so a walk whose output failed is
    // not run a second time over the same tables.
    bool walkedAlready = false;
    std::exception_ptr thrown;
    control.exportRootName = absoluteRoot(run.scanRoot, currentDirectory());
    const bool toStandardOutput = commandLine.exportPath == "-";
    // Captures by reference: it hands the walk's result and any exception out through walked and
    // thrown, while its return value tells only whether the export was written.
    auto write = [&](int descriptor, std::string& reason) {
        walkedAlready = true;
        // Nothing may be thrown through the safe writing: its temporary
        // file would stay.  What the walk throws is thrown again after it.
        try {
            ScanExportWriter writer;
            const ScanExportHeader header{"vp", BuildVersion, static_cast<std::int64_t>(std::time(nullptr))};
            // Standard output as the program's other texts go there; a
            // failed write there fails the run as any other.
            ScanExportSink sink = toStandardOutput ? ScanExportSink([](std::string_view block) {
                writeText(block);
                return true;
            })
                                                   : descriptorSink(descriptor, reason);
            // The writer must be started with its header and sink before the walk gets a pointer
            // to it.
            startScanExport(writer, header, std::move(sink));
            control.exportTo = &writer;
            // The file being written is no part of the tree it saves.
            control.leftOut = identityOfOpenFile(descriptor);
            walked = walkDirectory(run.scanRoot, run.usage, control);
            // The writer dies with this block while control lives on, so the pointer is cleared as
            // soon as the walk is done.
            control.exportTo = nullptr;
            return finishScanExport(writer);
        } catch (...) {
            thrown = std::current_exception();
            return false;
        }
    };
    std::string error;
    const bool written = writeOutputSafely(commandLine.exportPath, ".export.tmp", write, error);
    // Looked at before written, because a walk that threw also makes the callback return false and
    // would otherwise be reported as a file that cannot be written.
    if (thrown) {
        std::rethrow_exception(thrown);
    }
    if (!written) {
        endIfInterrupted();
        writeNote("cannot write the export " + excerpt(commandLine.exportPath, PathExcerptLength) + ": " + error);
    }
    // The writing gave up before calling back, so nothing has filled the tables yet: walk now,
    // without the writer, so that the views still have their data.
    if (!walkedAlready) {
        walked = walkDirectory(run.scanRoot, run.usage, control);
    }
    // A stopped walk still ends in a completely written file, so only this note tells the user
    // that the tree in it is partial.
    if (written && walked.stopped) {
        writeNote("the export " + excerpt(commandLine.exportPath, PathExcerptLength) +
                  " holds the part of the tree scanned before the scan was stopped");
    }
    return written;
}

}  // namespace

namespace {

// The words bring their own leading space, and only 1 takes the singular: "1 directory", but "0
// directories" and "2 directories".
std::string countText(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + (count == 1 ? one : many);
}

void noteWhatTheFileHolds(const std::string& path, const LoadResult& loaded) {
    const UnreadableDirectories& unreadable = loaded.walked.unreadable;
    // When the root is the only unreadable directory, a count and a "first" would say nothing
    // more, so the note just names it.
    if (unreadable.rootUnreadable && unreadable.count == 1) {
        writeNote(excerpt(unreadable.firstPath, PathExcerptLength) + " could not be read when the scan was made");
    } else if (unreadable.count > 0) {
        writeNote(countText(unreadable.count, " directory", " directories") +
                  " could not be read when the scan was made (first: " + unreadable.firstPath + ")");
    }
    if (loaded.walked.excluded > 0) {
        writeNote(countText(loaded.walked.excluded, " entry was", " entries were") +
                  " excluded when the scan was made and are not counted");
    }
    // With 5 undated and 0 dated entries the whole file lacks dates; with 5 undated and 90 dated
    // only the 5 are reported. An empty scan, 0 and 0, gets neither note.
    if (loaded.undated > 0 && loaded.dated == 0) {
        writeNote(excerpt(path, PathExcerptLength) +
                  " holds no dates (saved without them, as ncdu -o does without -e): the year view has none");
    } else if (loaded.undated > 0) {
        writeNote(countText(loaded.undated, " entry holds", " entries hold") + " no date and count in no year");
    }
}

}  // namespace

WalkResult loadScanTables(RunState& run) {
    const CommandLine& commandLine = run.commandLine;
    const std::string& path = commandLine.loadPath;
    const Screen& shown = run.canvas.screen;
    // One test serves both the opening of the file and the load, so Esc or a signal is noticed in
    // either.
    const auto stopRequested = [&shown] { return escTypedDuringWalk(shown) || interruptionPending(); };
    TextFile file;
    if (!openTextFile(path, file, stopRequested)) {
        failWithNote("cannot read " + excerpt(path, PathExcerptLength) + ": " + std::strerror(file.openError));
    }
    if (commandLine.exportScan) {
        writeNote("ignoring --export: a loaded scan is saved already");
    }
    if (!commandLine.excludes.empty() || !commandLine.excludeFiles.empty()) {
        writeNote("ignoring --exclude and --exclude-from: they apply to a walk");
    }
    Canvas& canvas = run.canvas;
    const ScreenSize& size = run.program.screen;
    ProgressPace pace;
    LoadControl control;
    control.stopRequested = stopRequested;
    // pace is captured by reference: its deadline has to carry over from one call to the next.
    control.progress = [&pace, &canvas, &size](const WalkProgress& progress) {
        if (pace.due()) {
            drawScanProgress(canvas, progress, size);
        }
    };
    control.sizeKind = commandLine.diskUsage ? SizeKind::Allocated : SizeKind::Apparent;
    control.largestFiles = commandLine.report ? ReportedFiles : 0;
    const LoadResult loaded = loadScan(file, run.usage, control);
    // Closed before the checks below, since they may end the run; the interruption recorded in
    // file is still read afterwards.
    closeTextFile(file);
    endIfInterrupted();
    // Stops are handled before loaded.failed, so a load the user cut short is not reported as a
    // bad file.
    if (file.interrupted == ReadInterruption::Polled) {
        // Esc, or the window closed, while the file was awaited.
        writeNote("the load of " + excerpt(path, PathExcerptLength) + " was stopped");
        endAsWindowClosed();
    }
    if (loaded.failed) {
        failWithNote(excerpt(path, PathExcerptLength) + ": " + scanExportFailureText(loaded.failure));
    }
    // Reached only by a load that was neither stopped nor refused, so the scan root is replaced
    // only by a root that was really loaded.
    run.scanRoot = loaded.root;
    // Needs at least one undated entry: a scan with no entries at all does not count as one whose
    // dates are unknown.
    run.disk.datesUnknown = loaded.dated == 0 && loaded.undated > 0;
    noteWhatTheFileHolds(path, loaded);
    return loaded.walked;
}

std::string absoluteRoot(const std::string& root, const std::string& currentDir) {
    // With no current directory known there is nothing to put in front, so a relative root such as
    // "src" comes back unchanged.
    if (root.starts_with("/") || currentDir.empty()) {
        return root;
    }
    std::string path = currentDir;
    appendToWalkPath(path, root, false);
    return path;
}

namespace {

// The patterns of --exclude and --exclude-from; a file of them that cannot
// be read ends the run.
ExclusionPatterns exclusionPatterns(const CommandLine& commandLine) {
    // Patterns from the command line go in first, then those of each file, in the order given; all
    // end up in one record.
    ExclusionPatterns patterns;
    for (const std::string& pattern : commandLine.excludes) {
        addExclusionPattern(patterns, pattern);
    }
    for (const std::string& path : commandLine.excludeFiles) {
        std::string error;
        if (!readExclusionFile(path, patterns, error)) {
            failWithNote("--exclude-from " + excerpt(path, PathExcerptLength) + ": " + error);
        }
    }
    return patterns;
}

}  // namespace

WalkResult fillScanTables(RunState& run) {
    const CommandLine& commandLine = run.commandLine;
    // Must stay alive until the walk returns, as control keeps only its address. It is also built
    // first, so an unreadable pattern file ends the run before any walking.
    const ExclusionPatterns patterns = exclusionPatterns(commandLine);
    Canvas& canvas = run.canvas;
    const ScreenSize& size = run.program.screen;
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
    control.exclusions = &patterns;
    // The longer list is wanted only by the report; without one the walk is asked for 0 files.
    control.largestFiles = commandLine.report ? ReportedFiles : 0;
    WalkResult walked;
    if (commandLine.exportScan) {
        // walked is filled through the reference even when the export fails, so the views go on
        // and only the flag records the failure.
        run.exportFailed = !walkWritingExport(run, control, walked);
    } else {
        walked = walkDirectory(run.scanRoot, run.usage, control);
    }
    return walked;
}
