/*
 * Writes a scan as nested JSON arrays, gathering text in writer.block and handing it to the sink
 * once it reaches BlockSize. startScanExport opens the outermost array, and the root, enter and
 * leave calls open and close one array per directory. The devices stack has one element per open
 * directory: it tells whether an event is in order and whether an entry needs its own "dev". A
 * sink's failure is remembered in writer.failed, after which the sink is not called again.
 * finishScanExport closes what is open and hands out the remainder.
 */
#include "diskscan/scan_export_writer.h"

#include <charconv>
#include <utility>

#include "platform/safe_output.h"

namespace {

// Blocks of about this size go to the sink; one entry more may go past it.
constexpr std::size_t BlockSize = 64 * 1024;

void appendNumber(std::string& out, std::int64_t value) {
    // The longest 64-bit values, signed or not, take 20 characters, so to_chars cannot run out of
    // room and its error is not looked at.
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

void appendUnsigned(std::string& out, std::uint64_t value) {
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

bool needsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

void appendString(std::string& out, std::string_view bytes) {
    out.push_back('"');
    // start is the first byte not yet copied. Plain runs are copied in one piece when an escape or
    // the end is met: for a, tab, b the loop copies "a", writes \t and moves start to 2, and the
    // append after the loop adds "b".
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Compared as unsigned: where char is signed, bytes from 0x80 up would be negative and
        // pass for control characters.
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (!needsEscape(c)) {
            continue;
        }
        out.append(bytes.substr(start, i - start));
        start = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default: {
            static constexpr char hex[] = "0123456789abcdef";
            const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out.append(escape, sizeof escape);
        }
        }
    }
    out.append(bytes.substr(start));
    out.push_back('"');
}

void appendField(std::string& out, std::string_view key, std::int64_t value) {
    // The key comes ready made, with its leading comma, quotes and colon, and is not escaped here.
    out.append(key);
    appendNumber(out, value);
}

// The info object; the device is written when it is not the one in force.
void appendInfo(std::string& out, const ScanEntry& entry, bool writeDevice) {
    out += "{\"name\":";
    appendString(out, entry.name);
    if (entry.apparentSize != 0) {
        appendField(out, ",\"asize\":", entry.apparentSize);
    }
    if (entry.diskSize != 0) {
        appendField(out, ",\"dsize\":", entry.diskSize);
    }
    if (writeDevice) {
        out += ",\"dev\":";
        appendUnsigned(out, entry.device);
    }
    if (entry.hasMode) {
        appendField(out, ",\"mode\":", entry.mode);
    }
    if (entry.hasMtime) {
        appendField(out, ",\"mtime\":", entry.mtime);
    }
    // The inode goes out only with the hard link mark; an entry that merely has a linkCount above
    // 1 gets "nlink" alone.
    if (entry.hardLinked) {
        out += ",\"ino\":";
        appendUnsigned(out, entry.inode);
        out += ",\"hlnkc\":true";
    }
    if (entry.hardLinked || entry.linkCount > 1) {
        out += ",\"nlink\":";
        appendUnsigned(out, entry.linkCount);
    }
    if (entry.readError) {
        out += ",\"read_error\":true";
    }
    if (entry.excluded != ExcludedReason::None) {
        out += ",\"excluded\":";
        appendString(out, excludedText(entry.excluded));
    }
    if (entry.notRegular) {
        out += ",\"notreg\":true";
    }
    out.push_back('}');
}

void flushIfFull(ScanExportWriter& writer) {
    if (writer.block.size() < BlockSize) {
        return;
    }
    // After a failure the block is still emptied below, so it does not grow while further events
    // come in.
    if (!writer.failed && !writer.sink(writer.block)) {
        writer.failed = true;
    }
    writer.block.clear();
}

// True from the root's writing until its leave, which makes it the test for events out of order.
bool open(const ScanExportWriter& writer) { return !writer.devices.empty(); }

}  // namespace

ScanExportSink descriptorSink(int descriptor, std::string& error) {
    // The sink keeps a reference to error, which therefore has to live as long as the sink does.
    return [descriptor, &error](std::string_view block) { return writeAllBytes(descriptor, block, error); };
}

