#include "app/data_argument.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/command_line.h"
#include "app/option_table.h"
#include "app/program_end.h"
#include "app/run_polls.h"
#include "app/scan_root.h"
#include "data/csv_fields.h"
#include "data/csv_reader.h"
#include "data/time_field.h"
#include "platform/console.h"
#include "platform/excerpt.h"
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
        writeNote(excerpt(name, PathExcerptLength) + ": " + std::strerror(openError));
    }
    failWithMessage("Data file not found");
}

}  // namespace

void endOnReadFailure(const ReadFailure& failure) {
    // A signal that came while the file was read is the real end of the run,
    // whatever the read met after it.
    endIfInterrupted();
    if (failure.kind == ReadFailureKind::LineTooLong) {
        // No message of the format fits: the line is refused, not read.
        closeGraphics();
        writeNote("line " + std::to_string(failure.line) + " is longer than " + std::to_string(MaxCsvLineLength) +
                  " bytes, the longest line --csv reads");
        endProgram(1);
    }
    if (failure.kind != ReadFailureKind::BadNumber) {
        failWithMessage(readFailureLine(failure));
    }
    closeGraphics();
    writeLine(readFailureLine(failure));
    writeEchoedText(failure.field);
    // The field has no line end of its own: on a terminal the prompt would
    // stand right after it.
    endLineOnTerminal();
    endProgram(1);
}

std::string csvHintFor(const ReadFailure& failure, const ReadHints& hints) {
    if (failure.kind != ReadFailureKind::BadNumber) {
        return std::string();
    }
    const std::string& field = failure.field;
    // With decimal commas the separator must be one the commas leave alone.
    const std::string option = hints.decimalCommas ? "--csv --decimal-comma" : "--csv";
    const std::string columns = hints.decimalCommas ? " columns with decimal commas" : " columns";
    if (field.starts_with('#')) {
        return "\"#\" lines are read as numbers; use --csv to skip comment lines";
    }
    if (field.find('\t') != std::string::npos) {
        return "a tab is read as part of a number; use " + option + " for tab-separated" + columns;
    }
    if (field.find(';') != std::string::npos) {
        return "\";\" is read as part of a number; use " + option + " for semicolon-separated" + columns;
    }
    if (failure.line == 1 && field.starts_with('"')) {
        return "a quoted header is read as numbers; use --csv to take the first line as the sets' names";
    }
    if (isMissingValueWord(field)) {
        return "\"" + field + "\" is read as a number; use --csv to read missing values as absent points";
    }
    return std::string();
}

