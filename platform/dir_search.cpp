#include "platform/dir_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <new>
#include <string_view>
#include <vector>

namespace {

struct ScanRecord {
    bool rootDeviceSet = false;
    dev_t rootDevice = 0;
    bool scanning = false;
    std::string rootPath;  // the one directory of the scan opened through a link
    // During a scan the last directory read stays open, so that its children
    // (which the depth-first walk reads next) are opened relative to it and
    // the kernel does not resolve the whole path again at every level.
    int keptFd = -1;
    std::string keptPath;
    SizeKind sizeKind = SizeKind::Apparent;
};

// Each thread that reads directories has a scan of its own (its kept
// directory, its buffers, its year cache), so threads share nothing here.
thread_local ScanRecord scan;

// Ranges of seconds known to lie in one local year, sorted by start.
struct YearRange {
    std::int64_t from = 0;
    std::int64_t to = 0;  // one past the last second
    int year = 0;
};

struct YearCache {
    std::vector<YearRange> ranges;
    std::size_t lastHit = 0;
};

thread_local YearCache yearCache;

// A directory's entries are gathered here, in buffers kept from call to
// call during a scan, so a directory costs no regrowth of its own.
thread_local DirectorySnapshot scratch;

// From this many entries on, a listing is handed over whole instead of
// copied out of the scratch buffers, so a huge directory is never held twice.
constexpr std::size_t EntriesHandedOverWhole = 65536;

constexpr int OpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

void closeKept() {
    if (scan.keptFd >= 0) {
        close(scan.keptFd);
    }
    scan.keptFd = -1;
    scan.keptPath.clear();
}

// Opens a directory below base, its last component with lastFlags.  A path
// of PATH_MAX or more is opened component group by component group, each
// group shorter than PATH_MAX, holding at most two descriptors at a time.
int openBelow(int base, std::string_view path, int lastFlags) {
    if (path.empty()) {
        path = ".";
    }
    if (path.size() < PATH_MAX) {
        return openat(base, std::string(path).c_str(), lastFlags);
    }
    int current = base;
    bool owned = false;
    if (path.front() == '/') {
        current = open("/", OpenFlags);
        if (current < 0) {
            return -1;
        }
        owned = true;
        path.remove_prefix(path.find_first_not_of('/') == std::string_view::npos ? path.size()
                                                                                   : path.find_first_not_of('/'));
    }
    while (!path.empty()) {
        std::string_view group = path;
        std::string_view rest;
        if (path.size() >= PATH_MAX) {
            std::size_t cut = path.rfind('/', PATH_MAX - 2);
            if (cut == std::string_view::npos || cut == 0) {
                if (owned) {
                    close(current);
                }
                errno = ENAMETOOLONG;
                return -1;
            }
            group = path.substr(0, cut);
            rest = path.substr(cut + 1);
        }
        int next = openat(current, std::string(group).c_str(), rest.empty() ? lastFlags : OpenFlags);
        int openError = errno;
        if (owned) {
            close(current);
        }
        if (next < 0) {
            errno = openError;
            return -1;
        }
        current = next;
        owned = true;
        path = rest;
    }
    if (!owned) {
        return openat(base, ".", OpenFlags);
    }
    return current;
}

// The directory's own path without trailing slashes ("/" stays "/").
std::string_view trimDirectory(std::string_view dir) {
    while (dir.size() > 1 && dir.back() == '/') {
        dir.remove_suffix(1);
    }
    return dir;
}

struct OpenedDirectory {
    int fd;
    // The part of the path below the kept directory when it was opened
    // from there, else empty.
    std::string_view belowKept;
};

// The part of dir below the kept directory, or empty when it does not lie
// there.
std::string_view pathBelowKept(std::string_view dir) {
    if (!scan.scanning || scan.keptFd < 0 || scan.keptPath.empty()) {
        return {};
    }
    std::string_view kept = scan.keptPath;
    std::size_t n = kept.size();
    if (dir.size() <= n || (kept.back() != '/' && dir[n] != '/') || dir.compare(0, n, kept) != 0) {
        return {};
    }
    std::string_view rest = dir.substr(kept.back() == '/' ? n : n + 1);
    return !rest.empty() && rest.front() != '/' ? rest : std::string_view{};
}

OpenedDirectory openDirectory(std::string_view dir) {
    dir = trimDirectory(dir);
    int flags = scan.scanning && dir != scan.rootPath ? OpenFlags | O_NOFOLLOW : OpenFlags;
    std::string_view rest = pathBelowKept(dir);
    if (!rest.empty()) {
        return {openBelow(scan.keptFd, rest, flags), rest};
    }
    return {openBelow(AT_FDCWD, dir, flags), {}};
}

// Keeps the directory just read open in place of the one kept before.  A
// child of the kept directory only adds its name to the kept path, so going
// down a deep tree copies no whole path at each level.
void keepOpen(std::string_view dir, const OpenedDirectory& opened) {
    if (scan.keptFd >= 0) {
        close(scan.keptFd);
    }
    scan.keptFd = opened.fd;
    if (!opened.belowKept.empty()) {
        if (scan.keptPath.back() != '/') {
            scan.keptPath.push_back('/');
        }
        scan.keptPath.append(opened.belowKept);
    } else {
        scan.keptPath.assign(trimDirectory(dir));
    }
}

// The bytes a file or link counts: its length, or the blocks given to it.
std::int64_t sizeOf(const struct stat& st) {
    if (scan.sizeKind == SizeKind::Allocated) {
        return static_cast<std::int64_t>(st.st_blocks) * 512;
    }
    return static_cast<std::int64_t>(st.st_size);
}

// Adds the entry described by st under this name.
void addListed(DirectorySnapshot& snapshot, const struct stat& st, std::string_view name) {
    ListedEntry entry{};
    bool readOnly = (st.st_mode & 0222) == 0;
    if (S_ISDIR(st.st_mode)) {
        entry.attribute = AttributeDirectory;
        if (readOnly) {
            entry.attribute |= AttributeReadOnly;
        }
        if (scan.rootDeviceSet && st.st_dev != scan.rootDevice) {
            entry.attribute |= AttributeSystem;
        }
    } else if (S_ISREG(st.st_mode)) {
        entry.attribute = readOnly ? AttributeReadOnly : 0;
        entry.size = sizeOf(st);
        if (st.st_nlink > 1) {
            snapshot.links.push_back(
                FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)});
            entry.linkNumber = static_cast<std::uint32_t>(snapshot.links.size());
        }
    } else if (S_ISLNK(st.st_mode)) {
        entry.attribute = 0;
        entry.size = sizeOf(st);
    } else {
        entry.attribute = AttributeSystem;
    }
    entry.year = localYear(static_cast<std::int64_t>(st.st_mtime));
    // Names are at most 255 bytes; a directory whose names pass 4 GiB cannot
    // be held.
    if (name.size() > UINT16_MAX || snapshot.names.size() + name.size() > UINT32_MAX) {
        throw std::bad_alloc();
    }
    entry.nameOffset = static_cast<std::uint32_t>(snapshot.names.size());
    entry.nameLength = static_cast<std::uint16_t>(name.size());
    snapshot.names.append(name);
    snapshot.entries.push_back(entry);
}

