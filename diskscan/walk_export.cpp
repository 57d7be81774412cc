/*
 * Turns a directory's listing into export text in one pass, pairing each entry with its detail by
 * index and appending to the caller's buffer. A reading thread calls it once the child nodes are
 * made, because that step finds the loops. Nothing is kept between calls, so threads can each fill
 * their own buffer.
 */
#include "diskscan/walk_export.h"

#include <algorithm>

#include "diskscan/scan_export_writer.h"

namespace {

ScanEntry describedEntry(std::string_view name, const EntryDetail& detail) {
    ScanEntry entry;
    entry.name = name;
    entry.device = detail.device;
    entry.mtime = detail.modified;
    entry.hasMtime = true;
    entry.mode = detail.mode;
    entry.hasMode = true;
    return entry;
}

}  // namespace

void formatExportEntries(const DirectorySnapshot& listing, std::uint64_t directoryDevice,
                         std::span<const std::uint32_t> loops, const std::vector<std::uint8_t>& excluded,
                         std::string& out) {
    out.clear();
    const std::string_view names = listing.names;
    std::size_t nextLoop = 0;
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
        const ListedEntry& listed = listing.entries[i];
        const EntryDetail& detail = listing.details[i];
        // One cursor is enough because loops ascends: with loops {2, 5} it waits at 2, then at 5.
        // It moves on before any continue below, or an excluded loop would hold it back and hide
        // the later ones.
        const bool loop = nextLoop < loops.size() && loops[nextLoop] == i;
        nextLoop += loop ? 1 : 0;
        const std::string_view name = names.substr(listed.nameOffset, listed.nameLength);
        // Comes before the directory check, so that a directory flagged here is written rather
        // than skipped.
        if (!excluded.empty() && excluded[i] != 0) {
            ScanEntry left;
            left.name = name;
            left.device = directoryDevice;
            left.excluded = ExcludedReason::Pattern;
            appendExportEntry(out, left, directoryDevice);
            continue;
        }
        if (isWalkedDirectory(listed.attribute) && !loop) {
            continue;  // entered in its turn
        }
        ScanEntry entry = describedEntry(name, detail);
        switch (detail.kind) {
        case EntryKind::File:
            entry.apparentSize = detail.length;
            entry.diskSize = detail.allocated;
            // With a single link, the inode and link count stay unset.
            if (detail.links > 1) {
                entry.hardLinked = true;
                entry.inode = detail.inode;
                entry.linkCount = detail.links;
            }
            break;
        case EntryKind::Link:
            entry.apparentSize = detail.length;
            entry.diskSize = detail.allocated;
            entry.notRegular = true;
            break;
        // Only directories that the check above let through get here, loops among them.
        case EntryKind::Directory:
            entry.excluded = ExcludedReason::OtherFileSystem;
            break;
        case EntryKind::Other:
            entry.notRegular = true;
            break;
        }
        appendExportEntry(out, entry, directoryDevice);
    }
}

ScanEntry enteredDirectory(std::string_view name, const EntryDetail& detail, bool readError) {
    ScanEntry entry = describedEntry(name, detail);
    entry.readError = readError;
    return entry;
}
