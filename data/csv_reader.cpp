#include "data/csv_reader.h"

#include <algorithm>
#include <array>
#include <memory>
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

// What a read keeps from one line to the next, so that it can go on with
// lines that come later.  Made once and never moved: the x column's reader
// refers to the options and the sets.
struct CsvReading {
    CsvReading(DataSets& readInto, const CsvOptions& given, LineKeeping& keptBy)
        : sets(readInto),
          options(given),
          keeping(keptBy),
          roomLimit(slotRoomLimit(keptBy.kept, given.maxPoints)),
          capacity(firstSlotRoom(roomLimit)),
          separator(given.separator),
          xReader(options.x, sets.x, options.decimalMark) {}

    DataSets& sets;
    const CsvOptions options;
    LineKeeping& keeping;
    const int roomLimit;  // the most points a slot holds
    int capacity;         // the points a slot holds now, grown by doubling up to roomLimit
    std::optional<FieldSeparator> separator;  // none until the first data line decides
    int lineNumber = 0;     // the lines read that are not blank
    bool atStart = true;    // the file's first line, where a byte order mark may stand
    bool firstLine = true;  // the first line that is neither blank nor a comment (nor skipped)
    std::string line;
    std::vector<std::string> fields;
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

// A failure of one line that a read going on skips (LineKeeping).
bool skippable(ReadFailureKind kind) {
    return kind == ReadFailureKind::BadNumber || kind == ReadFailureKind::TooManySets ||
           kind == ReadFailureKind::LineTooLong;
}

// Takes one line that is neither blank nor skipped: a comment, the header,
// or a data line stored at a new point (then `pointBegun`).  Sets
// failure.line for a failure.
ReadFailure takeLine(CsvReading& reading, const std::string& line, bool& pointBegun) {
    DataSets& sets = reading.sets;
    const CsvOptions& options = reading.options;
    std::vector<std::string>& fields = reading.fields;
    ReadFailure failure;
    if (isCommentLine(line)) {
        return failure;
    }
    if (!reading.separator) {
        reading.separator = detectSeparator(line, options.decimalMark);
    }
    if (sets.pointCount == 0 && *reading.separator == FieldSeparator::Tab && readsAtBlanksInstead(line, options)) {
        reading.separator = FieldSeparator::Blanks;
    }
    splitFields(line, *reading.separator, fields);
    reading.seen.greatestColumnCount = std::max(reading.seen.greatestColumnCount, static_cast<int>(fields.size()));
    if (reading.firstLine) {
        reading.firstLine = false;
        if (isHeader(fields, reading)) {
            failure.kind = takeNames(reading, fields);
            if (failure.kind != ReadFailureKind::None) {
                failure.line = reading.lineNumber;
                failure.columns = static_cast<int>(fields.size());
            }
            return failure;
        }
    }
    if (!roomForAPoint(sets, reading.capacity, reading.roomLimit, reading.keeping.kept)) {
        failure.kind = ReadFailureKind::TooManyPoints;
        failure.limit = options.maxPoints;
        return failure;
    }
    ++sets.pointCount;
    pointBegun = true;
    failure.kind = readsXColumns(options.x) ? takeXColumns(reading, fields, *reading.separator, failure.field)
                                            : ReadFailureKind::None;
    if (failure.kind == ReadFailureKind::None) {
        failure.kind = storeFields(reading, fields, failure.field);
    }
    if (failure.kind != ReadFailureKind::None) {
        failure.line = reading.lineNumber;
        failure.columns = failure.kind == ReadFailureKind::TooManySets ? static_cast<int>(fields.size()) : 0;
        // A "," between digits where it does not separate.
        reading.seen.decimalCommas =
            failure.kind == ReadFailureKind::BadNumber && options.decimalMark == DecimalMark::Point &&
            (*reading.separator == FieldSeparator::Semicolon || *reading.separator == FieldSeparator::Tab) &&
            hasCommaBetweenDigits(failure.field);
    }
    return failure;
}

ReadFailure readLines(CsvReading& reading, TextFile& file, const ReadStopRequest& stop) {
    CsvLineSource source{file};
    std::string& line = reading.line;
    ReadFailure failure;
    for (;;) {
        if (stop && stop()) {
            failure.kind = ReadFailureKind::Stopped;
            break;
        }
        bool pointBegun = false;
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
            failure.line = reading.lineNumber + 1;
        } else {
            if (reading.atStart && line.starts_with(ByteOrderMark)) {
                line.erase(0, ByteOrderMark.size());
            }
            reading.atStart = false;
            if (isBlankLine(line)) {
                continue;
            }
            ++reading.lineNumber;
            if (reading.lineNumber <= reading.keeping.kept.skipFirst) {
                continue;
            }
            failure = takeLine(reading, line, pointBegun);
        }
        if (failure.kind == ReadFailureKind::None) {
            continue;
        }
        if (!skippable(failure.kind) || !reading.keeping.skipBadLines) {
            break;
        }
        if (failure.kind == ReadFailureKind::LineTooLong) {
            ++reading.lineNumber;
        } else if (pointBegun) {
            // What the line stored before its bad field goes.
            dropNewestPoint(reading.sets);
        }
        reading.keeping.skipped.push_back(std::move(failure));
        failure = ReadFailure{};
    }
    return failure;
}