std::string exportString(std::string_view bytes) {
    std::string text;
    appendString(text, bytes);
    return text;
}

void startScanExport(ScanExportWriter& writer, const ScanExportHeader& header, ScanExportSink sink) {
    writer = ScanExportWriter{};
    writer.sink = std::move(sink);
    // The extra 4096 bytes leave room for the entry that carries the block past BlockSize, usually
    // without a reallocation.
    writer.block.reserve(BlockSize + 4096);
    // Opens the outermost array, which only finishScanExport closes.
    writer.block += "[1,2,{\"progname\":";
    appendString(writer.block, header.progname);
    writer.block += ",\"progver\":";
    appendString(writer.block, header.progver);
    appendField(writer.block, ",\"timestamp\":", header.timestamp);
    writer.block += "},\n";
}

void writeExportRoot(ScanExportWriter& writer, const ScanEntry& root) {
    if (writer.rootWritten || writer.finished) {
        return;
    }
    writer.rootWritten = true;
    writer.block.push_back('[');
    // The root has no parent to inherit a device from, so its own is written every time.
    appendInfo(writer.block, root, true);
    writer.devices.push_back(root.device);
    flushIfFull(writer);
}

void writeExportEntry(ScanExportWriter& writer, const ScanEntry& entry) {
    if (!open(writer) || writer.failed) {
        return;
    }
    appendExportEntry(writer.block, entry, writer.devices.back());
    flushIfFull(writer);
}

void appendExportEntry(std::string& out, const ScanEntry& entry, std::uint64_t directoryDevice) {
    // The comma can come first without a special case, because an entry follows at least the info
    // object of its directory.
    out += ",\n";
    appendInfo(out, entry, entry.device != directoryDevice);
}

void writeExportEntries(ScanExportWriter& writer, std::string_view entries) {
    if (!open(writer) || writer.failed || entries.empty()) {
        return;
    }
    // Small batches are copied and large ones passed straight through. With 60000 bytes held,
    // 50000 more make 110000, within the 131072 allowed, and are appended; 100000 more would make
    // 160000, so the held block goes to the sink first and the entries after it, keeping the
    // file's order.
    if (writer.block.size() + entries.size() <= 2 * BlockSize) {
        writer.block.append(entries);
        flushIfFull(writer);
        return;
    }
    // A large directory's entries go out as they are, after what is held.
    if (!writer.block.empty() && !writer.sink(writer.block)) {
        writer.failed = true;
    }
    writer.block.clear();
    if (!writer.failed && !writer.sink(entries)) {
        writer.failed = true;
    }
}

std::uint64_t openDevice(const ScanExportWriter& writer) { return writer.devices.empty() ? 0 : writer.devices.back(); }

void writeExportEnter(ScanExportWriter& writer, const ScanEntry& directory) {
    if (!open(writer) || writer.failed) {
        return;
    }
    writer.block += ",\n[";
    // Compared with the parent's device, so this has to come before the directory's own is pushed.
    appendInfo(writer.block, directory, directory.device != writer.devices.back());
    writer.devices.push_back(directory.device);
    flushIfFull(writer);
}

void writeExportLeave(ScanExportWriter& writer) {
    if (!open(writer)) {
        return;
    }
    // Popped even after a failure: the loop in finishScanExport ends only when this stack is
    // empty.
    writer.devices.pop_back();
    if (!writer.failed) {
        writer.block.push_back(']');
        flushIfFull(writer);
    }
}

bool finishScanExport(ScanExportWriter& writer) {
    // A second call writes nothing and gives the same answer as the first.
    if (!writer.rootWritten || writer.finished) {
        return writer.rootWritten && !writer.failed;
    }
    writer.finished = true;
    while (!writer.devices.empty()) {
        writeExportLeave(writer);
    }
    writer.block += "]\n";
    // The last block goes out whatever its size, unlike in flushIfFull.
    if (!writer.failed && !writer.sink(writer.block)) {
        writer.failed = true;
    }
    writer.block.clear();
    return !writer.failed;
}
