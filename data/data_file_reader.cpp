#include "data/data_file_reader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "data/number_field.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The length of the line's part of run: up to its first carriage return,
// line feed or Ctrl+Z, or all of run.  Sixteen bytes a step where SSE2 is
// there (every x86-64), a byte a step elsewhere and for the tail.
std::size_t lineLength(std::string_view run) {
    const char* const data = run.data();
    const std::size_t size = run.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8(LineFeed);
    const __m128i ret = _mm_set1_epi8(CarriageReturn);
    const __m128i ctrlZ = _mm_set1_epi8(CtrlZ);
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, feed), _mm_cmpeq_epi8(bytes, ret)),
                                          _mm_cmpeq_epi8(bytes, ctrlZ));
        if (const int mask = _mm_movemask_epi8(ends); mask != 0) {
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        }
    }
#endif
    for (; i < size; ++i) {
        if (data[i] == LineFeed || data[i] == CarriageReturn || data[i] == CtrlZ) {
            return i;
        }
    }
    return size;
}

// Reads the rest of a line that begins with `first`, its first
// MaxLineLength bytes given in text.  A carriage return, a line feed, a
// Ctrl+Z or the end of the file ends it; a line feed after a carriage return
// is left for the next skip, which drops it.  A line that lies whole in the
// file's buffer is given there, in place; one that runs past the buffer is
// gathered in `line`.
ReadResult readLine(LineSource& source, int first, std::string& line, std::string_view& text) {
    std::string_view run = bufferedBytes(source.file);
    std::size_t length = lineLength(run);
    if (length < run.size()) {
        // The first byte was the one just taken from the buffer.
        text = std::string_view(run.data() - 1, std::min(length + 1, MaxLineLength));
        skipBufferedBytes(source.file, length);
        if (readTextByte(source.file) == CtrlZ) {
            source.ended = true;
        }
        return ReadResult::Line;
    }
    line.assign(1, static_cast<char>(first));
    for (;;) {
        // Take the run of ordinary bytes already in the buffer at once.
        run = bufferedBytes(source.file);
        length = lineLength(run);
        std::size_t room = MaxLineLength - std::min(line.size(), MaxLineLength);
        line.append(run.data(), std::min(length, room));
        skipBufferedBytes(source.file, length);
        int c = readTextByte(source.file);
        if (c == TextFileError) {
            return ReadResult::Error;
        }
        if (c == TextFileEnd || c == CtrlZ) {
            source.ended = true;
            text = line;
            return ReadResult::Line;
        }
        if (c == CarriageReturn || c == LineFeed) {
            text = line;
            return ReadResult::Line;
        }
        if (line.size() < MaxLineLength) {
            line.push_back(static_cast<char>(c));
        }
    }
}

// Dropped wherever they stand in a line, before it is taken apart: "$1,200"
// is 1200, and "$ 5" has an empty first field.
bool isDropped(char c) { return c == '$' || c == '%' || c == ','; }

// Takes one line apart into fields and stores them at point
// sets.pointCount.  Counts the fields in `count`; a failure stops at the
// field that caused it, whose text (without the dropped characters) goes to
// badField.
//
// One pass over the line as it stands: blanks separate the fields, and the
// dropped characters count as if they were not there.  A field that is a
// short decimal ended by a blank or the line's end is converted in place; any
// other is gathered without its dropped characters into `scratch` only when
// it holds some.  The line begins with a byte above a blank; its trailing
// blanks end no field.
ReadFailureKind storeLine(std::string_view line, DataSets& sets, int& count, std::string& badField,
                          std::string& scratch) {
    const std::size_t size = line.size();
    std::size_t at = 0;
    count = 0;
    // The first field is taken even from a line of dropped characters only.
    for (;;) {
        double value = 0.0;
        std::size_t end = at + parseShortDecimal(line.substr(at), value);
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
            if (!parseNumberField(field, value)) {
                badField.assign(field);
                return ReadFailureKind::BadNumber;
            }
        }
        ++count;
        if (count > MaxSets) {
            return ReadFailureKind::TooManySets;
        }
        if (sets.slots[static_cast<std::size_t>(count)].empty()) {
            prepareSet(sets, count);
        }
        setPoint(sets, count, sets.pointCount, value);
        if (end >= size) {
            return ReadFailureKind::None;
        }
        // Past the blank after the field: more blanks and dropped characters
        // lead to the next field.  Where only those are left, a blank before
        // a dropped character stands for an empty field (the blank is not a
        // trailing one once the dropped character is gone); else the line
        // is done.
        bool blank = false;
        bool emptyField = false;
        for (at = end + 1; at < size; ++at) {
            if (line[at] == ' ') {
                blank = true;
            } else if (isDropped(line[at])) {
                emptyField = emptyField || blank;
            } else {
                break;
            }
        }
        if (at >= size) {
            if (!emptyField) {
                return ReadFailureKind::None;
            }
            badField.clear();
            return ReadFailureKind::BadNumber;
        }
    }
}

ReadFailure readLines(TextFile& file, DataSets& sets, const ReadStopRequest& stop) {
    int greatestCount = 0;
    LineSource source{file};
    std::string line;
    std::string scratch;
    std::string_view text;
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
        if (skipped == ReadResult::Error || readLine(source, first, line, text) == ReadResult::Error) {
            failure.kind = ReadFailureKind::ReadError;
            break;
        }
        if (sets.pointCount >= MaxPoints) {
            failure.kind = ReadFailureKind::TooManyPoints;
            break;
        }
        ++sets.pointCount;
        int count = 0;
        failure.kind = storeLine(text, sets, count, failure.field, scratch);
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
