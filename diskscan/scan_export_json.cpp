/*
 * Reads the pieces of JSON (strings, numbers, booleans, and whole values to be passed over) from a
 * window onto the file's buffer. The functions share the reader's position: each starts at r.next
 * and leaves it just after what it took, and refill moves the window on when it is used up. Text
 * goes into a StringSink, which limits how much is kept while the input is still read to its end.
 * Bad input leaves through refuseAt as a thrown Refusal with the byte offset, so no function
 * returns an error and callers need no checks.
 */
#include "diskscan/scan_export_json.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace exportjson {

namespace {

// A sink without a string drops everything, which lets readString check a string nobody wants.
// Otherwise the limit is in bytes of the whole string: with a limit of 10 and 8 bytes held, a
// piece of 5 adds 2 and sets cut.
void put(StringSink& sink, const char* bytes, std::size_t length) {
    if (sink.out == nullptr) {
        return;
    }
    const std::size_t room = sink.limit - std::min(sink.limit, sink.out->size());
    if (length > room) {
        length = room;
        sink.cut = true;
    }
    sink.out->append(bytes, length);
}

// Writes the point as UTF-8 in one to four bytes: 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
// Surrogates must be joined or replaced by the caller, as they would pass here as three bytes.
void putCodePoint(StringSink& sink, std::uint32_t point) {
    char bytes[4];
    std::size_t length = 0;
    if (point < 0x80) {
        bytes[length++] = static_cast<char>(point);
    } else if (point < 0x800) {
        bytes[length++] = static_cast<char>(0xC0 | (point >> 6));
        bytes[length++] = static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        bytes[length++] = static_cast<char>(0xE0 | (point >> 12));
        bytes[length++] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        bytes[length++] = static_cast<char>(0x80 | (point & 0x3F));
    } else {
        bytes[length++] = static_cast<char>(0xF0 | (point >> 18));
        bytes[length++] = static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        bytes[length++] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        bytes[length++] = static_cast<char>(0x80 | (point & 0x3F));
    }
    put(sink, bytes, length);
}

constexpr std::uint32_t Replacement = 0xFFFD;
bool isHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Takes exactly four digits, the first the highest: "00e9" gives 0xE9. Each digit is peeked singly
// because the escape may lie across two windows.
std::uint32_t readHexUnit(ScanExportReader& r) {
    std::uint32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int c = peek(r);
        int digit;
        if (isDigit(c)) {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            // This throws, so digit is set whenever the lines below run.
            refuseExpected(r, "a hexadecimal digit of a \\u escape");
        }
        ++r.next;
        unit = unit << 4 | static_cast<std::uint32_t>(digit);
    }
    return unit;
}

// Takes digits up to the first other byte. With a null number they are passed over without a
// value, as for fractions and exponents.
void skipDigits(ScanExportReader& r, Number* number) {
    for (;;) {
        const int c = peek(r);
        if (!isDigit(c)) {
            return;
        }
        ++r.next;
        if (number != nullptr) {
            const auto digit = static_cast<std::uint64_t>(c - '0');
            // Asks before multiplying whether magnitude * 10 + digit would pass MaxUnsigned. After
            // an overflow the magnitude is no longer the number's value, so readers must look at
            // overflow as well.
            if (number->magnitude > (MaxUnsigned - digit) / 10) {
                number->overflow = true;
            } else {
                number->magnitude = number->magnitude * 10 + digit;
            }
        }
    }
}

// A field's key in quotes; a description ("the major version") as it is.
std::string label(std::string_view key) {
    return key.find(' ') != std::string_view::npos ? std::string(key) : "\"" + std::string(key) + "\"";
}

// Takes the bytes as they match, so a mismatch can leave the position inside the word. Callers
// note the offset beforehand and refuse there instead of trying another reading.
bool matchLiteral(ScanExportReader& r, std::string_view literal) {
    for (char c : literal) {
        if (peek(r) != static_cast<unsigned char>(c)) {
            return false;
        }
        ++r.next;
    }
    return true;
}

enum Container : std::uint8_t { InArray, InObject };

}  // namespace

void refuseAt(std::uint64_t offset, std::string reason) { throw Refusal{offset, std::move(reason)}; }

// Treats the whole window as used, so it may be called only when next has reached end. Pointers
// into the old window must not be used afterwards.
bool refill(ScanExportReader& r) {
    TextFile& file = *r.file;
    const auto taken = static_cast<std::size_t>(r.end - r.windowBegin);
    skipBufferedBytes(file, taken);
    r.windowOffset += taken;
    // An empty window at the new offset keeps the position right if the read below ends or fails.
    r.windowBegin = r.next = r.end;
    const int c = readTextByte(file);
    if (c == TextFileEnd) {
        return false;
    }
    if (c == TextFileError) {
        refuseAt(r.windowOffset, "the file cannot be read past here");
    }
    // The byte is still in the buffer: the window starts with it.
    --file.position;
    const std::string_view window = bufferedBytes(file);
    r.windowBegin = r.next = window.data();
    r.end = window.data() + window.size();
    return true;
}

