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

struct CsvReading {
    DataSets& sets;
    const CsvOptions& options;
    std::array<bool, MaxSets + 1> prepared{};  // slots made ready by this read
    int greatestSet = 0;
    ReadHints seen;
    // The columns that become sets 1, 2, ...: the list given without the x
    // and labels columns; or, when no list is given, the fields in turn
    // but those in `skipped` (ascending).
    std::vector<int> setColumns;
    std::vector<int> skipped;
    XColumnReader xReader;
    std::vector<std::string_view> fromX;  // scratch: the fields from the x column on
    std::string xText;                    // scratch: the x of a line
    // The room the slots have, grown by doubling as the points come, up to
    // the options' maxPoints.
    int capacity = MaxPoints;
};

bool everyField(const CsvReading& reading) { return reading.options.columns.empty(); }

// The 1-based column of set i+1 (0-based i) when every field is a set but
// the skipped ones.
std::size_t columnInTurn(const CsvReading& reading, std::size_t i) {
    std::size_t column = i + 1;
    for (int skip : reading.skipped) {
        if (static_cast<std::size_t>(skip) <= column) {
            ++column;
        }
    }
    return column;
}

// The field that goes to set i+1 (0-based i), or nullptr when the line has
// none there.
const std::string* fieldOfSet(const std::vector<std::string>& fields, const CsvReading& reading, std::size_t i) {
    const std::size_t column = everyField(reading) ? columnInTurn(reading, i)
                                                   : static_cast<std::size_t>(reading.setColumns[i]);
    return column <= fields.size() ? &fields[column - 1] : nullptr;
}

// How many sets a line's fields can fill: every field but the skipped
// ones, or the columns.
std::size_t setSlots(const std::vector<std::string>& fields, const CsvReading& reading) {
    if (!everyField(reading)) {
        return reading.setColumns.size();
    }
    std::size_t count = fields.size();
    for (int skip : reading.skipped) {
        count -= static_cast<std::size_t>(skip) <= fields.size() ? 1 : 0;
    }
    return count;
}

void addSkipped(std::vector<int>& skipped, int column) {
    if (column != 0 && std::find(skipped.begin(), skipped.end(), column) == skipped.end()) {
        skipped.insert(std::upper_bound(skipped.begin(), skipped.end(), column), column);
    }
}

void chooseSetColumns(CsvReading& reading) {
    const XColumnOptions& x = reading.options.x;
    for (int column : reading.options.columns) {
        if (column != x.xColumn && column != x.labelColumn) {
            reading.setColumns.push_back(column);
        }
    }
    addSkipped(reading.skipped, x.xColumn);
    addSkipped(reading.skipped, x.labelColumn);
}

bool isHeader(const std::vector<std::string>& fields, const CsvReading& reading) {
    for (std::size_t i = 0; i < setSlots(fields, reading); ++i) {
        const std::string* field = fieldOfSet(fields, reading, i);
        if (field != nullptr && isNameField(*field, reading.options.decimalMark)) {
            return true;
        }
    }
    return false;
}

// The field of a 1-based column, or "" when the line has none.
std::string_view fieldOf(const std::vector<std::string>& fields, int column) {
    return column >= 1 && static_cast<std::size_t>(column) <= fields.size()
               ? std::string_view(fields[static_cast<std::size_t>(column) - 1])
               : std::string_view();
}

ReadFailureKind takeNames(CsvReading& reading, const std::vector<std::string>& fields) {
    const XColumnOptions& x = reading.options.x;
    if (x.xColumn != 0) {
        reading.xReader.takeXName(fieldOf(fields, x.xColumn));
    }
    if (x.labelColumn != 0) {
        reading.xReader.takeLabelName(fieldOf(fields, x.labelColumn));
    }
    for (std::size_t i = 0; i < setSlots(fields, reading); ++i) {
        const std::string* field = fieldOfSet(fields, reading, i);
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

// The x and the label of a data line.  In a file split at blanks the x may
// take the fields after its column too, which then are no sets.
ReadFailureKind takeXColumns(CsvReading& reading, const std::vector<std::string>& fields, FieldSeparator separator,
                             std::string& badField) {
    const XColumnOptions& x = reading.options.x;
    if (x.labelColumn != 0) {
        reading.xReader.takeLabel(fieldOf(fields, x.labelColumn));
    }
    if (x.xColumn == 0) {
        return ReadFailureKind::None;
    }
    std::string_view text = fieldOf(fields, x.xColumn);
    if (separator == FieldSeparator::Blanks) {
        reading.fromX.clear();
        for (std::size_t c = static_cast<std::size_t>(x.xColumn); c <= fields.size(); ++c) {
            reading.fromX.push_back(fields[c - 1]);
        }
        const int span = reading.xReader.fieldSpan(reading.fromX);
        if (span > 1) {
            for (int extra = 1; extra < span; ++extra) {
                addSkipped(reading.skipped, x.xColumn + extra);
            }
            reading.xText.assign(text);
            for (int extra = 1; extra < span && static_cast<std::size_t>(extra) < reading.fromX.size(); ++extra) {
                reading.xText.append(" ").append(reading.fromX[static_cast<std::size_t>(extra)]);
            }
            text = reading.xText;
        }
    }
    if (!reading.xReader.takeX(text)) {
        // Echoed as the sets' fields are, without "$" and "%".
        badField = numberText(text).substr(0, MaxEchoedField);
        reading.seen.badX = true;
        return ReadFailureKind::BadNumber;
    }
    return ReadFailureKind::None;
}

// Stores the fields of a data line at point sets.pointCount.
ReadFailureKind storeFields(CsvReading& reading, const std::vector<std::string>& fields, std::string& badField) {
    DataSets& sets = reading.sets;
    for (std::size_t i = 0; i < setSlots(fields, reading); ++i) {
        const std::string* field = fieldOfSet(fields, reading, i);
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
            reading.seen.badColumn = static_cast<int>(field - fields.data()) + 1;
            return ReadFailureKind::BadNumber;
        }
        if (i >= MaxSets) {
            return ReadFailureKind::TooManySets;
        }
        const int s = static_cast<int>(i) + 1;
        if (!reading.prepared[static_cast<std::size_t>(s)]) {
            prepareSet(sets, s, reading.capacity);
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
            if (isHeader(fields, reading)) {
                failure.kind = takeNames(reading, fields);
                if (failure.kind != ReadFailureKind::None) {
                    failure.line = lineNumber;
                    failure.columns = static_cast<int>(fields.size());
                    break;
                }
                continue;
            }
        }
        if (!roomForNextPoint(sets, reading.capacity, options.maxPoints)) {
            failure.kind = ReadFailureKind::TooManyPoints;
            failure.limit = options.maxPoints;
            break;
        }
        ++sets.pointCount;
        failure.kind = readsXColumns(options.x) ? takeXColumns(reading, fields, *separator, failure.field)
                                                : ReadFailureKind::None;
        if (failure.kind == ReadFailureKind::None) {
            failure.kind = storeFields(reading, fields, failure.field);
        }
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
                prepareSet(sets, s, reading.capacity);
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
    CsvReading reading{sets, options, {}, 0, {}, {}, {}, XColumnReader(options.x, sets.x, options.decimalMark), {}, {}};
    chooseSetColumns(reading);
    reading.capacity = std::min(options.maxPoints, MaxPoints);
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
