#include "data/data_file_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <type_traits>

#include "data/csv_fields.h"
#include "data/data_file_lines.h"
#include "data/data_file_parts.h"
#include "data/number_field.h"
#include "data/text_lines.h"

namespace {

// The part of a line the format looks at; the rest up to the line end is
// skipped.
constexpr std::size_t MaxLineLength = 255;

// Gathered: the whole line is in the string already (see LineSource).
enum class ReadResult { Line, End, Error, Gathered };

struct LineSource {
    TextFile& file;
    // A Ctrl+Z was met: nothing after it is read.  Also set while `pending`
    // holds bytes, so that the one test of each line finds both.
    bool ended = false;
    // The first bytes of the file, taken for a byte order mark that they
    // turned out not to be: the start of the first line.
    std::string pending;
};

// Skips every character of code 32 or less in front of the next line and
// returns the first character of that line; or, for a line begun by pending
// bytes, gathers it in `line` (its first MaxLineLength bytes) and returns
// Gathered.  Always inline, as readLine: the loop over the lines is fast
// only with both in it.
[[gnu::always_inline]] inline ReadResult skipToLine(LineSource& source, int& first, std::string& line) {
    if (source.ended) {
        if (source.pending.empty()) {
            return ReadResult::End;
        }
        line = std::move(source.pending);
        source.pending.clear();
        source.ended = false;
        return readRestOfLine(source.file, line, MaxLineLength, source.ended) ? ReadResult::Gathered
                                                                              : ReadResult::Error;
    }
    for (;;) {
        int c = readTextByte(source.file);
        if (c == TextFileError) {
            return ReadResult::Error;
        }
        if (c == TextFileEnd || c == CtrlZ) {
            source.ended = true;
            return ReadResult::End;
        }
        if (c > ' ') {
            first = c;
            return ReadResult::Line;
        }
    }
}

// Reads the rest of a line that begins with `first`, its first
// MaxLineLength bytes given in text.  A carriage return, a line feed, a
// Ctrl+Z or the end of the file ends it; a line feed after a carriage return
// is left for the next skip, which drops it.  A line that lies whole in the
// file's buffer is given there, in place; one that runs past the buffer is
// gathered in `line`.  `readable` is how far bytes past the text may be
// loaded: the end of the buffer for a line in place.
[[gnu::always_inline]] inline ReadResult readLine(LineSource& source, int first, std::string& line,
                                                  std::string_view& text, const char*& readable) {
    std::string_view run = bufferedBytes(source.file);
    std::size_t length = lineLength(run);
    if (length < run.size()) {
        // The first byte was the one just taken from the buffer.
        text = std::string_view(run.data() - 1, std::min(length + 1, MaxLineLength));
        readable = run.data() + run.size();
        skipBufferedBytes(source.file, length);
        if (readTextByte(source.file) == CtrlZ) {
            source.ended = true;
        }
        return ReadResult::Line;
    }
    line.assign(1, static_cast<char>(first));
    if (!readRestOfLine(source.file, line, MaxLineLength, source.ended)) {
        return ReadResult::Error;
    }
    text = line;
    readable = text.data() + text.size();
    return ReadResult::Line;
}

// Skips a byte order mark (EF BB BF) at the very start of the file: editors
// add it unseen, and the first line would be an error in number.
void skipByteOrderMark(LineSource& source) {
    constexpr std::string_view Mark = "\xEF\xBB\xBF";
    TextFile& file = source.file;
    // The first byte brings the first block into the buffer, where it then
    // stands just before the bytes not yet taken.
    if (readTextByte(file) < 0) {
        return;  // the end and an error stay for the first line to meet
    }
    --file.position;
    const std::string_view run = bufferedBytes(file);
    if (run.starts_with(Mark)) {
        skipBufferedBytes(file, Mark.size());
        return;
    }
    if (run.size() >= Mark.size() || !Mark.starts_with(run)) {
        return;
    }
    // A short first block (from a pipe, or of a file shorter than the mark)
    // ends inside what may be the mark: its next bytes are read one by one.
    // Those taken when they are not the mark begin the first line.
    for (std::size_t i = 0; i < Mark.size(); ++i) {
        const int c = readTextByte(file);
        if (c != static_cast<unsigned char>(Mark[i])) {
            if (c >= 0) {
                --file.position;  // the byte is the line's next one
            }
            source.pending = Mark.substr(0, i);
            source.ended = true;
            return;
        }
    }
}

// Dropped wherever they stand in a line, before it is taken apart: "$1,200"
// is 1200, and "$ 5" has an empty first field.
bool isDropped(char c) { return c == '$' || c == '%' || c == ','; }


// One field with a "," between two digits, such as 1,5 (read as 15).
bool looksLikeCommaColumns(std::string_view line) {
    std::size_t last = line.find_last_not_of(' ');
    if (last == std::string::npos || line.find(' ') < last) {
        return false;
    }
    return hasCommaBetweenDigits(line.substr(0, last + 1));
}

// Gives slot s its storage when it receives its first value: room for the
// target's capacity, all absent; in a part of a long file, a window on the
// whole file's slot (which gets its storage from the first part to ask).
[[gnu::noinline]] void openSlot(DataSets& sets, int s, const LinesTarget& target) {
    if (target.shared == nullptr) {
        prepareSet(sets, s, target.capacity);
        return;
    }
    SharedSlots& shared = *target.shared;
    double* whole = nullptr;
    {
        const std::lock_guard<std::mutex> lock(shared.mutex);
        if (!slotHasStorage(shared.whole, s)) {
            prepareUnfilledSet(shared.whole, s, shared.capacity);
        }
        whole = setValues(shared.whole, s);
    }
    SetStorage& slot = sets.slots[static_cast<std::size_t>(s)];
    slot.values = whole + target.partStart;
    slot.size = static_cast<std::size_t>(target.capacity) + 1;
    // Index 0 of the window is the part before's last point.
    std::fill(slot.values + 1, slot.values + slot.size, AbsentValue);
}

// Stores a field's value in set s at point sets.pointCount.
ReadFailureKind storeField(std::string_view field, int s, DataSets& sets, const LinesTarget& target,
                           std::string& badField) {
    double value = 0.0;
    if (!parseNumberField(field, value)) {
        badField.assign(field);
        return ReadFailureKind::BadNumber;
    }
    if (!slotHasStorage(sets, s)) {
        openSlot(sets, s, target);
    }
    setPoint(sets, s, sets.pointCount, value);
    return ReadFailureKind::None;
}

// What storeLine takes besides the sets: nothing, or the column of the x
// values (numbers, one field) and where the line's x goes.
struct NoXField {};
struct XField {
    int column = 0;   // 1-based
    double value = 0.0;
    int columns = 0;  // the fields of the line
};

// Takes one line apart into fields and stores them at point
// sets.pointCount.  Counts the fields in `count`; a failure stops at the
// field that caused it, whose text (without the dropped characters) goes to
// badField.
//
// With an XField, the field of its column is the line's x and the others
// are the sets, in turn; `count` counts the sets.  Only a line that is read
// whole is taken this way: a failure, or a line without the x column,
// leaves it to the way of the general columns (storeWithXColumns), which
// says which field is at fault.
//
// One pass over the line as it stands: blanks separate the fields, and the
// dropped characters count as if they were not there.  A field that is a
// short decimal ended by a blank or the line's end is converted in place; any
// other is gathered without its dropped characters into `scratch` only when
// it holds some.  The line begins with a byte above a blank; its trailing
// blanks end no field.  Bytes up to `readable` may be loaded past the line's
// end, so that its last number is read a word at a time too.
template <typename X>
ReadFailureKind storeLine(std::string_view line, const char* readable, DataSets& sets, const LinesTarget& target,
                          int& count, std::string& badField, std::string& scratch, X& x) {
    constexpr bool WithX = std::is_same_v<X, XField>;
    const std::size_t size = line.size();
    // Kept in locals: a store through count could otherwise be taken to
    // change the point, which would then be read again for every field.
    const int point = sets.pointCount;
    int stored = 0;
    [[maybe_unused]] int column = 0;
    [[maybe_unused]] bool xSeen = false;
    std::size_t at = 0;
    // The first field is taken even from a line of dropped characters only.
    for (;;) {
        double value = 0.0;
        std::size_t end = at + parseShortDecimal(std::string_view(line.data() + at, size - at), value, readable);
        if (end == at || (end < size && line[end] != ' ')) {
            end = at;
            bool dropped = false;
            while (end < size && line[end] != ' ') {
                dropped = dropped || isDropped(line[end]);
                ++end;
            }
            std::string_view field = line.substr(at, end - at);
            if (dropped) {
                scratch.clear();
                for (char c : field) {
                    if (!isDropped(c)) {
                        scratch.push_back(c);
                    }
                }
                field = scratch;
            }
            double general = 0.0;
            if (!parseNumberField(field, general)) {
                count = stored;
                badField.assign(field);
                return ReadFailureKind::BadNumber;
            }
            value = general;
        }
        bool isX = false;
        if constexpr (WithX) {
            isX = ++column == x.column;
            if (isX) {
                x.value = value;
                xSeen = true;
            }
        }
        if (!isX) {
            ++stored;
            if (stored > MaxSets) {
                count = stored;
                return ReadFailureKind::TooManySets;
            }
            double* values = setValues(sets, stored);
            if (values == nullptr) {
                openSlot(sets, stored, target);
                values = setValues(sets, stored);
            }
            values[point] = value;
        }
        if (end >= size) {
            count = stored;
            if constexpr (WithX) {
                x.columns = column;
                if (!xSeen) {
                    return ReadFailureKind::BadNumber;
                }
            }
            return ReadFailureKind::None;
        }
        // The usual case: one blank, then a digit.
        at = end + 1;
        if (at < size && static_cast<unsigned char>(line[at]) - unsigned{'0'} <= 9) {
            continue;
        }
        // Past the blank after the field: more blanks and dropped characters
        // lead to the next field.  Where only those are left, a blank before
        // a dropped character stands for an empty field (the blank is not a
        // trailing one once the dropped character is gone); else the line
        // is done.
        bool blank = false;
        bool emptyField = false;
        for (; at < size; ++at) {
            if (line[at] == ' ') {
                blank = true;
            } else if (isDropped(line[at])) {
                emptyField = emptyField || blank;
            } else {
                break;
            }
        }
        if (at >= size) {
            count = stored;
            if constexpr (WithX) {
                x.columns = column;
                if (!xSeen) {
                    return ReadFailureKind::BadNumber;
                }
            }
            if (!emptyField) {
                return ReadFailureKind::None;
            }
            badField.clear();
            return ReadFailureKind::BadNumber;
        }
    }
}

// The line as the format takes it apart: without its blanks at either end,
// and without the dropped characters.  These go only after the leading
// blanks are gone, so "$ 5" leaves an empty first field; dropping them once
// for the whole line is the same as dropping them before every field.
void trimAndDrop(std::string& line) {
    std::size_t last = line.find_last_not_of(' ');
    line.resize(last == std::string::npos ? 0 : last + 1);
    line.erase(0, std::min(line.find_first_not_of(' '), line.size()));
    line.erase(std::remove_if(line.begin(), line.end(), isDropped), line.end());
}

// The next field of what trimAndDrop left, which loses it and the blank
// after it; the blanks in front of any field but the first are skipped.
std::string_view takeField(std::string_view& rest, bool first) {
    if (!first) {
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    }
    std::size_t blank = rest.find(' ');
    std::string_view field = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    return field;
}

// How many fields the format finds in a line.
int fieldCount(std::string_view text) {
    std::string line(text);
    trimAndDrop(line);
    std::string_view rest = line;
    int count = 0;
    do {
        takeField(rest, count == 0);
        ++count;
    } while (!rest.empty());
    return count;
}

// Takes the chosen columns (--columns) of one line and stores them at point
// sets.pointCount: column columns[i] goes to set i + 1.  `count` is the
// greatest set that took a value, `columnCount` how many fields the line
// has; a failure stops at the field that caused it.  The other columns are
// never converted.  Out of line: inlined, it cost the loop of every line
// registers even without columns.
[[gnu::noinline]] ReadFailureKind storeChosenColumns(std::string& line, DataSets& sets, const LinesTarget& target,
                                                     const std::vector<int>& columns, int& count, int& columnCount,
                                                     std::string& badField) {
    trimAndDrop(line);
    std::string_view rest = line;
    count = 0;
    int column = 0;
    // The first field is taken even from a line the deletions left empty.
    do {
        std::string_view field = takeField(rest, column == 0);
        ++column;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] != column) {
                continue;
            }
            const int s = static_cast<int>(i) + 1;
            ReadFailureKind stored = storeField(field, s, sets, target, badField);
            if (stored != ReadFailureKind::None) {
                return stored;
            }
            count = std::max(count, s);
        }
    } while (!rest.empty());
    columnCount = column;
    return ReadFailureKind::None;
}

