#include "platform/dir_search.h"

#include "platform/keyboard.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <iterator>
#include <string_view>

namespace {

struct ScanRecord {
    bool rootDeviceSet = false;
    dev_t rootDevice = 0;
    // During a scan the last directory read stays open, so that its children
    // (which the depth-first walk reads next) are opened relative to it and
    // the kernel does not resolve the whole path again at every level.
    bool scanning = false;
    int keptFd = -1;
    std::string keptPath;
};

ScanRecord scan;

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

YearCache yearCache;

// A directory's entries are gathered here, in a buffer kept from call to
// call during a scan, so a directory costs no regrowth of its own.
std::vector<FoundEntry> listing;

constexpr int OpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

void closeKept() {
    if (scan.keptFd >= 0) {
        close(scan.keptFd);
    }
    scan.keptFd = -1;
    scan.keptPath.clear();
}

// Opens a directory below base.  A path of PATH_MAX or more is opened
// component group by component group, each group shorter than PATH_MAX,
// holding at most two descriptors at a time.
int openBelow(int base, std::string_view path) {
    if (path.empty()) {
        path = ".";
    }
    if (path.size() < PATH_MAX) {
        return openat(base, std::string(path).c_str(), OpenFlags);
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
        int next = openat(current, std::string(group).c_str(), OpenFlags);
        if (owned) {
            close(current);
        }
        if (next < 0) {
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

int openDirectory(std::string_view dir) {
    dir = trimDirectory(dir);
    if (scan.scanning && scan.keptFd >= 0 && !scan.keptPath.empty()) {
        std::string_view kept = scan.keptPath;
        std::size_t n = kept.size();
        if (dir.size() > n && dir.compare(0, n, kept) == 0 && (kept.back() == '/' || dir[n] == '/')) {
            std::string_view rest = dir.substr(kept.back() == '/' ? n : n + 1);
            if (!rest.empty() && rest.front() != '/') {
                return openBelow(scan.keptFd, rest);
            }
        }
    }
    return openBelow(AT_FDCWD, dir);
}

void keepOpen(std::string_view dir, int fd) {
    closeKept();
    scan.keptFd = fd;
    scan.keptPath.assign(trimDirectory(dir));
}

FoundEntry describe(const struct stat& st, std::string name) {
    FoundEntry entry;
    entry.name = std::move(name);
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
        entry.size = static_cast<std::int64_t>(st.st_size);
        entry.regularFile = true;
    } else if (S_ISLNK(st.st_mode)) {
        entry.attribute = 0;
        entry.size = static_cast<std::int64_t>(st.st_size);
    } else {
        entry.attribute = AttributeSystem;
    }
    entry.year = localYear(static_cast<std::int64_t>(st.st_mtime));
    entry.device = static_cast<std::uint64_t>(st.st_dev);
    entry.inode = static_cast<std::uint64_t>(st.st_ino);
    entry.linkCount = static_cast<std::uint64_t>(st.st_nlink);
    return entry;
}

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Adds the entry of this name, unless it vanished since the listing.
void addEntry(std::vector<FoundEntry>& entries, int dirFd, const char* name) {
    struct stat st;
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        entries.push_back(describe(st, name));
    }
}

enum class Listing { Complete, Failed, Interrupted };

// How many entries a listing reads between two looks at the keyboard when
// it may be interrupted: directories smaller than this are always read whole.
constexpr std::size_t EntriesBetweenKeyChecks = 4096;

bool keyStopsListing(bool interruptible, std::size_t count) {
    return interruptible && count % EntriesBetweenKeyChecks == 0 && keyWaiting();
}

#if defined(__linux__)
// The entries of an open directory, read in large blocks straight from the
// kernel (no stream to set up and tear down per directory).
Listing listDirectory(int fd, std::vector<FoundEntry>& entries, bool interruptible) {
    alignas(8) static char block[32768];
    std::size_t seen = 0;
    for (;;) {
        ssize_t length = getdents64(fd, block, sizeof block);
        if (length < 0) {
            return Listing::Failed;
        }
        if (length == 0) {
            return Listing::Complete;
        }
        for (ssize_t at = 0; at < length;) {
            const auto* item = reinterpret_cast<const dirent64*>(block + at);
            at += item->d_reclen;
            if (!isDotOrDotDot(item->d_name)) {
                addEntry(entries, fd, item->d_name);
                if (keyStopsListing(interruptible, ++seen)) {
                    return Listing::Interrupted;
                }
            }
        }
    }
}
#else
Listing listDirectory(int fd, std::vector<FoundEntry>& entries, bool interruptible) {
    int listFd = dup(fd);
    DIR* stream = listFd < 0 ? nullptr : fdopendir(listFd);
    if (stream == nullptr) {
        if (listFd >= 0) {
            close(listFd);
        }
        return Listing::Failed;
    }
    Listing result = Listing::Complete;
    std::size_t seen = 0;
    while (dirent* item = readdir(stream)) {
        if (!isDotOrDotDot(item->d_name)) {
            addEntry(entries, fd, item->d_name);
            if (keyStopsListing(interruptible, ++seen)) {
                result = Listing::Interrupted;
                break;
            }
        }
    }
    closedir(stream);
    return result;
}
#endif

// Closes a descriptor on every way out, a key check ending the program
// included.
struct OpenDirectory {
    int fd;
    explicit OpenDirectory(int descriptor) : fd(descriptor) {}
    ~OpenDirectory() {
        if (fd >= 0) {
            close(fd);
        }
    }
    int release() {
        int kept = fd;
        fd = -1;
        return kept;
    }
    OpenDirectory(const OpenDirectory&) = delete;
    OpenDirectory& operator=(const OpenDirectory&) = delete;
};

// Every entry of the directory, in byte order of the names; empty when the
// directory cannot be opened or read.
Listing readDirectory(std::string_view dir, bool interruptible, std::vector<FoundEntry>& sorted) {
    std::vector<FoundEntry>& scratch = listing;
    scratch.clear();
    sorted.clear();
    OpenDirectory opened(openDirectory(dir));
    if (opened.fd < 0) {
        return Listing::Failed;
    }
    Listing result = listDirectory(opened.fd, scratch, interruptible);
    if (scan.scanning) {
        keepOpen(dir, opened.release());
    }
    if (result != Listing::Complete) {
        scratch.clear();
        return result;
    }
    // Sorting the positions moves each entry once instead of at every swap.
    std::vector<std::uint32_t> order(scratch.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(),
              [](std::uint32_t a, std::uint32_t b) { return scratch[a].name < scratch[b].name; });
    sorted.reserve(scratch.size());
    for (std::uint32_t i : order) {
        sorted.push_back(std::move(scratch[i]));
    }
    return Listing::Complete;
}

// The named entry itself, following a symbolic link.
std::vector<FoundEntry> lookUpEntry(std::string_view pattern) {
    std::vector<FoundEntry> entries;
    std::string_view trimmed = trimDirectory(pattern);
    if (trimmed.empty()) {
        return entries;
    }
    std::size_t slash = trimmed.rfind('/');
    std::string_view last = slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1);
    std::string name(last.empty() ? std::string_view("/") : last);
    struct stat st;
    if (pattern.size() < PATH_MAX) {
        if (stat(std::string(pattern).c_str(), &st) != 0) {
            return entries;
        }
    } else {
        std::string_view parent = slash == std::string_view::npos ? std::string_view(".")
                                  : slash == 0                    ? std::string_view("/")
                                                                  : trimmed.substr(0, slash);
        int fd = openBelow(AT_FDCWD, parent);
        if (fd < 0) {
            return entries;
        }
        int result = fstatat(fd, name.c_str(), &st, 0);
        close(fd);
        if (result != 0) {
            return entries;
        }
    }
    entries.push_back(describe(st, std::move(name)));
    return entries;
}

bool reported(const FoundEntry& entry, std::uint8_t mask) {
    constexpr std::uint8_t special = AttributeHidden | AttributeSystem | AttributeDirectory;
    return (entry.attribute & special & ~mask) == 0;
}

bool endsWithAllPattern(std::string_view pattern) {
    return pattern.size() >= 3 && pattern.substr(pattern.size() - 3) == "*.*";
}

}  // namespace