// The position must still be at the unexpected byte, as both the offset and the note on the file's
// end come from there.
void refuseExpected(ScanExportReader& r, std::string_view expected) {
    std::string reason = "expected ";
    reason.append(expected);
    if (peek(r) == EndOfInput) {
        reason += ", but the file ends";
    }
    refuseAt(offsetOf(r), std::move(reason));
}

// Space is skipped first, so a refusal points at the wrong byte itself and not at the blanks
// before it.
void expect(ScanExportReader& r, char c, std::string_view expected) {
    skipSpace(r);
    if (peek(r) != static_cast<unsigned char>(c)) {
        refuseExpected(r, expected);
    }
    ++r.next;
}

// Copies plain bytes in runs and decodes escapes one by one. Bytes from 0x80 up pass unchanged and
// are not checked as UTF-8, since names may hold any bytes.
void readString(ScanExportReader& r, StringSink& sink) {
    if (peek(r) != '"') {
        refuseExpected(r, "a string");
    }
    ++r.next;
    std::uint32_t pendingHigh = 0;  // a high surrogate waiting for its low half
    // A high surrogate whose low half does not follow at once becomes the replacement character.
    // This must run before anything else is put, or the replacement would land after the text that
    // follows it.
    auto dropPending = [&] {
        if (pendingHigh != 0) {
            putCodePoint(sink, Replacement);
            pendingHigh = 0;
        }
    };
    for (;;) {
        const char* run = r.next;
        while (r.next < r.end) {
            const auto c = static_cast<unsigned char>(*r.next);
            if (c == '"' || c == '\\' || c < 0x20) {
                break;
            }
            ++r.next;
        }
        // The run is put before the next peek, which may refill the window and leave run pointing
        // at old bytes.
        if (r.next != run) {
            dropPending();
            put(sink, run, static_cast<std::size_t>(r.next - run));
        }
        const int c = peek(r);
        if (c == EndOfInput) {
            refuseExpected(r, "the end of the string");
        }
        if (c == '"') {
            ++r.next;
            dropPending();
            return;
        }
        if (c < 0x20) {
            refuseAt(offsetOf(r), "a control character in a string (it must be written as an escape)");
        }
        if (c != '\\') {
            continue;  // the run went up to the end of the window
        }
        ++r.next;
        const int escaped = peek(r);
        char simple = 0;
        switch (escaped) {
        case '"':
        case '\\':
        case '/':
            simple = static_cast<char>(escaped);
            break;
        case 'b':
            simple = '\b';
            break;
        case 'f':
            simple = '\f';
            break;
        case 'n':
            simple = '\n';
            break;
        case 'r':
            simple = '\r';
            break;
        case 't':
            simple = '\t';
            break;
        case 'u':
            break;
        default:
            refuseExpected(r, "an escape (one of \"\\/bfnrtu after \\)");
        }
        ++r.next;
        if (escaped != 'u') {
            dropPending();
            put(sink, &simple, 1);
            continue;
        }
        const std::uint32_t unit = readHexUnit(r);
        if (pendingHigh != 0 && isLowSurrogate(unit)) {
            // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            putCodePoint(sink, 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
            pendingHigh = 0;
            continue;
        }
        dropPending();
        if (isHighSurrogate(unit)) {
            pendingHigh = unit;
        } else {
            // A low surrogate that gets here has no high one before it, so it stands for no
            // character.
            putCodePoint(sink, isLowSurrogate(unit) ? Replacement : unit);
        }
    }
}

// Magnitude gathers only the digits before a point or exponent. Either of these clears whole, so
// "2.0" and "1e3" do not count as whole numbers whatever their value.
Number readNumber(ScanExportReader& r) {
    Number number;
    number.start = offsetOf(r);
    if (peek(r) == '-') {
        number.negative = true;
        ++r.next;
    }
    const int first = peek(r);
    if (!isDigit(first)) {
        refuseExpected(r, "a digit");
    }
    // JSON allows no digits after a leading 0: in "012" the number ends after the 0, and the 1 is
    // left for the caller to meet.
    if (first == '0') {
        ++r.next;
    } else {
        skipDigits(r, &number);
    }
    if (peek(r) == '.') {
        ++r.next;
        number.whole = false;
        if (!isDigit(peek(r))) {
            refuseExpected(r, "a digit");
        }
        skipDigits(r, nullptr);
    }
    if (peek(r) == 'e' || peek(r) == 'E') {
        ++r.next;
        number.whole = false;
        if (peek(r) == '+' || peek(r) == '-') {
            ++r.next;
        }
        if (!isDigit(peek(r))) {
            refuseExpected(r, "a digit");
        }
        skipDigits(r, nullptr);
    }
    return number;
}