std::string_view nameOf(const DirectorySnapshot& snapshot, const ListedEntry& entry) {
    return std::string_view(snapshot.names).substr(entry.nameOffset, entry.nameLength);
}

void clearSnapshot(DirectorySnapshot& snapshot) {
    snapshot.entries.clear();
    snapshot.names.clear();
    snapshot.links.clear();
}

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Adds the entry of this name, unless it vanished since the listing.  Any
// other failure to look it up is remembered (the first one) in error.
void addEntry(DirectorySnapshot& snapshot, int dirFd, const char* name, int& error) {
    struct stat st;
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        addListed(snapshot, st, name);
    } else if (errno != ENOENT && error == 0) {
        error = errno;
    }
}

enum class Listing { Complete, Failed, Interrupted };

// How many entries a listing reads between two questions to its stop check.
constexpr std::size_t EntriesBetweenStopChecks = 1024;

bool listingStopped(const ListingStop* stop, std::size_t count) {
    return stop != nullptr && count % EntriesBetweenStopChecks == 0 && (*stop)();
}

#if defined(__linux__)
// The entries of an open directory, read in large blocks straight from the
// kernel (no stream to set up and tear down per directory).
Listing listDirectory(int fd, DirectorySnapshot& snapshot, const ListingStop* stop, int& error) {
    alignas(8) thread_local char block[32768];
    std::size_t seen = 0;
    for (;;) {
        ssize_t length = getdents64(fd, block, sizeof block);
        if (length < 0) {
            error = errno;
            return Listing::Failed;
        }
        if (length == 0) {
            return Listing::Complete;
        }
        for (ssize_t at = 0; at < length;) {
            const auto* item = reinterpret_cast<const dirent64*>(block + at);
            at += item->d_reclen;
            if (!isDotOrDotDot(item->d_name)) {
                addEntry(snapshot, fd, item->d_name, error);
                if (listingStopped(stop, ++seen)) {
                    return Listing::Interrupted;
                }
            }
        }
    }
}
#else
Listing listDirectory(int fd, DirectorySnapshot& snapshot, const ListingStop* stop, int& error) {
    int listFd = dup(fd);
    DIR* stream = listFd < 0 ? nullptr : fdopendir(listFd);
    if (stream == nullptr) {
        error = errno;
        if (listFd >= 0) {
            close(listFd);
        }
        return Listing::Failed;
    }
    Listing result = Listing::Complete;
    std::size_t seen = 0;
    for (;;) {
        errno = 0;
        dirent* item = readdir(stream);
        if (item == nullptr) {
            if (errno != 0) {
                error = errno;
                result = Listing::Failed;
            }
            break;
        }
        if (!isDotOrDotDot(item->d_name)) {
            addEntry(snapshot, fd, item->d_name, error);
            if (listingStopped(stop, ++seen)) {
                result = Listing::Interrupted;
                break;
            }
        }
    }
    closedir(stream);
    return result;
}
#endif