// What a line with an x column (or labels) needs besides the sets.
struct XColumnLine {
    const XColumnOptions& options;
    XColumnReader& reader;
    std::vector<std::string_view> fields;  // scratch
    std::string text;                      // scratch: the x of a line
    bool badX = false;                     // the line's bad number was its x
};

// Whether a 1-based column is the x (or a field the x takes after it) or
// the labels: no set either way.
bool isXColumn(const XColumnOptions& options, int column, int span) {
    return (options.xColumn != 0 && column >= options.xColumn && column < options.xColumn + span) ||
           column == options.labelColumn;
}

// Takes the x, the label and the sets of one line, as storeChosenColumns
// takes the sets: the sets are the chosen columns without the x and the
// labels, or every other field in turn.  Out of line, as that one.
[[gnu::noinline]] ReadFailureKind storeWithXColumns(std::string& line, DataSets& sets, const LinesTarget& target,
                                                    const std::vector<int>& columns, XColumnLine& x, int& count,
                                                    int& columnCount, std::string& badField) {
    trimAndDrop(line);
    std::vector<std::string_view>& fields = x.fields;
    fields.clear();
    std::string_view rest = line;
    do {
        fields.push_back(takeField(rest, fields.empty()));
    } while (!rest.empty());
    columnCount = static_cast<int>(fields.size());
    count = 0;
    const auto fieldAt = [&](int column) {
        return column >= 1 && column <= columnCount ? fields[static_cast<std::size_t>(column) - 1] : std::string_view();
    };
    if (x.options.labelColumn != 0) {
        x.reader.takeLabel(fieldAt(x.options.labelColumn));
    }
    int span = 1;
    if (x.options.xColumn != 0) {
        const std::size_t from = std::min(static_cast<std::size_t>(x.options.xColumn) - 1, fields.size());
        span = x.reader.fieldSpan(std::vector<std::string_view>(fields.begin() + static_cast<std::ptrdiff_t>(from),
                                                                fields.end()));
        x.text.assign(fieldAt(x.options.xColumn));
        for (int extra = 1; extra < span && x.options.xColumn + extra <= columnCount; ++extra) {
            x.text.append(" ").append(fieldAt(x.options.xColumn + extra));
        }
        if (!x.reader.takeX(x.text)) {
            badField = x.text.substr(0, MaxLineLength);
            x.badX = true;
            return ReadFailureKind::BadNumber;
        }
    }
    const auto store = [&](std::string_view field, int s) {
        double value = 0.0;
        if (!parseNumberField(field, value)) {
            badField.assign(field);
            return ReadFailureKind::BadNumber;
        }
        count = std::max(count, s);
        if (s > MaxSets) {
            return ReadFailureKind::TooManySets;
        }
        if (!slotHasStorage(sets, s)) {
            openSlot(sets, s, target);
        }
        setPoint(sets, s, sets.pointCount, value);
        return ReadFailureKind::None;
    };
    int s = 0;
    if (columns.empty()) {
        for (int column = 1; column <= columnCount; ++column) {
            if (!isXColumn(x.options, column, span)) {
                const ReadFailureKind stored = store(fields[static_cast<std::size_t>(column) - 1], ++s);
                if (stored != ReadFailureKind::None) {
                    return stored;
                }
            }
        }
        return ReadFailureKind::None;
    }
    for (int column : columns) {
        if (isXColumn(x.options, column, 1)) {
            continue;
        }
        ++s;
        if (column <= columnCount) {
            const ReadFailureKind stored = store(fields[static_cast<std::size_t>(column) - 1], s);
            if (stored != ReadFailureKind::None) {
                return stored;
            }
        }
    }
    return ReadFailureKind::None;
}

