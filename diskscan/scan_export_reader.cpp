#include "diskscan/scan_export_reader.h"

#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

namespace {

enum State : int { ReadingHeader = 0, InDirectory, AfterRoot, Finished, Broken };

constexpr int EndOfInput = -1;
constexpr int MaxMinorVersion = 10000;
// Keys, progname, progver and the excluded text keep this much of themselves.
constexpr std::size_t MaxShortString = 256;
constexpr std::int64_t MaxSize = std::numeric_limits<std::int64_t>::max();
constexpr std::uint64_t MaxUnsigned = std::numeric_limits<std::uint64_t>::max();

// How a refusal leaves the parse; nextScanEvent turns it into the failure.
struct Refusal {
    std::uint64_t byte;  // from 0
    std::string reason;
};

std::uint64_t offsetOf(const ScanExportReader& r) {
    return r.windowOffset + static_cast<std::uint64_t>(r.next - r.windowBegin);
}

[[noreturn]] void refuseAt(std::uint64_t offset, std::string reason) { throw Refusal{offset, std::move(reason)}; }

// Takes the next block of the file into the window; false at its end.
bool refill(ScanExportReader& r) {
    TextFile& file = *r.file;
    const auto taken = static_cast<std::size_t>(r.end - r.windowBegin);
    skipBufferedBytes(file, taken);
    r.windowOffset += taken;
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

int peek(ScanExportReader& r) {
    if (r.next == r.end && !refill(r)) {
        return EndOfInput;
    }
    return static_cast<unsigned char>(*r.next);
}

// Refuses at the byte now due, saying what belonged there.
[[noreturn]] void refuseExpected(ScanExportReader& r, std::string_view expected) {
    std::string reason = "expected ";
    reason.append(expected);
    if (peek(r) == EndOfInput) {
        reason += ", but the file ends";
    }
    refuseAt(offsetOf(r), std::move(reason));
}

void skipSpace(ScanExportReader& r) {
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
void expect(ScanExportReader& r, char c, std::string_view expected) {
    skipSpace(r);
    if (peek(r) != static_cast<unsigned char>(c)) {
        refuseExpected(r, expected);
    }
    ++r.next;
}

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// ---- strings ----

struct StringSink {
    std::string* out;  // null: the string is checked and dropped
    std::size_t limit;
    bool cut = false;  // bytes past the limit were dropped
};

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
            refuseExpected(r, "a hexadecimal digit of a \\u escape");
        }
        ++r.next;
        unit = unit << 4 | static_cast<std::uint32_t>(digit);
    }
    return unit;
}

// Reads a string whose opening quote is due, its escapes decoded, into the
// sink.  Bytes that are not UTF-8 are kept as they are.
void readString(ScanExportReader& r, StringSink& sink) {
    if (peek(r) != '"') {
        refuseExpected(r, "a string");
    }
    ++r.next;
    std::uint32_t pendingHigh = 0;  // a high surrogate waiting for its low half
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
            putCodePoint(sink, 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
            pendingHigh = 0;
            continue;
        }
        dropPending();
        if (isHighSurrogate(unit)) {
            pendingHigh = unit;
        } else {
            putCodePoint(sink, isLowSurrogate(unit) ? Replacement : unit);
        }
    }
}

// ---- numbers ----

struct Number {
    std::uint64_t start = 0;
    std::uint64_t magnitude = 0;
    bool negative = false;
    bool overflow = false;  // more than 64 bits
    bool whole = true;      // no fraction or exponent
};

void skipDigits(ScanExportReader& r, Number* number) {
    for (;;) {
        const int c = peek(r);
        if (!isDigit(c)) {
            return;
        }
        ++r.next;
        if (number != nullptr) {
            const auto digit = static_cast<std::uint64_t>(c - '0');
            if (number->magnitude > (MaxUnsigned - digit) / 10) {
                number->overflow = true;
            } else {
                number->magnitude = number->magnitude * 10 + digit;
            }
        }
    }
}

