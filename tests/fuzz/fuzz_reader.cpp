// Any bytes given to the data file readers end in a chart's data or in one
// of the readers' failures, whose line and field are what the file held;
// never in a crash or a hang.  The first byte picks the reader and its
// settings: the default format or CSV (the separator found, or one of the
// four given, with a decimal point or a decimal comma), each with or without
// a list of columns, and with or without an x column (numbers, dates and
// times as recognised, Unix seconds or a pattern) and a labels column.  The
// same bytes handed over in two pieces, as a followed file's come, read as
// they read at once; the default format's files are also read in parts at
// once, as a long file is, and must give what they give read whole.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <optional>
#include <vector>

#include "data/continued_read.h"
#include "data/csv_fields.h"
#include "data/csv_reader.h"
#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "data/number_field.h"
#include "data/x_column.h"
#include "platform/text_file.h"
#include "tests/data/parted_read_check.h"
#include "tests/data/reader_reference.h"

namespace {

[[noreturn]] void fault(const char* what, const std::string& output) {
    std::fprintf(stderr, "fuzz_reader: %s\noutput: \"%s\"\n", what, output.c_str());
    std::abort();
}

// A bad number's line is one of the lines read, and its field never holds a
// blank, a line end or any of "$%,".
bool isValidFailure(const ReadFailure& failure, const DataSets& sets, bool xColumns) {
    switch (failure.kind) {
    case ReadFailureKind::BadNumber:
        // An x of a date and a time (or of a pattern) joins its fields with a blank.
        return failure.line >= 1 && failure.line <= MaxPoints && failure.line == sets.pointCount &&
               failure.field.size() <= 255 &&
               failure.field.find_first_of(xColumns ? "\r\n$%,\x1a" : " \r\n$%,\x1a") == std::string::npos;
    case ReadFailureKind::TooManySets:
        return failure.line >= 1 && failure.line == sets.pointCount && failure.columns > MaxSets &&
               failure.field.empty();
    case ReadFailureKind::TooManyPoints:
    case ReadFailureKind::NoPoints:
    case ReadFailureKind::ReadError:
        return failure.line == 0 && failure.field.empty();
    case ReadFailureKind::None:
    case ReadFailureKind::OutOfMemory:
    case ReadFailureKind::Stopped:
    case ReadFailureKind::LineTooLong:  // the default format cuts its lines
        break;
    }
    return false;
}

// What the first byte picks.
struct ReaderChoice {
    bool csv = false;
    std::optional<FieldSeparator> separator;
    std::vector<int> columns;
    DecimalMark decimalMark = DecimalMark::Point;
    XColumnOptions x;
};

XColumnOptions xChoiceOf(int choice) {
    XColumnOptions x;
    std::string error;
    switch (choice) {
    case 1:
        x.xColumn = 1;
        break;
    case 2:
        x.xColumn = 2;
        x.labelColumn = 1;
        break;
    case 3:
        x.xColumn = 1;
        x.timeText = TimeText::Epoch;
        break;
    case 4:
        x.xColumn = 1;
        x.timeText = TimeText::Pattern;
        compileTimePattern("%d/%m/%y %H:%M", x.pattern, error);
        break;
    case 5:
        x.labelColumn = 2;
        break;
    default:
        break;
    }
    return x;
}

ReaderChoice choiceOf(std::uint8_t byte) {
    static const std::vector<int> columnLists[] = {{}, {2, 1}, {1, 3, 5}, {7, 1, 1, 300}};
    ReaderChoice choice;
    const int format = byte % 6;
    choice.csv = format > 0;
    if (format >= 2) {
        constexpr FieldSeparator separators[] = {FieldSeparator::Comma, FieldSeparator::Semicolon, FieldSeparator::Tab,
                                                 FieldSeparator::Blanks};
        choice.separator = separators[format - 2];
    }
    choice.columns = columnLists[(byte / 6) % 4];
    choice.decimalMark = choice.csv && (byte / 24) % 2 == 1 ? DecimalMark::Comma : DecimalMark::Point;
    choice.x = xChoiceOf(byte / 48);
    return choice;
}

bool isValidCsvFailure(const ReadFailure& failure, const DataSets& sets, const ReaderChoice& choice) {
    switch (failure.kind) {
    case ReadFailureKind::BadNumber:
        // Header and comment lines count, so the line may be past the point.
        return failure.line >= 1 && failure.line >= sets.pointCount && sets.pointCount >= 1 &&
               failure.field.size() <= 255 && failure.field.find_first_of("\r\n$%\x1a") == std::string::npos;
    case ReadFailureKind::TooManySets:
        return choice.columns.empty() && failure.line >= 1 && failure.columns > MaxSets && failure.field.empty();
    case ReadFailureKind::LineTooLong:
        return failure.line >= 1 && failure.field.empty();
    case ReadFailureKind::TooManyPoints:
    case ReadFailureKind::NoPoints:
    case ReadFailureKind::ReadError:
        return failure.line == 0 && failure.field.empty();
    case ReadFailureKind::None:
    case ReadFailureKind::OutOfMemory:
    case ReadFailureKind::Stopped:
        break;
    }
    return false;
}

// Decimal commas change only what "," "." and the blanks between digits
// mean: a field without them reads the same either way.
void checkDecimalMarks(std::string_view field) {
    if (field.find_first_of(",. \xC2\xE2") != std::string_view::npos) {
        return;
    }
    double point = 0.0;
    double comma = 0.0;
    const bool pointRead = parseFieldNumber(field, DecimalMark::Point, point);
    const bool commaRead = parseFieldNumber(field, DecimalMark::Comma, comma);
    if (pointRead != commaRead || (pointRead && std::memcmp(&point, &comma, sizeof point) != 0)) {
        fault("a field without marks reads otherwise with decimal commas", std::string(field));
    }
}

// Sets from CSV fields or chosen columns: any point may be absent, but the
// last set in use has a value, and every set in use has storage.
void checkGappyData(const DataSets& data) {
    const std::string output;
    const int sets = data.setCount;
    const int points = data.pointCount;
    if (sets < 1 || sets > MaxSets || points < 1 || points > MaxPoints) {
        fault("set or point count out of range", output);
    }
    bool lastSetHasValue = false;
    for (int s = 1; s <= MaxSets; ++s) {
        if (slotHasStorage(data, s) != (s <= sets)) {
            fault("a slot's storage does not match the set count", output);
        }
        if (s > sets) {
            continue;
        }
        if (slotCapacity(data, s) != MaxPoints) {
            fault("a data file slot is not of MaxPoints points", output);
        }
        for (int p = 1; p <= MaxPoints; ++p) {
            if (!pointPresent(data, s, p)) {
                continue;
            }
            lastSetHasValue = lastSetHasValue || s == sets;
            const double value = pointValue(data, s, p);
            if (p > points || !(value <= 1.7014118346046923e38 && value >= -1.7014118346046923e38)) {
                fault("a value beyond the points or out of range", output);
            }
        }
    }
    if (!lastSetHasValue) {
        fault("the last set in use has no value", output);
    }
}

// The x values and labels, when there are any, are one a point, and the
// positions finite.
void checkXValues(const DataSets& data, const XColumnOptions& options) {
    const std::string output;
    const XValues& x = data.x;
    if (!readsXColumns(options) && (hasXPositions(x) || hasLabels(x))) {
        fault("x values without an x column", output);
    }
    const auto count = static_cast<std::size_t>(data.pointCount) + 1;
    if (hasXPositions(x)) {
        if (x.positions.size() != count) {
            fault("not one x a point", output);
        }
        for (double position : x.positions) {
            if (!std::isfinite(position)) {
                fault("an x that is not finite", output);
            }
        }
    }
    if (hasLabels(x) && x.labels.size() != count) {
        fault("not one label a point", output);
    }
    if (options.xColumn != 0 && !hasXPositions(x) && !(hasLabels(x) && options.labelColumn == 0)) {
        fault("an x column read as neither x values nor labels", output);
    }
}

void checkChartData(const DataSets& data) {
    const std::string output;
    const int sets = data.setCount;
    const int points = data.pointCount;
    if (sets < 1 || sets > MaxSets || points < 1 || points > MaxPoints) {
        fault("set or point count out of range", output);
    }
    for (int s = 1; s <= MaxSets; ++s) {
        bool stored = slotHasStorage(data, s);
        if (stored != (s <= sets)) {
            fault("a slot's storage does not match the set count", output);
        }
        if (!stored) {
            continue;
        }
        if (slotCapacity(data, s) != MaxPoints) {
            fault("a data file slot is not of MaxPoints points", output);
        }
        bool anyPresent = false;
        for (int p = 1; p <= MaxPoints; ++p) {
            bool present = pointPresent(data, s, p);
            anyPresent = anyPresent || present;
            // Fields fill the sets in order, and every line read has one.
            if (p <= points && s == 1 && !present) {
                fault("a line without a first value", output);
            }
            if (present && (p > points || (s > 1 && !pointPresent(data, s - 1, p)))) {
                fault("a value where the line had no field", output);
            }
            if (present && !(pointValue(data, s, p) <= 1.7014118346046923e38 && pointValue(data, s, p) >= -1.7014118346046923e38)) {
                fault("a value out of range", output);
            }
        }
        if (!anyPresent) {
            fault("a set in use without a value", output);
        }
    }
}

// The bytes in two pieces, cut where `cut` says, read on as a followed
// stream's are (its end reads the last line): the failure and the sets of
// the read at once.
void checkPiecesReadAsAWhole(std::string_view bytes, std::size_t cut, const ReaderChoice& choice,
                             const ReadFailure& whole, const DataSets& wholeSets) {
    ContinuedReadOptions options;
    options.csv = choice.csv;
    options.csvOptions = CsvOptions{choice.separator, choice.columns, choice.decimalMark, choice.x};
    options.columns = choice.columns;
    options.x = choice.x;
    DataSets sets;
    ContinuedRead read;
    startContinuedRead(read, sets, options);
    cut = std::min(cut, bytes.size());
    ReadFailure failure = readAppendedBytes(read, bytes.substr(0, cut));
    if (failure.kind == ReadFailureKind::None || failure.kind == ReadFailureKind::NoPoints) {
        failure = readAppendedBytes(read, bytes.substr(cut));
    }
    if (failure.kind == ReadFailureKind::None || failure.kind == ReadFailureKind::NoPoints) {
        failure = readLastLine(read);
    }
    if (failure.kind != whole.kind || failure.line != whole.line || failure.field != whole.field ||
        failure.columns != whole.columns) {
        fault("two pieces fail otherwise than the whole", failure.field);
    }
    if (failure.kind != ReadFailureKind::None) {
        return;
    }
    bool same = sets.setCount == wholeSets.setCount && sets.pointCount == wholeSets.pointCount &&
                sets.names == wholeSets.names && sets.x.positions == wholeSets.x.positions &&
                sets.x.labels == wholeSets.x.labels;
    for (int s = 1; same && s <= sets.setCount; ++s) {
        for (int p = 1; same && p <= sets.pointCount; ++p) {
            const double piece = pointValue(sets, s, p);
            const double once = pointValue(wholeSets, s, p);
            same = pointPresent(sets, s, p) == pointPresent(wholeSets, s, p) &&
                   (!pointPresent(sets, s, p) || std::memcmp(&piece, &once, sizeof piece) == 0);
        }
    }
    if (!same) {
        fault("two pieces read into other sets than the whole", std::string());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const ReaderChoice choice = choiceOf(data[0]);
    DataSets sets;
    TextFile file;
    openTextMemory(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), file);
    ReadHints hints;
    ReadFailure failure = choice.csv ? readCsvText(file, sets, CsvOptions{choice.separator, choice.columns,
                                                                          choice.decimalMark, choice.x},
                                                   {}, &hints)
                                     : readDataText(file, sets, {}, choice.columns, &hints, choice.x);
    closeTextFile(file);
    // The file's bytes, after the byte that chose the reader.
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The default reader's one pass over every column gives what the plain
    // statement of the format gives, value for value.
    const bool xColumns = readsXColumns(choice.x);
    if (!choice.csv && choice.columns.empty() && !xColumns) {
        const std::string difference = differenceFromReference(referenceRead(bytes), failure, sets);
        if (!difference.empty()) {
            fault(difference.c_str(), failure.field);
        }
    }
    if (!choice.csv && choice.x.labelColumn == 0) {
        const int parts = 1 + static_cast<int>(size % 7);
        const std::string difference = parted_read::partedReadDifference(bytes, choice.columns, choice.x, parts);
        if (!difference.empty()) {
            fault(("read in parts: " + difference).c_str(), failure.field);
        }
    }
    // The short decimal path agrees with the general one on the input taken
    // as one field.
    const std::string_view field = bytes.substr(0, 64);
    double fast = 0.0;
    double general = 0.0;
    if (parseShortDecimal(field, fast) == field.size() && !field.empty() &&
        (!parseNumberFieldGeneral(field, general) || std::memcmp(&fast, &general, sizeof fast) != 0)) {
        fault("the short decimal path differs from the general one", std::string(field));
    }
    checkDecimalMarks(field);
    checkPiecesReadAsAWhole(bytes, bytes.size() * data[0] / 256, choice, failure, sets);
    if (failure.kind == ReadFailureKind::None) {
        if (choice.csv || !choice.columns.empty() || xColumns) {
            checkGappyData(sets);
        } else {
            checkChartData(sets);
        }
        checkXValues(sets, choice.x);
    } else if (choice.csv ? !isValidCsvFailure(failure, sets, choice) : !isValidFailure(failure, sets, xColumns)) {
        fault("an unexpected failure", failure.field);
    }
    return 0;
}
