#include "app/data_argument.h"

#include <cerrno>
#include <cstring>

#include "app/command_line.h"
#include "app/program_end.h"
#include "app/run_polls.h"
#include "app/scan_root.h"
#include "data/csv_reader.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "text/path_text.h"

namespace {

// The file is closed however the reading ends, also when the program ends
// from inside a read.
struct FileCloser {
    TextFile& file;
    ~FileCloser() { closeTextFile(file); }
};

// Ends with "Data file not found" for a name that names no file and no
// directory, after a note with the reason the file did not open (openError,
// an errno value; 0 for none).
[[noreturn]] void endAsNotFound(const std::string& name, int openError) {
    // A directory the walk cannot take has no reason worth telling beyond
    // the message itself.
    if (openError != 0 && openError != EISDIR && !name.empty()) {
        endIfInterrupted();
        writeNote(name + ": " + std::strerror(openError));
    }
    failWithMessage("Data file not found");
}

}  // namespace

std::string readFailureLine(const ReadFailure& failure) {
    switch (failure.kind) {
    case ReadFailureKind::None:
    case ReadFailureKind::Stopped:
        break;
    case ReadFailureKind::ReadError:
        return "Error reading data file";
    case ReadFailureKind::BadNumber:
        return "Error in number, line " + std::to_string(failure.line);
    case ReadFailureKind::TooManySets:
        return "Too many sets (columns) of data.  Max = " + std::to_string(MaxSets) + ".";
    case ReadFailureKind::TooManyPoints:
        return "Too many points (lines) of data.  Max = " + std::to_string(MaxPoints) + ".";
    case ReadFailureKind::NoPoints:
        return "No points to plot";
    case ReadFailureKind::OutOfMemory:
        return "Not enough memory.";
    }
    return std::string();
}

void endOnReadFailure(const ReadFailure& failure) {
    // A signal that came while the file was read is the real end of the run,
    // whatever the read met after it.
    endIfInterrupted();
    if (failure.kind != ReadFailureKind::BadNumber) {
        failWithMessage(readFailureLine(failure));
    }
    closeGraphics();
    writeLine(readFailureLine(failure));
    writeEchoedText(failure.field);
    endProgram(1);
}

std::string csvHintFor(const ReadFailure& failure) {
    if (failure.kind != ReadFailureKind::BadNumber) {
        return std::string();
    }
    if (failure.field.starts_with('#')) {
        return "\"#\" lines are read as numbers; use --csv to skip comment lines";
    }
    if (failure.field.find('\t') != std::string::npos) {
        return "a tab is read as part of a number; use --csv for tab-separated columns";
    }
    return std::string();
}

void loadDataText(Canvas& canvas, TextFile& file, DataSets& sets, const CommandLine& options) {
    FileCloser closer{file};
    drawText(canvas, 10, 10, "Reading data file . . .");
    // Blocks that are always there at once (a device, a large file) never
    // make the read wait, so the signals are also looked at every line; a
    // window that failed is seen by the read's poll, at every block.
    const ReadStopRequest stop = [] { return pendingSignal() != 0; };
    ReadHints hints;
    ReadFailure failure = options.csv ? readCsvText(file, sets, CsvOptions{options.separator, options.columns}, stop)
                                      : readDataText(file, sets, stop, options.columns, &hints);
    closeTextFile(file);
    endIfInterrupted();
    if (file.interrupted == ReadInterruption::Polled) {
        endAsWindowClosed();
    }
    if (failure.kind != ReadFailureKind::None) {
        if (!options.csv && !csvHintFor(failure).empty()) {
            writeNote(csvHintFor(failure));
        }
        endOnReadFailure(failure);
    }
    if (hints.commasBetweenDigits) {
        writeNote("\",\" is read as a thousands separator (1,5 is 15); use --csv for comma-separated columns");
    }
}

ArgumentKind loadArgument(Canvas& canvas, std::string& name, DataSets& sets, std::string& root,
                          const CommandLine& options) {
    name = trimBlanks(name);
    TextFile file;
    if (!openTextFile(name, file, readPoll(canvas.screen))) {
        endIfInterrupted();
        if (!workOutScanRoot(name, root)) {
            endAsNotFound(name, file.openError);
        }
        return ArgumentKind::Directory;
    }
    loadDataText(canvas, file, sets, options);
    return ArgumentKind::DataFile;
}