// A JSON number, whose first byte is due.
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

// A field's key in quotes; a description ("the major version") as it is.
std::string label(std::string_view key) {
    return key.find(' ') != std::string_view::npos ? std::string(key) : "\"" + std::string(key) + "\"";
}

// A whole number from 0 to max for the field key.
std::uint64_t readUnsigned(ScanExportReader& r, std::string_view key, std::uint64_t max) {
    if (peek(r) != '-' && !isDigit(peek(r))) {
        refuseExpected(r, "a number for " + label(key));
    }
    const Number number = readNumber(r);
    if (!number.whole) {
        refuseAt(number.start, label(key) + " is not a whole number");
    }
    if (number.negative && (number.magnitude != 0 || number.overflow)) {
        refuseAt(number.start, label(key) + " is negative");
    }
    if (number.overflow || number.magnitude > max) {
        refuseAt(number.start, label(key) + " is out of range (0 to " + std::to_string(max) + ")");
    }
    return number.magnitude;
}

// A whole number that fits in 64 bits with its sign.
std::int64_t readSigned(ScanExportReader& r, std::string_view key) {
    if (peek(r) != '-' && !isDigit(peek(r))) {
        refuseExpected(r, "a number for " + label(key));
    }
    const Number number = readNumber(r);
    if (!number.whole) {
        refuseAt(number.start, label(key) + " is not a whole number");
    }
    constexpr std::uint64_t Largest = std::uint64_t{1} << 63;  // the magnitude of the least value
    if (number.overflow || number.magnitude > (number.negative ? Largest : Largest - 1)) {
        refuseAt(number.start, label(key) + " is out of range (a 64-bit number)");
    }
    return number.negative ? static_cast<std::int64_t>(0 - number.magnitude)
                           : static_cast<std::int64_t>(number.magnitude);
}

// ---- other values ----