// Reads past the lines still to be skipped at the start of the file; false
// on a read error.  Out of line, so the loop over the lines keeps its
// registers.
[[gnu::noinline]] bool skipFirstLines(LinesReading& reading, LineSource& source) {
    std::string_view text;
    const char* readable = nullptr;
    while (reading.linesSkipped < reading.kept.skipFirst) {
        int first = 0;
        const ReadResult skipped = skipToLine(source, first, reading.line);
        if (skipped == ReadResult::End) {
            return true;
        }
        if (skipped == ReadResult::Error ||
            (skipped == ReadResult::Line && readLine(source, first, reading.line, text, readable) == ReadResult::Error)) {
            return false;
        }
        ++reading.linesSkipped;
    }
    return true;
}

// Room for one more point (line_reading.h).  Out of line: it runs once in
// many lines.
[[gnu::noinline]] bool makeRoomForAPoint(DataSets& sets, LinesReading& reading) {
    return roomForAPoint(sets, reading.target.capacity, reading.target.maxPoints, reading.kept);
}

}  // namespace

ReadFailure readMoreDataLines(TextFile& file, DataSets& sets, const ReadStopRequest& stop,
                              const std::vector<int>& columns, XColumnReader* xReader, const XColumnOptions& xOptions,
                              LinesReading& reading) {
    std::optional<XColumnLine> xLine;
    if (xReader != nullptr) {
        xLine.emplace(XColumnLine{xOptions, *xReader, {}, {}});
    }
    XColumnLine* const x = xLine ? &*xLine : nullptr;
    LinesTarget& now = reading.target;
    // Kept in locals while the lines are read, and given back at the end.
    int greatestCount = reading.greatestCount;
    bool commasOnEveryLine = reading.commasOnEveryLine;
    ReadHints& seen = reading.seen;
    LineSource source{file, false, {}};
    std::string& line = reading.line;
    std::string& scratch = reading.scratch;
    std::string_view text;
    const char* readable = nullptr;
    ReadFailure failure;
    // Each field a set, in turn: the usual file, on the fast path.
    const bool everyField = columns.empty() && x == nullptr;
    // Numbers in one x column and every other field a set: after the first
    // line has shown it, on the same path with the x field taken out.
    const bool xNumbersMayBeFast = columns.empty() && x != nullptr && xOptions.labelColumn == 0;
    XField xField;
    xField.column = xOptions.xColumn;
    NoXField noX;
    if (reading.atFileStart) {
        reading.atFileStart = false;
        skipByteOrderMark(source);
    }
    if (!skipFirstLines(reading, source)) {
        failure.kind = ReadFailureKind::ReadError;
        return failure;
    }
    for (;;) {
        if (stop && stop()) {
            failure.kind = ReadFailureKind::Stopped;
            break;
        }
        int first = 0;
        ReadResult skipped = skipToLine(source, first, line);
        if (skipped != ReadResult::Line) {
            if (skipped == ReadResult::End) {
                break;
            }
            if (skipped == ReadResult::Error) {
                failure.kind = ReadFailureKind::ReadError;
                break;
            }
            text = line;
            readable = text.data() + text.size();
        } else if (readLine(source, first, line, text, readable) == ReadResult::Error) {
            failure.kind = ReadFailureKind::ReadError;
            break;
        }
        if (sets.pointCount >= now.capacity && !makeRoomForAPoint(sets, reading)) {
            failure.kind = ReadFailureKind::TooManyPoints;
            failure.limit = now.maxPoints;
            break;
        }
        ++sets.pointCount;
        commasOnEveryLine = commasOnEveryLine && looksLikeCommaColumns(text);
        int count = 0;
        if (everyField) {
            failure.kind = storeLine(text, readable, sets, now, count, failure.field, scratch, noX);
        } else if (xNumbersMayBeFast && x->reader.takesOneNumber() &&
                   storeLine(text, readable, sets, now, count, failure.field, scratch, xField) ==
                       ReadFailureKind::None) {
            x->reader.takeNumber(xField.value);
            seen.greatestColumnCount = std::max(seen.greatestColumnCount, xField.columns);
            seen.tabsInLines = seen.tabsInLines || text.find('\t') != std::string_view::npos;
        } else {
            if (xNumbersMayBeFast) {
                // A line the fast way gave up on: what it stored goes, and
                // the general way says what is wrong.
                for (int s = 1; s <= count && s <= MaxSets; ++s) {
                    clearPoint(sets, s, sets.pointCount);
                }
                failure.field.clear();
            }
            // The line itself stays as it is, for a hint.
            scratch.assign(text);
            int columnCount = 0;
            failure.kind = x == nullptr
                               ? storeChosenColumns(scratch, sets, now, columns, count, columnCount, failure.field)
                               : storeWithXColumns(scratch, sets, now, columns, *x, count, columnCount, failure.field);
            seen.greatestColumnCount = std::max(seen.greatestColumnCount, columnCount);
            seen.tabsInLines = seen.tabsInLines || text.find('\t') != std::string_view::npos;
            seen.badX = x != nullptr && x->badX;
        }
        if (failure.kind == ReadFailureKind::None) {
            greatestCount = std::max(greatestCount, count);
            continue;
        }
        if (failure.kind == ReadFailureKind::BadNumber || failure.kind == ReadFailureKind::TooManySets) {
            failure.line =
                sets.firstPointNumber - 1 + sets.pointCount + reading.linesSkipped + reading.badLinesSkipped;
        }
        if (failure.kind == ReadFailureKind::TooManySets) {
            failure.columns = fieldCount(text);
        }
        const bool skippable =
            failure.kind == ReadFailureKind::BadNumber || failure.kind == ReadFailureKind::TooManySets;
        if (skippable && reading.keeping != nullptr && reading.keeping->skipBadLines) {
            // The line is no point: what it stored before its bad field goes.
            dropNewestPoint(sets);
            ++reading.badLinesSkipped;
            reading.keeping->skipped.push_back(std::move(failure));
            failure = ReadFailure{};
            seen.badX = false;
            continue;
        }
        greatestCount = std::max(greatestCount, count);
        seen.decimalCommas = failure.kind == ReadFailureKind::BadNumber && hasCommaBetweenDigits(text);
        // The fields in turn stop at the bad one, after `count` of them.
        if (everyField) {
            seen.badColumn = count + 1;
        }
        break;
    }
    reading.greatestCount = greatestCount;
    reading.commasOnEveryLine = commasOnEveryLine;
    return failure;
}

