// The JSON underneath the export reader: white space, strings, numbers and
// values passed over, read from the reader's window onto its file's buffer
// and refilled a block at a time.  A refusal is thrown as a Refusal, which
// nextScanEvent turns into the reader's failure; nothing else of the
// reader's state is touched here.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "diskscan/scan_export_reader.h"

namespace exportjson {

inline constexpr int EndOfInput = -1;
// Keys, progname, progver and the excluded text keep this much of themselves.
inline constexpr std::size_t MaxShortString = 256;
inline constexpr std::uint64_t MaxUnsigned = std::numeric_limits<std::uint64_t>::max();

struct Refusal {
    std::uint64_t byte;  // from 0
    std::string reason;
};

// The offset in the file of the byte due.
inline std::uint64_t offsetOf(const ScanExportReader& r) {
    return r.windowOffset + static_cast<std::uint64_t>(r.next - r.windowBegin);
}

[[noreturn]] void refuseAt(std::uint64_t offset, std::string reason);
// Refuses at the byte due, saying what belonged there (and that the file
// ends, when it does).
[[noreturn]] void refuseExpected(ScanExportReader& r, std::string_view expected);

// Takes the next block of the file into the window; false at its end.
bool refill(ScanExportReader& r);

// The byte due, or EndOfInput.
inline int peek(ScanExportReader& r) {
    if (r.next == r.end && !refill(r)) {
        return EndOfInput;
    }
    return static_cast<unsigned char>(*r.next);
}

inline void skipSpace(ScanExportReader& r) {
    for (;;) {
        while (r.next < r.end) {
            const char c = *r.next;
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
                return;
            }
            ++r.next;
        }
        if (!refill(r)) {
            return;
        }
    }
}

// Skips white space, then takes the byte c or refuses.
void expect(ScanExportReader& r, char c, std::string_view expected);

inline bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Where a string goes: up to limit bytes of it into out, or nowhere.
struct StringSink {
    std::string* out;  // null: the string is checked and dropped
    std::size_t limit;
    bool cut = false;  // bytes past the limit were dropped
};

// Reads a string whose opening quote is due, its escapes decoded (a lone
// surrogate as U+FFFD), into the sink.  Bytes that are not UTF-8 are kept
// as they are.
void readString(ScanExportReader& r, StringSink& sink);

struct Number {
    std::uint64_t start = 0;
    std::uint64_t magnitude = 0;
    bool negative = false;
    bool overflow = false;  // more than 64 bits
    bool whole = true;      // no fraction or exponent
};

// A JSON number, whose first byte is due.
Number readNumber(ScanExportReader& r);
// A whole number from 0 to max for the field key ("asize"; a description
// such as "the major version" is written as it stands).
std::uint64_t readUnsigned(ScanExportReader& r, std::string_view key, std::uint64_t max);
// A whole number that fits in 64 bits with its sign.
std::int64_t readSigned(ScanExportReader& r, std::string_view key);
bool readBool(ScanExportReader& r, std::string_view key);
// Passes over one value, whose first byte is due, checking that it is JSON.
// Nested containers are kept on reader.skipped, not on the call stack, at
// most MaxSkippedNesting deep.
void skipValue(ScanExportReader& r);

}  // namespace exportjson