std::vector<std::string> readNotes(const ReadFailure& failure, const ReadHints& hints, const CommandLine& options) {
    std::vector<std::string> notes;
    if (!options.csv && !csvHintFor(failure, hints).empty()) {
        notes.push_back(csvHintFor(failure, hints));
    }
    if (options.csv && failure.kind == ReadFailureKind::BadNumber && hints.decimalCommas) {
        notes.push_back("a \",\" between digits is no decimal point; use --decimal-comma to read 2,5 as 2.5");
    }
    if (failure.kind == ReadFailureKind::TooManyPoints) {
        notes.push_back(options.maxPointsGiven
                            ? "the file has more than " + std::to_string(options.maxPoints) +
                                  " lines of numbers; use a greater --max-points (up to " +
                                  std::to_string(MaxPointsLimit) + ") to chart them all"
                            : "the file has more than " + std::to_string(MaxPoints) +
                                  " lines of numbers; use --max-points N to chart up to N of them");
    }
    if (failure.kind == ReadFailureKind::TooManySets) {
        notes.push_back("line " + std::to_string(failure.line) + " has " + std::to_string(failure.columns) +
                        " columns; use --columns 2-" + std::to_string(MaxSets + 1) + " to chart six of them");
    }
    ParsedTime time;
    if (failure.kind == ReadFailureKind::BadNumber && hints.badColumn > 0 && options.xColumns.xColumn == 0 &&
        parseIsoTime(failure.field, time)) {
        const char* what = time.form == TimeForm::Date        ? "date"
                           : time.form == TimeForm::TimeOfDay ? "time"
                                                              : "date and time";
        notes.push_back("\"" + excerpt(failure.field) + "\" is a " + what + "; use --x " +
                        std::to_string(hints.badColumn) + " to chart the other columns over it");
    }
    if (failure.kind == ReadFailureKind::BadNumber && hints.badX && failure.field.empty()) {
        notes.push_back("line " + std::to_string(failure.line) + " has no x value (--x " +
                        std::to_string(options.xColumns.xColumn) + ")");
    }
    const bool readToTheEnd = failure.kind == ReadFailureKind::None || failure.kind == ReadFailureKind::NoPoints;
    if (readToTheEnd && !options.columns.empty()) {
        const int beyond = *std::max_element(options.columns.begin(), options.columns.end());
        if (beyond > hints.greatestColumnCount && !options.csv && hints.tabsInLines) {
            notes.push_back("tabs separate no columns without --csv; use --csv for tab-separated columns");
        } else if (beyond > hints.greatestColumnCount) {
            notes.push_back("no line has column " + std::to_string(beyond) + ": the lines have at most " +
                            std::to_string(hints.greatestColumnCount) +
                            (hints.greatestColumnCount == 1 ? " column" : " columns"));
        }
    }
    if (failure.kind == ReadFailureKind::None && hints.absentWords > 0) {
        notes.push_back(std::to_string(hints.absentWords) +
                        (hints.absentWords == 1 ? " field" : " fields") +
                        " with a missing-value word (NaN, NA, N/A, null, -, inf) read as absent points");
    }
    if (failure.kind == ReadFailureKind::None && hints.commasBetweenDigits) {
        notes.push_back("\",\" is read as a thousands separator (1,5 is 15); use --csv for comma-separated columns");
    }
    return notes;
}

void loadDataText(Canvas& canvas, TextFile& file, DataSets& sets, const CommandLine& options) {
    FileCloser closer{file};
    drawText(canvas, 10, 10, "Reading data file . . .");
    // Blocks that are always there at once (a device, a large file) never
    // make the read wait, so the signals are also looked at every line; a
    // window that failed is seen by the read's poll, at every block.
    const ReadStopRequest stop = [] { return pendingSignal() != 0; };
    ReadHints hints;
    const CsvOptions csv{options.separator, options.columns,
                         options.decimalComma ? DecimalMark::Comma : DecimalMark::Point, options.xColumns,
                         options.maxPoints};
    ReadLimits limits;
    limits.maxPoints = options.maxPoints;
    limits.kept = LinesKept{options.skipLines, options.lastPoints};
    ReadFailure failure = options.csv
                              ? readCsvText(file, sets, csv, stop, &hints, limits.kept)
                              : readDataText(file, sets, stop, options.columns, &hints, options.xColumns, limits);
    closeTextFile(file);
    endIfInterrupted();
    if (file.interrupted == ReadInterruption::Polled) {
        endAsWindowClosed();
    }
    for (const std::string& note : readNotes(failure, hints, options)) {
        writeNote(note);
    }
    if (failure.kind != ReadFailureKind::None) {
        endOnReadFailure(failure);
    }
}

ArgumentKind loadArgument(Canvas& canvas, std::string& name, DataSets& sets, std::string& root,
                          const CommandLine& options, TextFile& followed) {
    name = trimBlanks(name);
    TextFile file;
    if (!openTextFile(name, file, readPoll(canvas.screen))) {
        endIfInterrupted();
        if (!workOutScanRoot(name, root)) {
            endAsNotFound(name, file.openError);
        }
        if (options.follow) {
            closeGraphics();
            writeNote("--follow: " + excerpt(name, PathExcerptLength) +
                      " is a directory, and a disk scan is not followed");
            writeErrorLine("Try 'vp --help' for more information.");
            endProgram(2);
        }
        warnAboutOptionsThatDoNotApply(options, OptionScope::Directories);
        return ArgumentKind::Directory;
    }
    warnAboutOptionsThatDoNotApply(options, OptionScope::DataFiles);
    if (options.follow) {
        followed = std::move(file);
        file = TextFile{};
        return ArgumentKind::FollowedFile;
    }
    loadDataText(canvas, file, sets, options);
    return ArgumentKind::DataFile;
}