ReadFailure finishDataLines(DataSets& sets, ReadFailure failure, LinesReading& reading, ReadHints* hints) {
    const LinesTarget& now = reading.target;
    sets.setCount = std::min(reading.greatestCount, MaxSets);
    // With columns, lines may hold none of them.
    if (failure.kind == ReadFailureKind::None && (sets.pointCount == 0 || sets.setCount == 0)) {
        failure.kind = ReadFailureKind::NoPoints;
    }
    if (failure.kind == ReadFailureKind::None && now.shared == nullptr) {
        // A set between two chosen columns may have met no value at all.
        for (int s = 1; s <= sets.setCount; ++s) {
            if (!slotHasStorage(sets, s)) {
                openSlot(sets, s, now);
            }
        }
    }
    const int last = reading.kept.keepLast;
    if (last != 0 && sets.pointCount > last) {
        dropOldestPoints(sets, sets.pointCount - last);
    }
    if (hints != nullptr) {
        ReadHints seen = reading.seen;
        // A part of a long file says what its lines show; the file's read
        // knows whether it failed.
        seen.commasBetweenDigits =
            reading.commasOnEveryLine && (failure.kind == ReadFailureKind::None || now.shared != nullptr);
        *hints = seen;
    }
    return failure;
}

ReadFailure readDataLines(TextFile& file, DataSets& sets, const ReadStopRequest& stop,
                          const std::vector<int>& columns, ReadHints* hints, XColumnReader* xReader,
                          const XColumnOptions& xOptions, const LinesTarget& target, bool atFileStart,
                          const LinesKept& kept) {
    if (target.shared == nullptr) {
        // Slots kept from an earlier read have at least the room to start with.
        growSets(sets, target.capacity);
    }
    LinesReading reading(target, kept);
    reading.commasOnEveryLine = hints != nullptr;
    reading.atFileStart = atFileStart;
    const ReadFailure failure = readMoreDataLines(file, sets, stop, columns, xReader, xOptions, reading);
    return finishDataLines(sets, failure, reading, hints);
}