// The first eight bytes of a name, the first the most significant, zeros
// after a shorter name: names whose keys differ are in the order of their
// keys (a name holds no zero byte, so a shorter one that starts another
// comes first, as in byte order).
std::uint64_t nameKey(std::string_view name) {
    std::uint64_t key = 0;
    const std::size_t length = std::min<std::size_t>(name.size(), 8);
    for (std::size_t i = 0; i < length; ++i) {
        key |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[i])) << (56 - 8 * i);
    }
    return key;
}

// Sorts the entries in byte order of their names, deciding most
// comparisons by the keys alone.
void sortByName(DirectorySnapshot& snapshot) {
    struct Keyed {
        std::uint64_t key;
        std::uint32_t index;
    };
    thread_local std::vector<Keyed> order;
    thread_local std::vector<ListedEntry> sorted;
    std::vector<ListedEntry>& entries = snapshot.entries;
    order.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        order.push_back(Keyed{nameKey(nameOf(snapshot, entries[i])), static_cast<std::uint32_t>(i)});
    }
    std::sort(order.begin(), order.end(), [&snapshot, &entries](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) {
            return a.key < b.key;
        }
        return nameOf(snapshot, entries[a.index]) < nameOf(snapshot, entries[b.index]);
    });
    sorted.clear();
    for (const Keyed& k : order) {
        sorted.push_back(entries[k.index]);
    }
    entries.swap(sorted);
}

// Closes a descriptor on every way out, a key check ending the program
// included.
struct DescriptorGuard {
    int fd;
    explicit DescriptorGuard(int descriptor) : fd(descriptor) {}
    ~DescriptorGuard() {
        if (fd >= 0) {
            close(fd);
        }
    }
    void release() { fd = -1; }
    DescriptorGuard(const DescriptorGuard&) = delete;
    DescriptorGuard& operator=(const DescriptorGuard&) = delete;
};

// Every entry of the directory, in byte order of the names, in the scratch
// snapshot; nothing when the directory cannot be opened or read.  error is
// the errno of what failed, or of the first entry that could not be looked
// up (the others are kept), or 0.
Listing readDirectory(std::string_view dir, DirectorySnapshot& snapshot, const ListingStop* stop, int& error) {
    clearSnapshot(snapshot);
    error = 0;
    OpenedDirectory opened = openDirectory(dir);
    if (opened.fd < 0) {
        error = errno;
        return Listing::Failed;
    }
    DescriptorGuard guard(opened.fd);
    Listing result = listDirectory(opened.fd, snapshot, stop, error);
    if (scan.scanning) {
        guard.release();
        keepOpen(dir, opened);
    }
    if (result != Listing::Complete) {
        clearSnapshot(snapshot);
        return result;
    }
    sortByName(snapshot);
    return Listing::Complete;
}

// The scratch listing, moved or copied into a search's own snapshot.
void takeScratch(DirectorySnapshot& snapshot) {
    if (scratch.entries.size() >= EntriesHandedOverWhole) {
        snapshot = std::move(scratch);
        scratch = DirectorySnapshot{};
    } else {
        snapshot.entries.assign(scratch.entries.begin(), scratch.entries.end());
        snapshot.names.assign(scratch.names);
        snapshot.links.assign(scratch.links.begin(), scratch.links.end());
    }
}

