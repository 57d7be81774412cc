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

// Takes one line apart into fields and stores them at point
// sets.pointCount.  Counts the fields in `count`; a failure stops at the
// field that caused it.
ReadFailureKind storeLine(std::string& line, DataSets& sets, int& count, std::string& badField) {
    std::size_t last = line.find_last_not_of(' ');
    line.resize(last == std::string::npos ? 0 : last + 1);
    line.erase(0, std::min(line.find_first_not_of(' '), line.size()));
    // The dropped characters go only after the leading blanks are gone, so
    // "$ 5" leaves an empty first field.  Dropping them once for the whole
    // line is the same as dropping them before every field.
    line.erase(std::remove_if(line.begin(), line.end(), isDroppedCharacter), line.end());
    std::string_view rest = line;
    count = 0;
    // The first field is taken even from a line the deletions left empty.
    do {
        if (count > 0) {
            rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        }
        std::size_t blank = rest.find(' ');
        std::string_view field = rest.substr(0, blank);
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
        double value = 0.0;
        if (!parseNumberField(field, value)) {
            badField.assign(field);
            return ReadFailureKind::BadNumber;
        }
        ++count;
        if (count > MaxSets) {
            return ReadFailureKind::TooManySets;
        }
        if (!slotHasStorage(sets, count)) {
            prepareSet(sets, count);
        }
        setPoint(sets, count, sets.pointCount, value);
    } while (!rest.empty());
    return ReadFailureKind::None;
}

ReadFailure readLines(TextFile& file, DataSets& sets, const ReadStopRequest& stop) {
    int greatestCount = 0;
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
        int count = 0;
        failure.kind = storeLine(line, sets, count, failure.field);
        greatestCount = std::max(greatestCount, count);
        if (failure.kind != ReadFailureKind::None) {
            failure.line = failure.kind == ReadFailureKind::BadNumber ? sets.pointCount : 0;
            break;
        }
    }
    sets.setCount = std::min(greatestCount, MaxSets);
    if (failure.kind == ReadFailureKind::None && sets.pointCount == 0) {
        failure.kind = ReadFailureKind::NoPoints;
    }
    return failure;
}

}  // namespace

ReadFailure readDataText(TextFile& file, DataSets& sets, const ReadStopRequest& stop) {
    sets.setCount = 0;
    sets.pointCount = 0;
    try {
        return readLines(file, sets, stop);
    } catch (const std::bad_alloc&) {
        ReadFailure failure;
        failure.kind = ReadFailureKind::OutOfMemory;
        return failure;
    }
}
