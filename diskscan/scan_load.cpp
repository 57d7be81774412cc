/*
 * Rebuilds the tables of a walk from an export file. loadScan pulls events from the reader and
 * takeEvent hands each to enter, entry or leave, which keep a stack of open directories in
 * Loading. Bytes are added to the totals of the innermost directory only, and leave stores those
 * in the tree when the directory closes. The path and its saved lengths grow and shrink along with
 * that stack. A refused file leaves cleared tables, while a stopped load keeps what was read so
 * far and is marked as aborted.
 */
#include "diskscan/scan_load.h"

#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "diskscan/directory_summary.h"
#include "diskscan/scan_export_links.h"
#include "platform/local_year.h"

namespace {

// How often the stop request is asked.
constexpr std::int64_t EventsBetweenPolls = 4096;
// A directory with more extensions than this finds them through a hash map.
constexpr std::size_t ExtensionsSearchedInOrder = 16;

// The totals of a directory open in the file, until it is left.
struct OpenTotals {
    std::uint32_t number = 0;
    std::vector<ExtensionBytes> extensions;
    std::unordered_map<std::uint32_t, std::uint32_t> places;  // past ExtensionsSearchedInOrder
    std::vector<YearBytes> years;
    // Set by the first add, so it stays false for a directory in which nothing was counted.
    bool listed = false;

    void clear(std::uint32_t directory) {
        number = directory;
        extensions.clear();
        places.clear();
        years.clear();
        listed = false;
    }

    void add(std::uint32_t extension, int yearEntry, std::int64_t bytes) {
        listed = true;
        addExtension(extension, bytes);
        // Entry 0 stands for no usable year; such bytes count for the extension only.
        if (yearEntry > 0) {
            for (YearBytes& year : years) {
                if (year.entry == yearEntry) {
                    year.bytes += bytes;
                    return;
                }
            }
            years.push_back(YearBytes{yearEntry, bytes});
        }
    }

    void addExtension(std::uint32_t extension, std::int64_t bytes) {
        // Up to 16 extensions are searched in order. The 17th is appended and makes the map,
        // filled with all 17; from the 18th on only the new one is added. The size tested here
        // therefore tells whether the map is complete.
        if (extensions.size() <= ExtensionsSearchedInOrder) {
            for (ExtensionBytes& share : extensions) {
                if (share.number == extension) {
                    share.bytes += bytes;
                    return;
                }
            }
        } else if (auto it = places.find(extension); it != places.end()) {
            // The map holds positions and not pointers, since the vector may move its elements as
            // it grows.
            extensions[it->second].bytes += bytes;
            return;
        }
        extensions.push_back(ExtensionBytes{extension, bytes});
        if (extensions.size() > ExtensionsSearchedInOrder) {
            if (places.empty()) {
                for (std::uint32_t i = 0; i < extensions.size(); ++i) {
                    places.emplace(extensions[i].number, i);
                }
            } else {
                places.emplace(extension, static_cast<std::uint32_t>(extensions.size() - 1));
            }
        }
    }
};

struct Loading {
    // Both references are the caller's objects, which have to outlive the load.
    UsageTables& tables;
    const LoadControl& control;
    LoadResult result;
    CountedLinks links;
    // The open directories' totals, the root first; the records past the
    // depth keep their buffers for the next directories.
    std::vector<OpenTotals> open;
    std::size_t depth = 0;
    std::string path;  // of the directory open now, for the notes
    std::vector<std::size_t> pathLengths;
};

int yearEntryOf(const ScanEntry& entry) {
    if (!entry.hasMtime) {
        return 0;
    }
    const int year = localYear(entry.mtime);
    // Entries count from 1, so FirstYear itself gives 1 and the last year covered gives YearCount.
    // No date, or a year outside that range, gives 0.
    return year >= FirstYear && year < FirstYear + YearCount ? year - FirstYear + 1 : 0;
}

std::int64_t sizeOf(const Loading& load, const ScanEntry& entry) {
    return load.control.sizeKind == SizeKind::Allocated ? entry.diskSize : entry.apparentSize;
}

// A file whose sizes add up past what a total holds.
struct TotalTooLarge {};

// Counts an entry of the directory open now, as the walk counts one.
void countEntry(Loading& load, const ScanEntry& entry, std::int64_t bytes, bool file) {
    // Tested by subtraction, because adding first could itself overflow. It comes before any total
    // is touched, so the entry that does not fit is not half counted.
    if (bytes > std::numeric_limits<std::int64_t>::max() - load.result.walked.bytes) {
        // Every other total is a part of this one, so it is the one to watch.
        throw TotalTooLarge{};
    }
    OpenTotals& totals = load.open[load.depth - 1];
    // Only the first 12 bytes of an extension are used, so longer ones that agree that far are
    // counted together.
    const std::uint32_t extension =
        extensionNumber(load.tables.tree, std::string_view(extensionOf(entry.name)).substr(0, 12));
    totals.add(extension, yearEntryOf(entry), bytes);
    if (entry.hasMtime) {
        ++load.result.dated;
    } else {
        ++load.result.undated;
    }
    if (file) {
        ++load.result.walked.files;
    }
    load.result.walked.bytes += bytes;
}

void recordUnreadable(Loading& load, bool root) {
    UnreadableDirectories& unreadable = load.result.walked.unreadable;
    // Only the first unreadable directory is kept by path; later ones just raise the count.
    if (unreadable.count == 0) {
        unreadable.firstPath = load.path;
        unreadable.rootUnreadable = root;
    }
    ++unreadable.count;
}

// No write bit for owner, group or others: 0555 is read-only, while 0755 is not, as 0755 & 0222
// leaves 0200. Without a mode nothing is known, and the answer is false.
bool readOnly(const ScanEntry& entry) { return entry.hasMode && (entry.mode & 0222) == 0; }

void enter(Loading& load, const ScanEntry& entry, bool root) {
    // A read-only directory also counts as an entry of 0 bytes in its parent. This has to precede
    // the entering, while the innermost totals are still the parent's; the root has no parent, and
    // at depth 0 there would be no record to add to.
    if (!root && readOnly(entry)) {
        countEntry(load, entry, 0, false);
    }
    const std::uint32_t number = enterDirectory(load.tables.tree, entry.name);
    if (load.open.size() <= load.depth) {
        load.open.emplace_back();
    }
    load.open[load.depth].clear(number);
    ++load.depth;
    // The length before the name is added, which is what leave cuts the path back to.
    load.pathLengths.push_back(load.path.size());
    appendToWalkPath(load.path, entry.name, root);
    ++load.result.walked.directories;
    if (entry.readError) {
        recordUnreadable(load, root);
    }
}

void leave(Loading& load) {
    OpenTotals& totals = load.open[load.depth - 1];
    // The totals are handed over while the directory is still the open one in the tree; only then
    // is it left.
    setDirectoryTotals(load.tables.tree, totals.number, totals.extensions, totals.years, totals.listed);
    leaveDirectory(load.tables.tree);
    --load.depth;
    load.path.resize(load.pathLengths.back());
    load.pathLengths.pop_back();
}

void entry(Loading& load, const ScanEntry& entry) {
    switch (entry.excluded) {
    case ExcludedReason::None:
        break;
    case ExcludedReason::Pattern:
    case ExcludedReason::Other:
        // Only their number is kept: these entries add nothing to the files, the bytes or the
        // dates.
        ++load.result.walked.excluded;
        return;
    case ExcludedReason::OtherFileSystem:
    case ExcludedReason::KernelFileSystem:
    case ExcludedReason::FirmLink:
        // A directory the walk does not enter, counted as the walk counts
        // a mount point.
        countEntry(load, entry, 0, false);
        return;
    }
    if (entry.readError) {
        // (A directory written without its listing.)
        const std::size_t length = load.path.size();
        // The name is added for the moment so that the note can hold the full path, then cut off
        // again, since this directory is not entered and no leave will follow.
        appendToWalkPath(load.path, entry.name, false);
        recordUnreadable(load, false);
        load.path.resize(length);
        return;
    }
    // countsLink also records the link, so it has to be asked exactly once per entry. A file of
    // 4096 bytes with two marked links adds 4096 and then 0, yet both links count as files.
    const std::int64_t bytes = countsLink(load.links, entry) ? sizeOf(load, entry) : 0;
    countEntry(load, entry, bytes, true);
    addLargeFile(load.result.walked.largestFiles, load.control.largestFiles, bytes, load.path, entry.name);
}

void takeEvent(Loading& load, const ScanExportReader& reader) {
    switch (reader.event) {
    case ScanEventKind::Root:
        // An own copy, because the reader's entry is overwritten by the next event.
        load.result.root = std::string(reader.entry.name);
        enter(load, reader.entry, true);
        break;
    case ScanEventKind::Enter:
        enter(load, reader.entry, false);
        break;
    case ScanEventKind::Entry:
        entry(load, reader.entry);
        break;
    case ScanEventKind::Leave:
        leave(load);
        break;
    }
}

bool polled(Loading& load) {
    if (load.control.progress) {
        const WalkResult& walked = load.result.walked;
        // Progress is reported before the stop request is asked, so a stopped load has shown its
        // latest figures. Both callbacks may be unset.
        load.control.progress(WalkProgress{walked.files, walked.directories, walked.bytes, load.path});
    }
    return load.control.stopRequested && load.control.stopRequested();
}

}  // namespace