// The named entry itself, following a symbolic link, as the snapshot's one
// entry; error is the errno of a failed look-up.
void lookUpEntry(std::string_view pattern, DirectorySnapshot& snapshot, int& error) {
    clearSnapshot(snapshot);
    std::string_view trimmed = trimDirectory(pattern);
    if (trimmed.empty()) {
        error = ENOENT;
        return;
    }
    std::size_t slash = trimmed.rfind('/');
    std::string_view last = slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1);
    std::string name(last.empty() ? std::string_view("/") : last);
    struct stat st;
    if (pattern.size() < PATH_MAX) {
        if (stat(std::string(pattern).c_str(), &st) != 0) {
            error = errno;
            return;
        }
    } else {
        std::string_view parent = slash == std::string_view::npos ? std::string_view(".")
                                  : slash == 0                    ? std::string_view("/")
                                                                  : trimmed.substr(0, slash);
        int fd = openBelow(AT_FDCWD, parent, OpenFlags);
        if (fd < 0) {
            error = errno;
            return;
        }
        int result = fstatat(fd, name.c_str(), &st, 0);
        error = result != 0 ? errno : 0;
        close(fd);
        if (result != 0) {
            return;
        }
    }
    addListed(snapshot, st, name);
}

bool reported(const ListedEntry& entry, std::uint8_t mask) {
    constexpr std::uint8_t special = AttributeHidden | AttributeSystem | AttributeDirectory;
    return (entry.attribute & special & ~mask) == 0;
}

bool endsWithAllPattern(std::string_view pattern) {
    return pattern.size() >= 3 && pattern.substr(pattern.size() - 3) == "*.*";
}

void copyOut(const DirectorySnapshot& snapshot, const ListedEntry& entry, FoundEntry& found) {
    found.name.assign(nameOf(snapshot, entry));
    found.attribute = entry.attribute;
    found.size = entry.size;
    found.year = entry.year;
    found.severalLinks = entry.linkNumber != 0;
    if (found.severalLinks) {
        const FileIdentity& file = snapshot.links[entry.linkNumber - 1];
        found.device = file.device;
        found.inode = file.inode;
    } else {
        found.device = 0;
        found.inode = 0;
    }
}

}  // namespace

void setScanRootDevice(std::string_view root, SizeKind sizeKind) {
    closeKept();
    scan.sizeKind = sizeKind;
    std::string path(root.empty() ? std::string_view(".") : root);
    struct stat st;
    scan.rootDeviceSet = stat(path.c_str(), &st) == 0;
    if (!scan.rootDeviceSet) {
        // Too long for one path: look it up the way the search opens it.
        int fd = openBelow(AT_FDCWD, root, OpenFlags);
        if (fd >= 0) {
            scan.rootDeviceSet = fstat(fd, &st) == 0;
            close(fd);
        }
    }
    scan.rootDevice = scan.rootDeviceSet ? st.st_dev : 0;
    scan.rootPath.assign(trimDirectory(root));
    scan.scanning = true;
}

void endDirectoryScan() {
    closeKept();
    scan = ScanRecord{};
    yearCache = YearCache{};
    scratch = DirectorySnapshot{};
}

namespace {

int startSearch(std::string_view pattern, std::uint8_t attributeMask, SearchRecord& record) {
    record.systemError = 0;
    if (endsWithAllPattern(pattern)) {
        readDirectory(pattern.substr(0, pattern.size() - 3), scratch, nullptr, record.systemError);
        takeScratch(record.snapshot);
    } else {
        lookUpEntry(pattern, record.snapshot, record.systemError);
    }
    return findFirstAgain(attributeMask, record);
}

}  // namespace

int findFirst(std::string_view pattern, std::uint8_t attributeMask, SearchRecord& record) {
    return startSearch(pattern, attributeMask, record);
}

int readDirectoryListing(std::string_view dir, const ListingStop* stop, int& error,
                         const DirectorySnapshot*& listing) {
    // Read into the thread's scratch buffers, which have grown to the
    // largest directory met, and lent out until the thread's next read.
    Listing result = readDirectory(dir, scratch, stop, error);
    listing = &scratch;
    switch (result) {
    case Listing::Complete:
        return SearchOk;
    case Listing::Interrupted:
        return SearchInterrupted;
    case Listing::Failed:
        break;
    }
    return SearchNoMoreEntries;
}

int findFirstAgain(std::uint8_t attributeMask, SearchRecord& record) {
    record.attributeMask = attributeMask;
    record.nextIndex = 0;
    return findNext(record);
}

int findNext(SearchRecord& record) {
    const DirectorySnapshot& snapshot = record.snapshot;
    while (record.nextIndex < snapshot.entries.size()) {
        const ListedEntry& entry = snapshot.entries[record.nextIndex++];
        if (reported(entry, record.attributeMask)) {
            copyOut(snapshot, entry, record.found);
            return SearchOk;
        }
    }
    return SearchNoMoreEntries;
}