ReadFailure finishReading(CsvReading& reading, ReadFailure failure, ReadHints* hints) {
    DataSets& sets = reading.sets;
    sets.setCount = reading.greatestSet;
    if (failure.kind == ReadFailureKind::None && sets.setCount == 0) {
        failure.kind = ReadFailureKind::NoPoints;
    }
    if (failure.kind == ReadFailureKind::None) {
        // A set whose column was empty on every line still has its storage.
        for (int s = 1; s <= sets.setCount; ++s) {
            if (!reading.prepared[static_cast<std::size_t>(s)]) {
                prepareSet(sets, s, reading.capacity);
                reading.prepared[static_cast<std::size_t>(s)] = true;
            }
        }
    }
    const int last = reading.keeping.kept.keepLast;
    if (last != 0 && sets.pointCount > last) {
        dropOldestPoints(sets, sets.pointCount - last);
    }
    if (hints != nullptr) {
        *hints = reading.seen;
    }
    return failure;
}

ReadFailure outOfMemory() {
    ReadFailure failure;
    failure.kind = ReadFailureKind::OutOfMemory;
    return failure;
}

std::shared_ptr<CsvReading> startReading(DataSets& sets, const CsvOptions& options, LineKeeping& keeping) {
    sets.setCount = 0;
    sets.pointCount = 0;
    sets.names = {};
    sets.firstPointNumber = 1;
    auto reading = std::make_shared<CsvReading>(sets, options, keeping);
    chooseSetColumns(*reading);
    return reading;
}

}  // namespace

LineReader csvLineReader(DataSets& sets, const CsvOptions& options, LineKeeping& keeping) {
    return lineReaderOver<CsvReading>(startReading(sets, options, keeping), readLines, finishReading);
}

ReadFailure readCsvText(TextFile& file, DataSets& sets, const CsvOptions& options, const ReadStopRequest& stop,
                        ReadHints* hints, const LinesKept& kept) {
    LineKeeping keeping{kept, false, {}};
    std::shared_ptr<CsvReading> reading;
    ReadFailure failure;
    try {
        reading = startReading(sets, options, keeping);
        failure = readLines(*reading, file, stop);
    } catch (const std::bad_alloc&) {
        failure = outOfMemory();
        if (reading && hints != nullptr) {
            *hints = reading->seen;
        }
        return failure;
    }
    try {
        return finishReading(*reading, failure, hints);
    } catch (const std::bad_alloc&) {
        if (hints != nullptr) {
            *hints = reading->seen;
        }
        return outOfMemory();
    }
}
