/*
 * Turns an export file into a stream of events, one for each call of nextScanEvent, without
 * recursion. The state kept in the reader picks the parsing step: the header and the root's info
 * first, then one child or one closing bracket per call, then whatever trails the root. Each step
 * moves reader.next forward and leaves its result in reader.event and reader.entry, which the next
 * event overwrites. Any helper may throw a Refusal from any depth; nextScanEvent catches it and
 * makes the failure permanent. startScanExportReader has to run first.
 */
#include "diskscan/scan_export_reader.h"

#include <limits>
#include <string_view>
#include <utility>

#include "diskscan/scan_export_json.h"

using namespace exportjson;

namespace {

// Kept as a plain int in reader.state, whose initial value is 0, so ReadingHeader has to stay the
// first value.
enum State : int { ReadingHeader = 0, InDirectory, AfterRoot, Finished, Broken };

constexpr int MaxMinorVersion = 10000;
// Sizes are read as unsigned but stored signed; this bound keeps the casts in readInfo from
// turning negative.
constexpr std::int64_t MaxSize = std::numeric_limits<std::int64_t>::max();

// ---- info objects ----

void checkName(const ScanExportReader& r, std::uint64_t start, bool root) {
    const std::string& name = r.name;
    if (name.empty()) {
        refuseAt(start, "an empty name");
    }
    if (name.find('\0') != std::string::npos) {
        refuseAt(start, "a name holding a NUL byte");
    }
    // The root's name may be a whole path such as "/home", so the tests for slashes and dots are
    // only for names below it.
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
    // Steps over the "{" without looking at it: the callers have already peeked at it.
    ++r.next;
    skipSpace(r);
    // The empty object is settled here, because the loop demands a key on every pass. That is also
    // why a trailing comma, as in {"a":1,}, is refused.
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
        // The view points into r.key, which is reused for the next key, so it holds only for this
        // call. readField has to consume exactly one value, or the test for "," or "}" below looks
        // at the wrong byte.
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
    // Cleared first, so that fields the object leaves out don't carry over from the entry before.
    entry = ScanEntry{};
    bool named = false;
    bool deviceGiven = false;
    std::uint64_t nameStart = 0;
    readObject(r, [&](std::string_view k) {
        if (k == "name") {
            // Remembered because checkName runs only after the whole object is read, when the byte
            // due is far past the name.
            nameStart = offsetOf(r);
            // A repeated "name" replaces the earlier one, as the buffer is emptied each time.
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
        } else if (k == "mode") {
            entry.mode = static_cast<std::uint32_t>(readUnsigned(r, k, UINT32_MAX));
            entry.hasMode = true;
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
            // An overlong reason is merely cut at the limit, whereas an overlong name is refused.
            r.scratch.clear();
            StringSink reason{&r.scratch, MaxShortString};
            readString(r, reason);
            entry.excluded = excludedReasonOf(r.scratch);
        } else {
            skipValue(r);
        }
    });
    // Checked after the object closes, since the keys may come in any order.
    if (!named) {
        refuseAt(start, "an entry without a \"name\"");
    }
    checkName(r, nameStart, root);
    entry.name = r.name;
    // An entry without "dev" is on the device of the directory holding it. r.device is still that
    // directory's here, because enterDirectory runs only after readInfo. For the root it is 0.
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
    // Taken before the number is read, so that a refusal points at its first digit and not past
    // it.
    const std::uint64_t majorStart = offsetOf(r);
    const std::uint64_t major = readUnsigned(r, "the major version", MaxUnsigned);
    if (major != 1) {
        refuseAt(majorStart, "major version " + std::to_string(major) + " (only 1 is read)");
    }
    expect(r, ',', "\",\"");
    skipSpace(r);
    const std::uint64_t minorStart = offsetOf(r);
    const std::uint64_t minor = readUnsigned(r, "the minor version", MaxUnsigned);
    // The bound also makes the cast to int below lossless.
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
    // The root's device becomes the one its children inherit. It needs no record in deviceChanges,
    // as there is no parent's device to return to.
    r.device = r.entry.device;
    r.depth = 1;
    r.event = ScanEventKind::Root;
}

void enterDirectory(ScanExportReader& r) {
    // The depth is raised first, so the record carries the depth of the directory being entered
    // along with its parent's device. With the root on device 5 and a child on device 7, (2, 5) is
    // stored and 7 comes into force; leaving at depth 2 brings back 5.
    ++r.depth;
    if (r.entry.device != r.device) {
        r.deviceChanges.emplace_back(r.depth, r.device);
        r.device = r.entry.device;
    }
}

void leaveDirectory(ScanExportReader& r) {
    // Has to be compared before the depth is lowered, since the record was made with this
    // directory's own depth. A directory on its parent's device has no record, and the one at the
    // back then belongs to a directory further up.
    if (!r.deviceChanges.empty() && r.deviceChanges.back().first == r.depth) {
        r.device = r.deviceChanges.back().second;
        r.deviceChanges.pop_back();
    }
    --r.depth;
    // A Leave event carries an empty entry; the consumer has to know for itself which directory is
    // being closed.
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
        // The root's own "]" still gives a Leave event. Only the call after it reads the rest of
        // the file and reports the end.
        if (r.depth == 0) {
            r.state = AfterRoot;
        }
        return;
    }
    // A directory is an array that begins with its info object, already read by now, so even the
    // first child has a comma before it.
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
    // The info is read before the directory is entered, so that a missing "dev" falls back to the
    // parent's device.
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
    // Only white space may follow the outermost array.
    if (peek(r) != EndOfInput) {
        refuseAt(offsetOf(r), "expected the end of the file");
    }
}

}  // namespace

void startScanExportReader(ScanExportReader& reader, TextFile& file) {
    reader = ScanExportReader{};
    reader.file = &file;
    // The reader works directly on the file's buffer and holds a pointer to the file, so the file
    // has to outlive the reading and not be moved or read by others meanwhile.
    const std::string_view window = bufferedBytes(file);
    reader.windowBegin = reader.next = window.data();
    reader.end = window.data() + window.size();
    reader.name.reserve(256);
}

ScanReadResult nextScanEvent(ScanExportReader& reader) {
    // The state advances only after a step has returned. A refusal skips that, and the handler
    // sets Broken instead, which the default case answers with Failed from then on.
    try {
        switch (reader.state) {
        case ReadingHeader:
            readHeader(reader);
            reader.state = InDirectory;
            // The header gives no event of its own: this first one is the Root event that
            // readHeader set.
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
        // A Refusal counts bytes from 0 and the failure from 1, so a wrong very first byte is
        // reported as byte 1.
        reader.failure = ScanExportFailure{refusal.byte + 1, refusal.reason};
        reader.state = Broken;
        return ScanReadResult::Failed;
    }
}

std::string scanExportFailureText(const ScanExportFailure& failure) {
    return "byte " + std::to_string(failure.byte) + ": " + failure.reason;
}