int findNextWithAttribute(SearchRecord& record, std::uint8_t first, std::uint8_t second) {
    const std::vector<ListedEntry>& entries = record.snapshot.entries;
    while (record.nextIndex < entries.size() && entries[record.nextIndex].attribute != first &&
           entries[record.nextIndex].attribute != second) {
        ++record.nextIndex;
    }
    return findNext(record);
}

int findFirstDirectory(std::string_view pattern, SearchRecord& record) {
    int error = findFirst(pattern, AttributeDirectory, record);
    while (error == SearchOk && !isWalkedDirectory(record.found.attribute)) {
        error = findNext(record);
    }
    return error;
}

int findNextDirectory(SearchRecord& record) {
    return findNextWithAttribute(record, AttributeDirectory, AttributeDirectory | AttributeReadOnly);
}

namespace {

// The calendar year of a day counted from 1970-01-01, and the day its year
// starts on (the civil calendar's own arithmetic, no table).
int civilYear(std::int64_t day, std::int64_t& yearStart) {
    const std::int64_t shifted = day + 719468;  // days from 0000-03-01
    const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const std::int64_t dayOfEra = shifted - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);  // from March 1
    const std::int64_t month = (5 * dayOfYear + 2) / 153;                                             // 0 is March
    std::int64_t year = yearOfEra + era * 400 + (month >= 10 ? 1 : 0);
    // Days from 1970-01-01 to January 1 of that year.
    const std::int64_t y = year - 1;
    yearStart = 365 * (year - 1970) + (y / 4 - y / 100 + y / 400) - (1969 / 4 - 1969 / 100 + 1969 / 400);
    return static_cast<int>(year);
}

}  // namespace

int localYear(std::int64_t secondsSinceEpoch) {
    // No zone is more than a day from UTC, so a time more than two days
    // from the turn of its UTC year lies in the same local year.
    constexpr std::int64_t Day = 86400;
    const std::int64_t utcDay =
        secondsSinceEpoch >= 0 ? secondsSinceEpoch / Day : (secondsSinceEpoch - Day + 1) / Day;
    std::int64_t utcYearStart = 0;
    const int utcYear = civilYear(utcDay, utcYearStart);
    const bool utcLeap = (utcYear % 4 == 0 && utcYear % 100 != 0) || utcYear % 400 == 0;
    if (utcDay - utcYearStart >= 2 && utcYearStart + (utcLeap ? 366 : 365) - utcDay > 2) {
        return utcYear;
    }
    // Files of one tree share a few dozen years: ranges of seconds known to
    // lie in a year found before answer most look-ups without a calendar
    // conversion.  A range stops two days short of its year's ends, more
    // than any change of a zone's offset, so it needs no zone rules (and no
    // mktime, which checks the zone file on every call).
    std::vector<YearRange>& ranges = yearCache.ranges;
    if (yearCache.lastHit < ranges.size() && secondsSinceEpoch >= ranges[yearCache.lastHit].from &&
        secondsSinceEpoch < ranges[yearCache.lastHit].to) {
        return ranges[yearCache.lastHit].year;
    }
    auto after = std::upper_bound(ranges.begin(), ranges.end(), secondsSinceEpoch,
                                  [](std::int64_t t, const YearRange& range) { return t < range.from; });
    if (after != ranges.begin() && secondsSinceEpoch < std::prev(after)->to) {
        yearCache.lastHit = static_cast<std::size_t>(std::prev(after) - ranges.begin());
        return std::prev(after)->year;
    }
    std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm parts{};
    if (localtime_r(&t, &parts) == nullptr) {
        return 0;
    }
    int year = parts.tm_year + 1900;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr std::int64_t day = 86400;
    constexpr std::size_t MaxRanges = 512;
    std::int64_t yearStart = secondsSinceEpoch - (parts.tm_yday * day + parts.tm_hour * 3600 +
                                                  parts.tm_min * 60 + parts.tm_sec);
    YearRange range{yearStart + 2 * day, yearStart + (leap ? 366 : 365) * day - 2 * day, year};
    // A time within two days of a year's end stays outside every range.
    if (range.from <= secondsSinceEpoch && secondsSinceEpoch < range.to && ranges.size() < MaxRanges) {
        auto place = std::upper_bound(ranges.begin(), ranges.end(), range.from,
                                      [](std::int64_t from, const YearRange& r) { return from < r.from; });
        ranges.insert(place, range);
    }
    return year;
}