bool matchLiteral(ScanExportReader& r, std::string_view literal) {
    for (char c : literal) {
        if (peek(r) != static_cast<unsigned char>(c)) {
            return false;
        }
        ++r.next;
    }
    return true;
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

enum Container : std::uint8_t { InArray, InObject };

// Passes over one value, whose first byte is due, checking that it is JSON.
// Nested containers are kept on reader.skipped, not on the call stack.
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
            if (open.size() >= MaxSkippedNesting) {
                refuseAt(start, "a value nested deeper than " + std::to_string(MaxSkippedNesting) + " levels");
            }
            ++r.next;
            skipSpace(r);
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

// ---- info objects ----

void checkName(const ScanExportReader& r, std::uint64_t start, bool root) {
    const std::string& name = r.name;
    if (name.empty()) {
        refuseAt(start, "an empty name");
    }
    if (name.find('\0') != std::string::npos) {
        refuseAt(start, "a name holding a NUL byte");
    }
    if (root) {
        return;
    }
    if (name.find('/') != std::string::npos) {
        refuseAt(start, "a name holding \"/\"");
    }
    if (name == "." || name == "..") {
        refuseAt(start, "the name \"" + name + "\", which is no entry of a directory");
    }
}

// Reads an object whose "{" is due, handing each key (up to 16 bytes; a
// longer one comes as "", which no field has) to readField, which reads its
// value.
template <typename ReadField>
void readObject(ScanExportReader& r, ReadField&& readField) {
    ++r.next;
    skipSpace(r);
    if (peek(r) == '}') {
        ++r.next;
        return;
    }
    for (;;) {
        skipSpace(r);
        if (peek(r) != '"') {
            refuseExpected(r, "a string (a key)");
        }
        r.key.clear();
        StringSink key{&r.key, 16};
        readString(r, key);
        if (key.cut) {
            r.key.clear();
        }
        expect(r, ':', "\":\"");
        skipSpace(r);
        readField(std::string_view(r.key));
        skipSpace(r);
        const int c = peek(r);
        if (c == '}') {
            ++r.next;
            return;
        }
        if (c != ',') {
            refuseExpected(r, "\",\" or \"}\"");
        }
        ++r.next;
    }
}

// Reads an info object, whose "{" is due, into reader.entry.
void readInfo(ScanExportReader& r, bool root) {
    const std::uint64_t start = offsetOf(r);
    ScanEntry& entry = r.entry;
    entry = ScanEntry{};
    bool named = false;
    bool deviceGiven = false;
    std::uint64_t nameStart = 0;
    readObject(r, [&](std::string_view k) {
        if (k == "name") {
            nameStart = offsetOf(r);
            r.name.clear();
            StringSink name{&r.name, MaxExportNameLength};
            readString(r, name);
            if (name.cut) {
                refuseAt(nameStart, "a name longer than " + std::to_string(MaxExportNameLength) + " bytes");
            }
            named = true;
        } else if (k == "asize") {
            entry.apparentSize = static_cast<std::int64_t>(readUnsigned(r, k, MaxSize));
        } else if (k == "dsize") {
            entry.diskSize = static_cast<std::int64_t>(readUnsigned(r, k, MaxSize));
        } else if (k == "dev") {
            entry.device = readUnsigned(r, k, MaxUnsigned);
            deviceGiven = true;
        } else if (k == "ino") {
            entry.inode = readUnsigned(r, k, MaxUnsigned);
        } else if (k == "nlink") {
            entry.linkCount = readUnsigned(r, k, MaxUnsigned);
        } else if (k == "mtime") {
            entry.mtime = readSigned(r, k);
            entry.hasMtime = true;
        } else if (k == "hlnkc") {
            entry.hardLinked = readBool(r, k);
        } else if (k == "notreg") {
            entry.notRegular = readBool(r, k);
        } else if (k == "read_error") {
            entry.readError = readBool(r, k);
        } else if (k == "excluded") {
            r.scratch.clear();
            StringSink reason{&r.scratch, MaxShortString};
            readString(r, reason);
            entry.excluded = excludedReasonOf(r.scratch);
        } else {
            skipValue(r);
        }
    });
    if (!named) {
        refuseAt(start, "an entry without a \"name\"");
    }
    checkName(r, nameStart, root);
    entry.name = r.name;
    if (!deviceGiven) {
        entry.device = r.device;
    }
}

// ---- the file's structure ----

void readMetadata(ScanExportReader& r) {
    skipSpace(r);
    if (peek(r) != '{') {
        refuseExpected(r, "\"{\" (the metadata)");
    }
    readObject(r, [&r](std::string_view k) {
        if (k == "timestamp") {
            r.info.timestamp = readSigned(r, k);
            r.info.hasTimestamp = true;
        } else if (k == "progname" || k == "progver") {
            std::string& text = k == "progname" ? r.info.progname : r.info.progver;
            text.clear();
            StringSink sink{&text, MaxShortString};
            readString(r, sink);
        } else {
            skipValue(r);
        }
    });
}

void readHeader(ScanExportReader& r) {
    expect(r, '[', "\"[\" (a scan export starts with it)");
    skipSpace(r);
    const std::uint64_t majorStart = offsetOf(r);
    const std::uint64_t major = readUnsigned(r, "the major version", MaxUnsigned);
    if (major != 1) {
        refuseAt(majorStart, "major version " + std::to_string(major) + " (only 1 is read)");
    }
    expect(r, ',', "\",\"");
    skipSpace(r);
    const std::uint64_t minorStart = offsetOf(r);
    const std::uint64_t minor = readUnsigned(r, "the minor version", MaxUnsigned);
    if (minor > static_cast<std::uint64_t>(MaxMinorVersion)) {
        refuseAt(minorStart, "minor version " + std::to_string(minor) + " (0 to " + std::to_string(MaxMinorVersion) +
                                 " are read)");
    }
    r.info.major = 1;
    r.info.minor = static_cast<int>(minor);
    expect(r, ',', "\",\"");
    readMetadata(r);
    expect(r, ',', "\",\"");
    expect(r, '[', "\"[\" (the root directory)");
    skipSpace(r);
    if (peek(r) != '{') {
        refuseExpected(r, "\"{\" (the root's info)");
    }
    readInfo(r, true);
    r.device = r.entry.device;
    r.depth = 1;
    r.event = ScanEventKind::Root;
}

void enterDirectory(ScanExportReader& r) {
    ++r.depth;
    if (r.entry.device != r.device) {
        r.deviceChanges.emplace_back(r.depth, r.device);
        r.device = r.entry.device;
    }
}

void leaveDirectory(ScanExportReader& r) {
    if (!r.deviceChanges.empty() && r.deviceChanges.back().first == r.depth) {
        r.device = r.deviceChanges.back().second;
        r.deviceChanges.pop_back();
    }
    --r.depth;
    r.entry = ScanEntry{};
    r.event = ScanEventKind::Leave;
}

// The next child of the open directory, or its end.
void readInDirectory(ScanExportReader& r) {
    skipSpace(r);
    const int c = peek(r);
    if (c == ']') {
        ++r.next;
        leaveDirectory(r);
        if (r.depth == 0) {
            r.state = AfterRoot;
        }
        return;
    }
    if (c != ',') {
        refuseExpected(r, "\",\" or \"]\"");
    }
    ++r.next;
    skipSpace(r);
    const int item = peek(r);
    if (item == '{') {
        readInfo(r, false);
        r.event = ScanEventKind::Entry;
        return;
    }
    if (item != '[') {
        refuseExpected(r, "\"{\" (an entry) or \"[\" (a directory)");
    }
    ++r.next;
    skipSpace(r);
    if (peek(r) != '{') {
        refuseExpected(r, "\"{\" (the directory's info)");
    }
    readInfo(r, false);
    enterDirectory(r);
    r.event = ScanEventKind::Enter;
}

// What follows the root: elements a later version may add, the end of the
// array, and nothing else.
void readAfterRoot(ScanExportReader& r) {
    for (;;) {
        skipSpace(r);
        const int c = peek(r);
        if (c == ']') {
            ++r.next;
            break;
        }
        if (c != ',') {
            refuseExpected(r, "\",\" or \"]\"");
        }
        ++r.next;
        skipValue(r);
    }
    skipSpace(r);
    if (peek(r) != EndOfInput) {
        refuseAt(offsetOf(r), "expected the end of the file");
    }
}

}  // namespace

void startScanExportReader(ScanExportReader& reader, TextFile& file) {
    reader = ScanExportReader{};
    reader.file = &file;
    const std::string_view window = bufferedBytes(file);
    reader.windowBegin = reader.next = window.data();
    reader.end = window.data() + window.size();
    reader.name.reserve(256);
}

ScanReadResult nextScanEvent(ScanExportReader& reader) {
    try {
        switch (reader.state) {
        case ReadingHeader:
            readHeader(reader);
            reader.state = InDirectory;
            return ScanReadResult::Event;
        case InDirectory:
            readInDirectory(reader);
            return ScanReadResult::Event;
        case AfterRoot:
            readAfterRoot(reader);
            reader.state = Finished;
            return ScanReadResult::End;
        case Finished:
            return ScanReadResult::End;
        default:
            return ScanReadResult::Failed;
        }
    } catch (const Refusal& refusal) {
        reader.failure = ScanExportFailure{refusal.byte + 1, refusal.reason};
        reader.state = Broken;
        return ScanReadResult::Failed;
    }
}

std::string scanExportFailureText(const ScanExportFailure& failure) {
    return "byte " + std::to_string(failure.byte) + ": " + failure.reason;
}
