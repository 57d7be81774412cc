// Any bytes given to the scan export reader end in a whole, balanced run of
// events or in one refusal that names a byte of the file; never in a crash
// or a hang.  Every name it gives is one a walk could meet.  A file it takes,
// written again by our writer from its events, reads back as the same
// events, and loads into usage tables whose directories add up to the
// load's total (or is refused for a total too large to hold).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "diskscan/scan_export_reader.h"
#include "diskscan/scan_load.h"
#include "diskscan/scan_export_writer.h"
#include "platform/text_file.h"

namespace {

// Aborts instead of returning: an abort is how libFuzzer learns that an input broke a rule, and
// callers may go on as if the tested condition held. The detail is printed with an explicit length
// because a string_view need not end in NUL.
[[noreturn]] void fault(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz_scan_export: %s %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// One event with what our writer keeps of it.
struct Event {
    ScanEventKind kind;
    // An owned copy, so that a stored event does not depend on the reader's entry, which the next
    // event may overwrite.
    std::string name;
    std::int64_t apparentSize, diskSize, mtime;
    std::uint64_t device, inode, linkCount;
    std::uint32_t mode;
    bool hasMtime, hasMode, hardLinked, notRegular, readError;
    ExcludedReason excluded;
    // Compares field by field, so a field added here joins the check of the reread events. It must
    // then be filled in eventOf and handed on in writeAgain too.
    bool operator==(const Event&) const = default;
};

// Brings an event to the form that survives writing and reading: a value whose flag is off becomes
// 0, so two events do not differ in a field that carries no meaning.
Event eventOf(const ScanExportReader& reader) {
    const ScanEntry& e = reader.entry;
    // A link count is kept for a flagged hard link or for any count above 1. An entry with count 3
    // and no flag keeps the 3 but gets inode 0; with count 1 and no flag, the count becomes 0 as
    // well.
    const bool linked = e.hardLinked || e.linkCount > 1;
    return Event{reader.event, std::string(e.name), e.apparentSize, e.diskSize, e.hasMtime ? e.mtime : 0,
                 e.device, e.hardLinked ? e.inode : 0, linked ? e.linkCount : 0, e.hasMode ? e.mode : 0,
                 e.hasMtime, e.hasMode, e.hardLinked, e.notRegular, e.readError, e.excluded};
}

void checkEntry(const ScanExportReader& reader) {
    const ScanEntry& e = reader.entry;
    // A leave only closes a directory, so its entry is not held to the rules for names and sizes.
    if (reader.event == ScanEventKind::Leave) {
        return;
    }
    const std::string_view name = e.name;
    if (name.empty() || name.size() > MaxExportNameLength || name.find('\0') != std::string_view::npos) {
        fault("a name that is empty, too long or holds NUL", name);
    }
    // The root is exempt because it may be a whole path, such as "/home"; below it each name is a
    // single path component, and "." and ".." would lead back into the tree.
    if (reader.event != ScanEventKind::Root && (name.find('/') != std::string_view::npos || name == "." || name == "..")) {
        fault("a name below the root that is no name", name);
    }
    if (e.apparentSize < 0 || e.diskSize < 0) {
        fault("a negative size");
    }
}

// Reads the bytes; false when they were refused.  The events go to events.
bool readAll(std::string_view bytes, std::vector<Event>& events, ScanExportInfo& info) {
    TextFile file;
    openTextMemory(bytes, file);
    ScanExportReader reader;
    startScanExportReader(reader, file);
    // Counts the directories entered and not yet left. Root, Enter, Leave, Leave takes it through
    // 1, 2, 1 and 0, and the end is accepted only at 0.
    std::int64_t open = 0;
    for (;;) {
        const ScanReadResult result = nextScanEvent(reader);
        if (result == ScanReadResult::Failed) {
            // Byte positions count from 1. One past the last byte is allowed for a file that stops
            // too early: a refusal of 10 bytes may name byte 11, and of an empty file only byte 1.
            if (reader.failure.byte < 1 || reader.failure.byte > bytes.size() + 1 || reader.failure.reason.empty()) {
                fault("a refusal that names no byte of the file", reader.failure.reason);
            }
            // A refusal must last: a caller that asks again may not be given events from the
            // middle of a broken file.
            if (nextScanEvent(reader) != ScanReadResult::Failed) {
                fault("a refusal that did not last");
            }
            return false;
        }
        if (result == ScanReadResult::End) {
            if (open != 0) {
                fault("the end with directories open");
            }
            info = reader.info;
            return true;
        }
        checkEntry(reader);
        switch (reader.event) {
        case ScanEventKind::Root:
            if (!events.empty()) {
                fault("a second root");
            }
            ++open;
            break;
        case ScanEventKind::Enter:
            ++open;
            break;
        case ScanEventKind::Leave:
            if (--open < 0) {
                fault("a leave with nothing open");
            }
            break;
        case ScanEventKind::Entry:
            // Catches an entry before the root as well as one after the root was left, when events
            // is no longer empty but open is back at 0.
            if (open == 0) {
                fault("an entry outside the root");
            }
            break;
        }
        // A first Leave or Entry has already failed in the switch, so this is what stops a first
        // Enter, which the switch lets through with open at 1.
        if (events.empty() && reader.event != ScanEventKind::Root) {
            fault("a first event that is not the root");
        }
        // Turns a reader that gives events without consuming input into a fault, before the loop
        // runs on and the vector fills the memory.
        if (events.size() > bytes.size()) {
            fault("more events than bytes");
        }
        events.push_back(eventOf(reader));
    }
}

// Expects a balanced run as readAll returns it. The entry is built afresh for each event, so no
// field carries over from the one before.
std::string writeAgain(const std::vector<Event>& events, const ScanExportInfo& info) {
    std::string out;
    ScanExportWriter writer;
    // The sink appends to out and answers true for each block, so a refusal from finishScanExport
    // cannot come from a failed write. It holds out by reference and must not be used after this
    // function returns.
    startScanExport(writer, ScanExportHeader{info.progname, info.progver, info.timestamp},
                    [&out](std::string_view block) {
                        out.append(block);
                        return true;
                    });
    for (const Event& event : events) {
        ScanEntry e;
        e.name = event.name;
        e.apparentSize = event.apparentSize;
        e.diskSize = event.diskSize;
        e.device = event.device;
        e.inode = event.inode;
        e.linkCount = event.linkCount;
        e.mtime = event.mtime;
        e.hasMtime = event.hasMtime;
        e.mode = event.mode;
        e.hasMode = event.hasMode;
        e.hardLinked = event.hardLinked;
        e.notRegular = event.notRegular;
        e.readError = event.readError;
        e.excluded = event.excluded;
        switch (event.kind) {
        case ScanEventKind::Root:
            writeExportRoot(writer, e);
            break;
        case ScanEventKind::Entry:
            writeExportEntry(writer, e);
            break;
        case ScanEventKind::Enter:
            writeExportEnter(writer, e);
            break;
        case ScanEventKind::Leave:
            writeExportLeave(writer);
            break;
        }
    }
    if (!finishScanExport(writer)) {
        fault("the writer refused events the reader gave");
    }
    return out;
}

// Reads the same bytes a second time, through the loader. The reader has taken them already, so
// the one refusal left to the loader is a sum that does not fit.
void checkLoad(std::string_view bytes) {
    TextFile file;
    openTextMemory(bytes, file);
    UsageTables tables;
    const LoadResult loaded = loadScan(file, tables);
    if (loaded.failed) {
        // Recognised by its wording: a change to the loader's message must be made here too.
        if (loaded.failure.reason.find("add up past") == std::string::npos) {
            fault("the load refused a file the reader took", loaded.failure.reason);
        }
        return;
    }
    std::int64_t total = 0;
    for (const DirectoryNode& node : tables.tree.nodes) {
        if (node.end == 0 || node.bytes < 0) {
            fault("a directory left open or of a negative total");
        }
        // Each node has to count only what no other node counts. A root of 10 bytes with a
        // subdirectory of 5 must give 15; if the root included its subdirectory, the sum would be
        // 20 and miss the walked total.
        total += node.bytes;
    }
    if (total != loaded.walked.bytes || static_cast<std::int64_t>(tables.tree.nodes.size()) != loaded.walked.directories) {
        fault("the tables do not add up to the load");
    }
}

}  // namespace

// Runs the checks in order of dependence: the input must be taken before it can be written again,
// and the rewritten copy must be taken before its events can be compared.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<Event> events;
    ScanExportInfo info;
    // A refusal is a good outcome, and readAll has already checked its form, so the input simply
    // ends here.
    if (!readAll(bytes, events, info)) {
        return 0;
    }
    const std::string again = writeAgain(events, info);
    std::vector<Event> reread;
    ScanExportInfo infoAgain;
    if (!readAll(again, reread, infoAgain)) {
        fault("our own export of a file taken was refused", again);
    }
    if (reread != events) {
        fault("our own export of a file taken reads back otherwise", again);
    }
    // The events do not carry the metadata, so it needs a comparison of its own.
    if (infoAgain.timestamp != info.timestamp || infoAgain.progname != info.progname) {
        fault("the metadata changed on the way", again);
    }
    // Loads the bytes as given, not our rewritten copy, so the loader meets the input's own
    // layout.
    checkLoad(bytes);
    return 0;
}