void setScanRootDevice(const std::string& root) {
    closeKept();
    struct stat st;
    scan.rootDeviceSet = stat(root.empty() ? "." : root.c_str(), &st) == 0;
    if (!scan.rootDeviceSet) {
        // Too long for one path: look it up the way the search opens it.
        int fd = openBelow(AT_FDCWD, root);
        if (fd >= 0) {
            scan.rootDeviceSet = fstat(fd, &st) == 0;
            close(fd);
        }
    }
    scan.rootDevice = scan.rootDeviceSet ? st.st_dev : 0;
    scan.scanning = true;
}

void endDirectoryScan() {
    closeKept();
    scan = ScanRecord{};
    yearCache = YearCache{};
    listing = std::vector<FoundEntry>{};
}

namespace {

int startSearch(const std::string& pattern, std::uint8_t attributeMask, SearchRecord& record,
                bool interruptible) {
    std::string_view text = pattern;
    std::vector<FoundEntry> entries;
    if (endsWithAllPattern(text)) {
        if (readDirectory(text.substr(0, text.size() - 3), interruptible, entries) == Listing::Interrupted) {
            record.snapshot.reset();
            return SearchInterrupted;
        }
    } else {
        entries = lookUpEntry(text);
    }
    record.snapshot = std::make_shared<const std::vector<FoundEntry>>(std::move(entries));
    return findFirstAgain(attributeMask, record);
}

}  // namespace

int findFirst(const std::string& pattern, std::uint8_t attributeMask, SearchRecord& record) {
    return startSearch(pattern, attributeMask, record, false);
}

int findFirstInterruptible(const std::string& pattern, std::uint8_t attributeMask, SearchRecord& record) {
    return startSearch(pattern, attributeMask, record, true);
}

int findFirstAgain(std::uint8_t attributeMask, SearchRecord& record) {
    record.attributeMask = attributeMask;
    record.nextIndex = 0;
    return findNext(record);
}

int findNext(SearchRecord& record) {
    if (!record.snapshot) {
        return SearchNoMoreEntries;
    }
    const std::vector<FoundEntry>& entries = *record.snapshot;
    while (record.nextIndex < entries.size()) {
        const FoundEntry& entry = entries[record.nextIndex++];
        if (reported(entry, record.attributeMask)) {
            record.found = entry;
            return SearchOk;
        }
    }
    return SearchNoMoreEntries;
}

int findNextWithAttribute(SearchRecord& record, std::uint8_t first, std::uint8_t second) {
    if (record.snapshot) {
        const std::vector<FoundEntry>& entries = *record.snapshot;
        while (record.nextIndex < entries.size() && entries[record.nextIndex].attribute != first &&
               entries[record.nextIndex].attribute != second) {
            ++record.nextIndex;
        }
    }
    return findNext(record);
}

int localYear(std::int64_t secondsSinceEpoch) {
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