namespace {

// A read of the default format that goes on with lines that come later:
// its lines' state and the x column's reader, which refers to the options
// and the sets.  Made once and never moved.
struct DefaultReading {
    DefaultReading(DataSets& readInto, const std::vector<int>& chosen, const XColumnOptions& options,
                   LineKeeping& keptBy, int maxPoints)
        : sets(readInto),
          columns(chosen),
          xOptions(options),
          xReader(xOptions, sets.x, DecimalMark::Point),
          lines(targetFor(keptBy.kept, maxPoints), keptBy.kept) {
        lines.keeping = &keptBy;
    }
    static LinesTarget targetFor(const LinesKept& kept, int maxPoints) {
        LinesTarget target;
        target.maxPoints = slotRoomLimit(kept, maxPoints);
        target.capacity = firstSlotRoom(target.maxPoints);
        return target;
    }

    DataSets& sets;
    const std::vector<int> columns;
    const XColumnOptions xOptions;
    XColumnReader xReader;
    LinesReading lines;
};

ReadFailure readDefaultLines(DefaultReading& reading, TextFile& file, const ReadStopRequest& stop) {
    if (reading.sets.pointCount == 0) {
        // Slots kept from an earlier read have at least the room to start with.
        growSets(reading.sets, reading.lines.target.capacity);
    }
    return readMoreDataLines(file, reading.sets, stop, reading.columns,
                             readsXColumns(reading.xOptions) ? &reading.xReader : nullptr, reading.xOptions,
                             reading.lines);
}

ReadFailure finishDefaultLines(DefaultReading& reading, ReadFailure failure, ReadHints* hints) {
    return finishDataLines(reading.sets, std::move(failure), reading.lines, hints);
}

void emptySets(DataSets& sets) {
    sets.setCount = 0;
    sets.pointCount = 0;
    sets.names = {};
    sets.firstPointNumber = 1;
}

}  // namespace