LoadResult loadScan(TextFile& file, UsageTables& tables, const LoadControl& control) {
    clearWalkTables(tables);
    Loading load{tables, control, {}, {}, {}, 0, {}, {}};
    ScanExportReader reader;
    startScanExportReader(reader, file);
    auto refused = [&](const ScanExportFailure& failure) {
        load.result.failed = true;
        load.result.failure = failure;
        // The info holds whatever was read before the refusal, which may be only part of the
        // header.
        load.result.info = reader.info;
        // The part of the tree built so far is dropped, so a refused file leaves no partial scan
        // behind; the year table is filled again after the clearing.
        clearWalkTables(tables);
        fillYearTable(tables);
        return std::move(load.result);
    };
    for (std::int64_t events = 1;; ++events) {
        // Counting starts at 1, so the first poll comes after 4095 events and not before the file
        // is touched.
        if (events % EventsBetweenPolls == 0 && polled(load)) {
            load.result.walked.stopped = true;
            break;
        }
        const ScanReadResult read = nextScanEvent(reader);
        if (read == ScanReadResult::End) {
            break;
        }
        if (read == ScanReadResult::Failed) {
            return refused(reader.failure);
        }
        try {
            takeEvent(load, reader);
        } catch (const TotalTooLarge&) {
            // The byte after the entry that made the total too large.
            const auto byte = reader.windowOffset + static_cast<std::uint64_t>(reader.next - reader.windowBegin);
            return refused(ScanExportFailure{
                byte, "the sizes add up past " + std::to_string(std::numeric_limits<std::int64_t>::max()) + " bytes"});
        }
    }
    // After a complete file the depth is already 0, as the root's Leave was taken. After a stop
    // this closes the open directories from the innermost out, so that their totals so far reach
    // the tree before the folder tables are filled.
    while (load.depth > 0) {
        leave(load);
    }
    load.result.info = reader.info;
    fillFolderTables(tables, 0);
    tables.scanAborted = load.result.walked.stopped;
    return std::move(load.result);
}
