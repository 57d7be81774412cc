#include "data/data_file_reader.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "data/number_field.h"

namespace {

// The part of a line the format looks at; the rest up to the line end is
// skipped.
constexpr std::size_t MaxLineLength = 255;
constexpr int CtrlZ = 0x1A;
constexpr int CarriageReturn = 0x0D;
constexpr int LineFeed = 0x0A;

enum class ReadResult { Line, End, Error };

struct LineSource {
    TextFile& file;
    bool ended = false;  // a Ctrl+Z was met: nothing after it is read
};

// Skips every character of code 32 or less in front of the next line and
// returns the first character of that line.
ReadResult skipToLine(LineSource& source, int& first) {
    if (source.ended) {
        return ReadResult::End;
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

// Reads the rest of a line that begins with `first`.  A carriage return, a
// line feed, a Ctrl+Z or the end of the file ends it; a line feed after a
// carriage return is left for the next skip, which drops it.
ReadResult readLine(LineSource& source, int first, std::string& line) {
    line.assign(1, static_cast<char>(first));
    for (;;) {
        // Take the run of ordinary bytes already in the buffer at once.
        std::string_view run = bufferedBytes(source.file);
        std::size_t length = 0;
        while (length < run.size() && run[length] != CarriageReturn && run[length] != LineFeed &&
               run[length] != CtrlZ) {
            ++length;
        }
        std::size_t room = MaxLineLength - std::min(line.size(), MaxLineLength);
        line.append(run.data(), std::min(length, room));
        skipBufferedBytes(source.file, length);
        int c = readTextByte(source.file);
        if (c == TextFileError) {
            return ReadResult::Error;
        }
        if (c == TextFileEnd || c == CtrlZ) {
            source.ended = true;
            return ReadResult::Line;
        }
        if (c == CarriageReturn || c == LineFeed) {
            return ReadResult::Line;
        }
        if (line.size() < MaxLineLength) {
            line.push_back(static_cast<char>(c));
        }
    }
}

bool isDroppedCharacter(char c) { return c == '$' || c == '%' || c == ','; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One field with a "," between two digits, such as 1,5 (read as 15).
bool looksLikeCommaColumns(const std::string& line) {
    std::size_t last = line.find_last_not_of(' ');
    if (last == std::string::npos || line.find(' ') < last) {
        return false;
    }
    for (std::size_t i = 1; i < last; ++i) {
        if (line[i] == ',' && isDigit(line[i - 1]) && isDigit(line[i + 1])) {
            return true;
        }
    }
    return false;
}

// Stores a field's value in set s at point sets.pointCount.
ReadFailureKind storeField(std::string_view field, int s, DataSets& sets, std::string& badField) {
    double value = 0.0;
    if (!parseNumberField(field, value)) {
        badField.assign(field);
        return ReadFailureKind::BadNumber;
    }
    if (!slotHasStorage(sets, s)) {
        prepareSet(sets, s);
    }
    setPoint(sets, s, sets.pointCount, value);
    return ReadFailureKind::None;
}

// Takes one line apart into fields and stores them at point
// sets.pointCount.  `count` is the greatest set that took a value; a
// failure stops at the field that caused it.
ReadFailureKind storeLine(std::string& line, DataSets& sets, const std::vector<int>& columns, int& count,
                          std::string& badField) {
    std::size_t last = line.find_last_not_of(' ');
    line.resize(last == std::string::npos ? 0 : last + 1);
    line.erase(0, std::min(line.find_first_not_of(' '), line.size()));
    // The dropped characters go only after the leading blanks are gone, so
    // "$ 5" leaves an empty first field.  Dropping them once for the whole
    // line is the same as dropping them before every field.
    line.erase(std::remove_if(line.begin(), line.end(), isDroppedCharacter), line.end());
    std::string_view rest = line;
    count = 0;
    int column = 0;
    // The first field is taken even from a line the deletions left empty.
    do {
        if (column > 0) {
            rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        }
        std::size_t blank = rest.find(' ');
        std::string_view field = rest.substr(0, blank);
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
        ++column;
        if (columns.empty()) {
            if (column > MaxSets) {
                // The number is checked before the count.
                double value = 0.0;
                if (!parseNumberField(field, value)) {
                    badField.assign(field);
                    return ReadFailureKind::BadNumber;
                }
                return ReadFailureKind::TooManySets;
            }
            ReadFailureKind stored = storeField(field, column, sets, badField);
            if (stored != ReadFailureKind::None) {
                return stored;
            }
            count = column;
            continue;
        }
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] != column) {
                continue;
            }
            const int s = static_cast<int>(i) + 1;
            ReadFailureKind stored = storeField(field, s, sets, badField);
            if (stored != ReadFailureKind::None) {
                return stored;
            }
            count = std::max(count, s);
        }
    } while (!rest.empty());
    return ReadFailureKind::None;
}

ReadFailure readLines(TextFile& file, DataSets& sets, const ReadStopRequest& stop, const std::vector<int>& columns,
                      ReadHints* hints) {
    int greatestCount = 0;
    bool commasOnEveryLine = hints != nullptr;
    LineSource source{file};
    std::string line;
    ReadFailure failure;
    for (;;) {
        if (stop && stop()) {
            failure.kind = ReadFailureKind::Stopped;
            break;
        }
        int first = 0;
        ReadResult skipped = skipToLine(source, first);
        if (skipped == ReadResult::End) {
            break;
        }
        if (skipped == ReadResult::Error || readLine(source, first, line) == ReadResult::Error) {
            failure.kind = ReadFailureKind::ReadError;
            break;
        }
        if (sets.pointCount >= MaxPoints) {
            failure.kind = ReadFailureKind::TooManyPoints;
            break;
        }
        ++sets.pointCount;
        commasOnEveryLine = commasOnEveryLine && looksLikeCommaColumns(line);
        int count = 0;
        failure.kind = storeLine(line, sets, columns, count, failure.field);
        greatestCount = std::max(greatestCount, count);
        if (failure.kind != ReadFailureKind::None) {
            failure.line = failure.kind == ReadFailureKind::BadNumber ? sets.pointCount : 0;
            break;
        }
    }
    sets.setCount = std::min(greatestCount, MaxSets);
    // With columns, lines may hold none of them.
    if (failure.kind == ReadFailureKind::None && (sets.pointCount == 0 || sets.setCount == 0)) {
        failure.kind = ReadFailureKind::NoPoints;
    }
    if (failure.kind == ReadFailureKind::None) {
        // A set between two chosen columns may have met no value at all.
        for (int s = 1; s <= sets.setCount; ++s) {
            if (!slotHasStorage(sets, s)) {
                prepareSet(sets, s);
            }
        }
    }
    if (hints != nullptr) {
        hints->commasBetweenDigits = commasOnEveryLine && failure.kind == ReadFailureKind::None;
    }
    return failure;
}

}  // namespace

ReadFailure readDataText(TextFile& file, DataSets& sets, const ReadStopRequest& stop, const std::vector<int>& columns,
                         ReadHints* hints) {
    sets.setCount = 0;
    sets.pointCount = 0;
    sets.names = {};
    try {
        return readLines(file, sets, stop, columns, hints);
    } catch (const std::bad_alloc&) {
        ReadFailure failure;
        failure.kind = ReadFailureKind::OutOfMemory;
        return failure;
    }
}