std::uint64_t readUnsigned(ScanExportReader& r, std::string_view key, std::uint64_t max) {
    if (peek(r) != '-' && !isDigit(peek(r))) {
        refuseExpected(r, "a number for " + label(key));
    }
    const Number number = readNumber(r);
    if (!number.whole) {
        refuseAt(number.start, label(key) + " is not a whole number");
    }
    // "-0" passes as 0. A negative number too big for the magnitude is reported as negative, not
    // as out of range.
    if (number.negative && (number.magnitude != 0 || number.overflow)) {
        refuseAt(number.start, label(key) + " is negative");
    }
    if (number.overflow || number.magnitude > max) {
        refuseAt(number.start, label(key) + " is out of range (0 to " + std::to_string(max) + ")");
    }
    return number.magnitude;
}

std::int64_t readSigned(ScanExportReader& r, std::string_view key) {
    if (peek(r) != '-' && !isDigit(peek(r))) {
        refuseExpected(r, "a number for " + label(key));
    }
    const Number number = readNumber(r);
    if (!number.whole) {
        refuseAt(number.start, label(key) + " is not a whole number");
    }
    constexpr std::uint64_t Largest = std::uint64_t{1} << 63;  // the magnitude of the least value
    // The negative side reaches one further: 9223372036854775808 is accepted with a minus sign and
    // refused without.
    if (number.overflow || number.magnitude > (number.negative ? Largest : Largest - 1)) {
        refuseAt(number.start, label(key) + " is out of range (a 64-bit number)");
    }
    // The negation is done on the unsigned value, where it wraps: for the magnitude 2^63 it gives
    // 2^63 again, which converts to the least value. Negating as a signed number would overflow
    // there.
    return number.negative ? static_cast<std::int64_t>(0 - number.magnitude)
                           : static_cast<std::int64_t>(number.magnitude);
}

bool readBool(ScanExportReader& r, std::string_view key) {
    const std::uint64_t start = offsetOf(r);
    const int c = peek(r);
    if (c == 't' && matchLiteral(r, "true")) {
        return true;
    }
    if (c == 'f' && matchLiteral(r, "false")) {
        return false;
    }
    refuseAt(start, "expected true or false for " + label(key));
}

// Passes over one value of any kind, still checking its form. The open arrays and objects are kept
// on a stack in the reader and not by recursion, so deep input cannot use up the call stack. For
// {"a":[1,2]} the stack grows to object, array; "]" and "}" then empty it and the function returns
// just after the "}".
void skipValue(ScanExportReader& r) {
    std::vector<std::uint8_t>& open = r.skipped;
    open.clear();
    for (;;) {
        // A value starts here.
        skipSpace(r);
        const std::uint64_t start = offsetOf(r);
        const int c = peek(r);
        bool opened = false;
        if (c == '{' || c == '[') {
            // Tested before looking inside, so an empty array or object at the limit is refused
            // too.
            if (open.size() >= MaxSkippedNesting) {
                refuseAt(start, "a value nested deeper than " + std::to_string(MaxSkippedNesting) + " levels");
            }
            ++r.next;
            skipSpace(r);
            // An empty array or object is complete at once and never goes on the stack; the loop
            // below treats it like any other finished value.
            if (peek(r) == (c == '{' ? '}' : ']')) {
                ++r.next;
            } else {
                open.push_back(c == '{' ? InObject : InArray);
                opened = true;
            }
        } else if (c == '"') {
            StringSink drop{nullptr, 0};
            readString(r, drop);
        } else if (c == '-' || isDigit(c)) {
            readNumber(r);
        } else if (c == EndOfInput) {
            refuseExpected(r, "a JSON value");
        } else if (!((c == 't' && matchLiteral(r, "true")) || (c == 'f' && matchLiteral(r, "false")) ||
                     (c == 'n' && matchLiteral(r, "null")))) {
            refuseAt(start, "expected a JSON value");
        }
        // After a value: the separators and closings up to the next value.
        bool more = opened;
        while (!more && !open.empty()) {
            skipSpace(r);
            const int after = peek(r);
            const bool object = open.back() == InObject;
            if (after == ',') {
                ++r.next;
                // A value must follow the comma, so "[1,]" is refused on the next round, where "]"
                // starts no value.
                more = true;
            } else if (after == (object ? '}' : ']')) {
                ++r.next;
                open.pop_back();
            } else {
                refuseExpected(r, object ? "\",\" or \"}\"" : "\",\" or \"]\"");
            }
        }
        if (!more) {
            return;
        }
        // More is true only while something is open, so the stack has a last element here. In an
        // object the key and colon are taken now, which leaves the next round at a value in both
        // kinds.
        if (open.back() == InObject) {
            skipSpace(r);
            StringSink drop{nullptr, 0};
            if (peek(r) != '"') {
                refuseExpected(r, "a string (a key)");
            }
            readString(r, drop);
            expect(r, ':', "\":\"");
        }
    }
}

}  // namespace exportjson
