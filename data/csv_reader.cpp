#include "data/csv_reader.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <string_view>

#include "data/number_field.h"
#include "data/text_lines.h"

namespace {

// The echoed field of a bad number stays as long as the default format's
// longest line.
constexpr std::size_t MaxEchoedField = 255;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

enum class LineResult { Line, End, Error, TooLong };

struct CsvLineSource {
    TextFile& file;
    bool ended = false;  // a Ctrl+Z or the end of the file was met
};

// Reads the next line whole, up to MaxCsvLineLength bytes; a longer one is
// TooLong, never cut (a cut line would chart a number it does not hold).  A
// carriage return, a line feed, a Ctrl+Z or the end of the file ends it; a
// line feed after a carriage return makes an empty line, which is skipped as
// blank.
LineResult readCsvLine(CsvLineSource& source, std::string& line) {
    line.clear();
    if (source.ended) {
        return LineResult::End;
    }
    if (!readRestOfLine(source.file, line, MaxCsvLineLength + 1, source.ended)) {
        return LineResult::Error;
    }
    return line.size() > MaxCsvLineLength ? LineResult::TooLong : LineResult::Line;
}

// The field that goes to set i+1 (0-based i), or nullptr when the line has
// none there.
const std::string* fieldOfSet(const std::vector<std::string>& fields, const std::vector<int>& columns,
                              std::size_t i) {
    const std::size_t column = columns.empty() ? i + 1 : static_cast<std::size_t>(columns[i]);
    return column <= fields.size() ? &fields[column - 1] : nullptr;
}

// How many sets a line's fields can fill: every field, or the columns.
std::size_t setSlots(const std::vector<std::string>& fields, const std::vector<int>& columns) {
    return columns.empty() ? fields.size() : columns.size();
}

struct CsvReading {
    DataSets& sets;
    const CsvOptions& options;
    std::array<bool, MaxSets + 1> prepared{};  // slots made ready by this read
    int greatestSet = 0;
    ReadHints seen;
};

bool isHeader(const std::vector<std::string>& fields, const CsvOptions& options) {
    for (std::size_t i = 0; i < setSlots(fields, options.columns); ++i) {
        const std::string* field = fieldOfSet(fields, options.columns, i);
        if (field != nullptr && isNameField(*field, options.decimalMark)) {
            return true;
        }
    }
    return false;
}

ReadFailureKind takeNames(CsvReading& reading, const std::vector<std::string>& fields) {
    const std::vector<int>& columns = reading.options.columns;
    for (std::size_t i = 0; i < setSlots(fields, columns); ++i) {
        const std::string* field = fieldOfSet(fields, columns, i);
        if (field == nullptr || field->empty()) {
            continue;
        }
        if (i >= MaxSets) {
            return ReadFailureKind::TooManySets;
        }
        reading.sets.names[i + 1] = *field;
    }
    return ReadFailureKind::None;
}

// Stores the fields of a data line at point sets.pointCount.
ReadFailureKind storeFields(CsvReading& reading, const std::vector<std::string>& fields, std::string& badField) {
    const std::vector<int>& columns = reading.options.columns;
    DataSets& sets = reading.sets;
    for (std::size_t i = 0; i < setSlots(fields, columns); ++i) {
        const std::string* field = fieldOfSet(fields, columns, i);
        if (field == nullptr || field->empty()) {
            continue;
        }
        const std::string text = numberText(*field);
        double value = 0.0;
        // The number is checked before the count.
        if (!parseFieldNumber(text, reading.options.decimalMark, value)) {
            if (isMissingValueWord(*field)) {
                ++reading.seen.absentWords;
                continue;
            }
            badField = text.substr(0, MaxEchoedField);
            return ReadFailureKind::BadNumber;
        }
        if (i >= MaxSets) {
            return ReadFailureKind::TooManySets;
        }
        const int s = static_cast<int>(i) + 1;
        if (!reading.prepared[static_cast<std::size_t>(s)]) {
            prepareSet(sets, s);
            reading.prepared[static_cast<std::size_t>(s)] = true;
        }
        setPoint(sets, s, sets.pointCount, value);
        reading.greatestSet = std::max(reading.greatestSet, s);
    }
    return ReadFailureKind::None;
}

// The first data line of a file whose separator was found at tabs: a line
// that mixes them with blanks between numbers is read at runs of both.
bool readsAtBlanksInstead(std::string_view line, const CsvOptions& options) {
    return !options.separator && options.decimalMark == DecimalMark::Point && mixesTabsAndBlanks(line);
}

ReadFailure readLines(CsvReading& reading, TextFile& file, const ReadStopRequest& stop) {
    DataSets& sets = reading.sets;
    const CsvOptions& options = reading.options;
    CsvLineSource source{file};
    std::optional<FieldSeparator> separator = options.separator;
    std::string line;
    std::vector<std::string> fields;
    ReadFailure failure;
    int lineNumber = 0;
    bool atStart = true;    // the file's first line, where a byte order mark may stand
    bool firstLine = true;  // the first line that is neither blank nor a comment
    for (;;) {
        if (stop && stop()) {
            failure.kind = ReadFailureKind::Stopped;
            break;
        }
        LineResult read = readCsvLine(source, line);
        if (read == LineResult::End) {
            break;
        }
        if (read == LineResult::Error) {
            failure.kind = ReadFailureKind::ReadError;
            break;
        }
        if (read == LineResult::TooLong) {
            failure.kind = ReadFailureKind::LineTooLong;
            failure.line = lineNumber + 1;
            break;
        }
        if (atStart && line.starts_with(ByteOrderMark)) {
            line.erase(0, ByteOrderMark.size());
        }
        atStart = false;
        if (isBlankLine(line)) {
            continue;
        }
        ++lineNumber;
        if (isCommentLine(line)) {
            continue;
        }
        if (!separator) {
            separator = detectSeparator(line, options.decimalMark);
        }
        if (sets.pointCount == 0 && *separator == FieldSeparator::Tab && readsAtBlanksInstead(line, options)) {
            separator = FieldSeparator::Blanks;
        }
        splitFields(line, *separator, fields);
        reading.seen.greatestColumnCount = std::max(reading.seen.greatestColumnCount, static_cast<int>(fields.size()));
        if (firstLine) {
            firstLine = false;
            if (isHeader(fields, options)) {
                failure.kind = takeNames(reading, fields);
                if (failure.kind != ReadFailureKind::None) {
                    failure.line = lineNumber;
                    failure.columns = static_cast<int>(fields.size());
                    break;
                }
                continue;
            }
        }
        if (sets.pointCount >= MaxPoints) {
            failure.kind = ReadFailureKind::TooManyPoints;
            break;
        }
        ++sets.pointCount;
        failure.kind = storeFields(reading, fields, failure.field);
        if (failure.kind != ReadFailureKind::None) {
            failure.line = lineNumber;
            failure.columns = failure.kind == ReadFailureKind::TooManySets ? static_cast<int>(fields.size()) : 0;
            // A "," between digits where it does not separate.
            reading.seen.decimalCommas = failure.kind == ReadFailureKind::BadNumber &&
                                         options.decimalMark == DecimalMark::Point &&
                                         (*separator == FieldSeparator::Semicolon || *separator == FieldSeparator::Tab) &&
                                         hasCommaBetweenDigits(failure.field);
            break;
        }
    }
    sets.setCount = reading.greatestSet;
    if (failure.kind == ReadFailureKind::None && sets.setCount == 0) {
        failure.kind = ReadFailureKind::NoPoints;
    }
    if (failure.kind == ReadFailureKind::None) {
        // A set whose column was empty on every line still has its storage.
        for (int s = 1; s <= sets.setCount; ++s) {
            if (!reading.prepared[static_cast<std::size_t>(s)]) {
                prepareSet(sets, s);
            }
        }
    }
    return failure;
}

}  // namespace

ReadFailure readCsvText(TextFile& file, DataSets& sets, const CsvOptions& options, const ReadStopRequest& stop,
                        ReadHints* hints) {
    sets.setCount = 0;
    sets.pointCount = 0;
    sets.names = {};
    CsvReading reading{sets, options, {}, 0, {}};
    ReadFailure failure;
    try {
        failure = readLines(reading, file, stop);
    } catch (const std::bad_alloc&) {
        failure = ReadFailure{};
        failure.kind = ReadFailureKind::OutOfMemory;
    }
    if (hints != nullptr) {
        *hints = reading.seen;
    }
    return failure;
}