LineReader defaultLineReader(DataSets& sets, const std::vector<int>& columns, const XColumnOptions& x,
                             LineKeeping& keeping, int maxPoints) {
    emptySets(sets);
    return lineReaderOver<DefaultReading>(std::make_shared<DefaultReading>(sets, columns, x, keeping, maxPoints),
                                          readDefaultLines, finishDefaultLines);
}

ReadFailure readDataText(TextFile& file, DataSets& sets, const ReadStopRequest& stop, const std::vector<int>& columns,
                         ReadHints* hints, const XColumnOptions& xOptions, const ReadLimits& limits) {
    emptySets(sets);
    try {
        ReadFailure parted;
        // A read that skips lines or keeps only the last ones is read in
        // one part: neither knows where a part's points go.
        const bool everyLineKept = limits.kept.skipFirst == 0 && limits.kept.keepLast == 0;
        if (everyLineKept && readsInParts(file, limits, xOptions) &&
            readDataInParts(file, sets, stop, columns, hints, xOptions, limits, parted)) {
            return parted;
        }
        XColumnReader reader(xOptions, sets.x, DecimalMark::Point);
        LinesTarget target;
        target.maxPoints = slotRoomLimit(limits.kept, limits.maxPoints);
        target.capacity = firstSlotRoom(target.maxPoints);
        return readDataLines(file, sets, stop, columns, hints, readsXColumns(xOptions) ? &reader : nullptr, xOptions,
                             target, true, limits.kept);
    } catch (const std::bad_alloc&) {
        ReadFailure failure;
        failure.kind = ReadFailureKind::OutOfMemory;
        return failure;
    }
}
