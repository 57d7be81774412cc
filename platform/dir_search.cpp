#include "platform/dir_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/local_year.h"

namespace {

constexpr int OpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// What the listing keeps of an entry's lstat.
struct EntryStat {
    unsigned mode = 0;
    std::int64_t size = 0;
    std::int64_t blocks = 0;
    std::uint64_t links = 0;
    FileIdentity identity;
    std::int64_t modified = 0;
    bool mountRoot = false;
};

EntryKind kindOf(unsigned mode) {
    if (S_ISREG(mode)) {
        return EntryKind::File;
    }
    if (S_ISDIR(mode)) {
        return EntryKind::Directory;
    }
    return S_ISLNK(mode) ? EntryKind::Link : EntryKind::Other;
}

EntryDetail detailOf(const EntryStat& st) {
    EntryDetail detail;
    detail.length = st.size;
    detail.allocated = st.blocks * 512;
    detail.modified = st.modified;
    detail.device = st.identity.device;
    detail.inode = st.identity.inode;
    detail.links = st.links;
    detail.mode = st.mode;
    detail.kind = kindOf(st.mode);
    return detail;
}

void fromStat(const struct stat& st, EntryStat& out) {
    out.mode = st.st_mode;
    out.size = static_cast<std::int64_t>(st.st_size);
    out.blocks = static_cast<std::int64_t>(st.st_blocks);
    out.links = static_cast<std::uint64_t>(st.st_nlink);
    out.identity = FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    out.modified = static_cast<std::int64_t>(st.st_mtime);
    out.mountRoot = false;
}

#if defined(__linux__) && defined(STATX_ATTR_MOUNT_ROOT)
#define VP_HAVE_STATX 1

void fromStatx(const struct statx& st, EntryStat& out) {
    out.mode = st.stx_mode;
    out.size = static_cast<std::int64_t>(st.stx_size);
    out.blocks = static_cast<std::int64_t>(st.stx_blocks);
    out.links = st.stx_nlink;
    out.identity = FileIdentity{static_cast<std::uint64_t>(makedev(st.stx_dev_major, st.stx_dev_minor)), st.stx_ino};
    out.modified = st.stx_mtime.tv_sec;
    out.mountRoot = (st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
                    (st.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}
#endif

// The entry of dirFd of this name, itself (no link followed); false with
// errno set when it cannot be looked up.  Only a directory needs to say
// whether it is the root of a mount.
bool lookUp(int dirFd, const char* name, bool mayBeDirectory, EntryStat& out) {
#ifdef VP_HAVE_STATX
    if (mayBeDirectory) {
        struct statx st;
        if (statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BASIC_STATS, &st) != 0) {
            return false;
        }
        fromStatx(st, out);
        return true;
    }
#else
    (void)mayBeDirectory;
#endif
    struct stat st;
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    fromStat(st, out);
    return true;
}

// The identity of an open directory.
bool identityOf(int fd, FileIdentity& identity) {
    struct stat st;
    if (fstat(fd, &st) != 0) {
        return false;
    }
    identity = FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    return true;
}

// Opens a path as given, a symbolic link followed anywhere in it.  A path of
// PATH_MAX or more is opened component group by component group, each group
// shorter than PATH_MAX, holding at most two descriptors at a time.
int openPath(std::string_view path) {
    if (path.empty()) {
        path = ".";
    }
    if (path.size() < PATH_MAX) {
        return open(std::string(path).c_str(), OpenFlags);
    }
    int current = AT_FDCWD;
    if (path.front() == '/') {
        current = open("/", OpenFlags);
        if (current < 0) {
            return -1;
        }
        const std::size_t first = path.find_first_not_of('/');
        path.remove_prefix(first == std::string_view::npos ? path.size() : first);
    }
    while (!path.empty()) {
        std::string_view group = path;
        std::string_view rest;
        if (path.size() >= PATH_MAX) {
            const std::size_t cut = path.rfind('/', PATH_MAX - 2);
            if (cut == std::string_view::npos || cut == 0) {
                if (current >= 0) {
                    close(current);
                }
                errno = ENAMETOOLONG;
                return -1;
            }
            group = path.substr(0, cut);
            rest = path.substr(cut + 1);
        }
        const int next = openat(current, std::string(group).c_str(), OpenFlags);
        const int openError = errno;
        if (current >= 0) {
            close(current);
        }
        if (next < 0) {
            errno = openError;
            return -1;
        }
        current = next;
        path = rest;
    }
    return current >= 0 ? current : open(".", OpenFlags);
}

struct Keyed {
    std::uint64_t head;  // the name's first eight bytes (see nameKey)
    std::uint64_t tail;  // the next eight
    std::uint32_t index;
};

// A directory's entries are gathered here, in buffers kept from one read to
// the next, so a directory costs no regrowth of its own.  Each thread has
// its own, by pointer rather than as a thread_local object: a thread's first
// use of such an object makes the C library note its destructor, which ends
// the process when memory has run out; made here, a failed allocation is a
// std::bad_alloc the walk can report.
struct ListingScratch {
    DirectorySnapshot snapshot;
    std::vector<Keyed> order;
    std::vector<ListedEntry> sorted;
    std::vector<EntryDetail> sortedDetails;
};
thread_local ListingScratch* listingScratch = nullptr;

ListingScratch& threadScratch() {
    if (listingScratch == nullptr) {
        listingScratch = new ListingScratch;
    }
    return *listingScratch;
}

std::string_view nameOf(const DirectorySnapshot& snapshot, const ListedEntry& entry) {
    return std::string_view(snapshot.names).substr(entry.nameOffset, entry.nameLength);
}

void clearSnapshot(DirectorySnapshot& snapshot) {
    snapshot.entries.clear();
    snapshot.details.clear();
    snapshot.names.clear();
    snapshot.identities.clear();
    snapshot.mountRoots = 0;
}

// The bytes a file or link counts: its length, or the blocks given to it.
std::int64_t sizeOf(const EntryStat& st, const ScanRules& rules) {
    return rules.sizeKind == SizeKind::Allocated ? st.blocks * 512 : st.size;
}

std::uint32_t addIdentity(DirectorySnapshot& snapshot, const FileIdentity& identity) {
    snapshot.identities.push_back(identity);
    return static_cast<std::uint32_t>(snapshot.identities.size());
}

// Adds the entry described by st under this name.
void addListed(DirectorySnapshot& snapshot, const EntryStat& st, std::string_view name, const ScanRules& rules) {
    ListedEntry entry{};
    const bool readOnly = (st.mode & 0222) == 0;
    if (S_ISDIR(st.mode)) {
        entry.attribute = AttributeDirectory;
        if (readOnly) {
            entry.attribute |= AttributeReadOnly;
        }
        if (st.identity.device != rules.root.device) {
            entry.attribute |= AttributeSystem;
        } else if (st.mountRoot) {
            entry.attribute |= AttributeSystem;
            ++snapshot.mountRoots;
        } else {
            entry.identityNumber = addIdentity(snapshot, st.identity);
        }
    } else if (S_ISREG(st.mode)) {
        entry.attribute = readOnly ? AttributeReadOnly : 0;
        entry.size = sizeOf(st, rules);
        if (st.links > 1) {
            entry.identityNumber = addIdentity(snapshot, st.identity);
        }
    } else if (S_ISLNK(st.mode)) {
        entry.attribute = 0;
        entry.size = sizeOf(st, rules);
    } else {
        entry.attribute = AttributeSystem;
    }
    entry.year = localYear(st.modified);
    // Names are at most 255 bytes; a directory whose names pass 4 GiB cannot
    // be held.
    if (name.size() > UINT16_MAX || snapshot.names.size() + name.size() > UINT32_MAX) {
        throw std::bad_alloc();
    }
    entry.nameOffset = static_cast<std::uint32_t>(snapshot.names.size());
    entry.nameLength = static_cast<std::uint16_t>(name.size());
    if (rules.keepDetails) {
        snapshot.details.push_back(detailOf(st));
    }
    snapshot.names.append(name);
    snapshot.entries.push_back(entry);
}

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Adds the entry of this name, unless it vanished since the listing.  Any
// other failure to look it up is remembered (the first one) in error.
void addEntry(DirectorySnapshot& snapshot, int dirFd, const char* name, bool mayBeDirectory,
              const ScanRules& rules, int& error) {
    EntryStat st;
    if (lookUp(dirFd, name, mayBeDirectory, st)) {
        if (st.identity == rules.leftOut && rules.leftOut.inode != 0) {
            return;
        }
        addListed(snapshot, st, name, rules);
    } else if (errno != ENOENT && error == 0) {
        error = errno;
    }
}

enum class Listing { Complete, Interrupted, Failed };

// How often a long listing asks whether to go on.
constexpr std::size_t EntriesBetweenStopChecks = 1024;

bool listingStopped(const ListingStop* stop, std::size_t count) {
    return stop != nullptr && count % EntriesBetweenStopChecks == 0 && (*stop)();
}

#if defined(__linux__)
// From this many entries on, the rest of a directory's entries are looked
// up by several threads at once, when the rules allow more than one: a
// directory of a million files is then no longer one thread's work.
constexpr std::size_t SharedLookUpFrom = 8192;

// Names read but not yet looked up, one after the other, each with a zero.
struct PendingNames {
    std::string names;
    std::vector<std::uint32_t> offsets;
    std::vector<bool> mayBeDirectory;
};

// What one thread made of its share of the pending names.
struct LookedUp {
    DirectorySnapshot part;
    int error = 0;
    bool outOfMemory = false;
};

void lookUpShare(int fd, const PendingNames& pending, std::size_t from, std::size_t to, const ScanRules& rules,
                 const ListingStop* stop, std::atomic<bool>& stopped, LookedUp& out) {
    try {
        for (std::size_t i = from; i < to && !stopped.load(std::memory_order_relaxed); ++i) {
            addEntry(out.part, fd, pending.names.data() + pending.offsets[i], pending.mayBeDirectory[i], rules,
                     out.error);
            if (stop != nullptr && (i - from + 1) % EntriesBetweenStopChecks == 0 && (*stop)()) {
                stopped = true;
            }
        }
    } catch (const std::bad_alloc&) {
        out.outOfMemory = true;
        stopped = true;
    }
}

// A helper thread's share, and what it made of the thread's own.
void helpLookUp(int fd, const PendingNames& pending, std::size_t from, std::size_t to, const ScanRules& rules,
                std::atomic<bool>& stopped, LookedUp& out) {
    lookUpShare(fd, pending, from, to, rules, nullptr, stopped, out);
    forgetLocalYears();
}

// Puts a share's entries after those the snapshot holds.
void appendPart(DirectorySnapshot& snapshot, const DirectorySnapshot& part) {
    const auto nameBase = static_cast<std::uint32_t>(snapshot.names.size());
    const auto identityBase = static_cast<std::uint32_t>(snapshot.identities.size());
    if (snapshot.names.size() + part.names.size() > UINT32_MAX) {
        throw std::bad_alloc();
    }
    snapshot.names.append(part.names);
    snapshot.identities.insert(snapshot.identities.end(), part.identities.begin(), part.identities.end());
    snapshot.details.insert(snapshot.details.end(), part.details.begin(), part.details.end());
    snapshot.mountRoots += part.mountRoots;
    for (ListedEntry entry : part.entries) {
        entry.nameOffset += nameBase;
        if (entry.identityNumber != 0) {
            entry.identityNumber += identityBase;
        }
        snapshot.entries.push_back(entry);
    }
}

// Looks the pending names up on rules.lookUpThreads threads, the calling
// one among them (it alone asks stop).
Listing lookUpShared(int fd, const PendingNames& pending, DirectorySnapshot& snapshot, const ScanRules& rules,
                     const ListingStop* stop, int& error) {
    const std::size_t count = pending.offsets.size();
    // Past about eight threads the look-ups of one directory only contend.
    constexpr std::size_t MostThreads = 8;
    const std::size_t threads = std::min({static_cast<std::size_t>(rules.lookUpThreads), MostThreads,
                                          std::max<std::size_t>(count / 1024, 1)});
    std::vector<LookedUp> shares(threads);
    std::atomic<bool> stopped{false};
    std::vector<std::thread> helpers;
    auto bound = [count, threads](std::size_t share) { return count * share / threads; };
    for (std::size_t share = 1; share < threads; ++share) {
        try {
            helpers.emplace_back(helpLookUp, fd, std::cref(pending), bound(share), bound(share + 1),
                                 std::cref(rules), std::ref(stopped), std::ref(shares[share]));
        } catch (const std::system_error&) {
            // This share is then looked up by the calling thread after its own.
            break;
        }
    }
    lookUpShare(fd, pending, 0, bound(1), rules, stop, stopped, shares[0]);
    for (std::thread& helper : helpers) {
        helper.join();
    }
    for (std::size_t share = helpers.size() + 1; share < threads; ++share) {
        lookUpShare(fd, pending, bound(share), bound(share + 1), rules, stop, stopped, shares[share]);
    }
    for (const LookedUp& share : shares) {
        if (share.outOfMemory) {
            throw std::bad_alloc();
        }
    }
    if (stopped) {
        return Listing::Interrupted;
    }
    for (const LookedUp& share : shares) {
        if (error == 0) {
            error = share.error;
        }
        appendPart(snapshot, share.part);
    }
    return Listing::Complete;
}

// The entries of an open directory, read in large blocks straight from the
// kernel (no stream to set up and tear down per directory).
Listing listDirectory(int fd, DirectorySnapshot& snapshot, const ScanRules& rules, const ListingStop* stop,
                      int& error) {
    alignas(8) thread_local char block[32768];
    std::size_t seen = 0;
    const bool shared = rules.lookUpThreads > 1;
    PendingNames pending;
    for (;;) {
        const ssize_t length = getdents64(fd, block, sizeof block);
        if (length < 0) {
            error = errno;
            return Listing::Failed;
        }
        if (length == 0) {
            break;
        }
        for (ssize_t at = 0; at < length;) {
            const auto* item = reinterpret_cast<const dirent64*>(block + at);
            at += item->d_reclen;
            if (isDotOrDotDot(item->d_name)) {
                continue;
            }
            const bool mayBeDirectory = item->d_type == DT_DIR || item->d_type == DT_UNKNOWN;
            if (shared && seen >= SharedLookUpFrom) {
                pending.offsets.push_back(static_cast<std::uint32_t>(pending.names.size()));
                pending.names.append(item->d_name);
                pending.names.push_back('\0');
                pending.mayBeDirectory.push_back(mayBeDirectory);
                if (pending.names.size() > UINT32_MAX) {
                    throw std::bad_alloc();
                }
            } else {
                addEntry(snapshot, fd, item->d_name, mayBeDirectory, rules, error);
            }
            if (listingStopped(stop, ++seen)) {
                return Listing::Interrupted;
            }
        }
    }
    if (pending.offsets.empty()) {
        return Listing::Complete;
    }
    return lookUpShared(fd, pending, snapshot, rules, stop, error);
}
#else
Listing listDirectory(int fd, DirectorySnapshot& snapshot, const ScanRules& rules, const ListingStop* stop,
                      int& error) {
    const int listFd = dup(fd);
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
            addEntry(snapshot, fd, item->d_name, true, rules, error);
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

// Eight bytes of a name from its byte at, the first the most significant,
// zeros after the name's end: names whose keys differ are in the order of
// their keys (a name holds no zero byte, so a shorter one that starts
// another comes first, as in byte order).  Read in one load: the names are
// followed by bytes of their own (see sortByName), so a name near their end
// is read whole and masked.
std::uint64_t nameKey(const char* names, const ListedEntry& entry, std::size_t at) {
    if (entry.nameLength <= at) {
        return 0;
    }
    std::uint64_t word;
    std::memcpy(&word, names + entry.nameOffset + at, 8);
    if constexpr (std::endian::native == std::endian::little) {
        word = __builtin_bswap64(word);
    }
    const std::size_t length = entry.nameLength - at;
    if (length < 8) {
        word &= ~(~std::uint64_t{0} >> (8 * length));
    }
    return word;
}

// Sorts the entries in byte order of their names, deciding most
// comparisons by the keys of their first sixteen bytes alone (names of a
// large directory often share their first eight: "file000123").
void sortByName(DirectorySnapshot& snapshot) {
    std::vector<Keyed>& order = threadScratch().order;
    std::vector<ListedEntry>& sorted = threadScratch().sorted;
    std::vector<ListedEntry>& entries = snapshot.entries;
    order.clear();
    if (entries.size() < 2) {
        return;
    }
    // Room after the names for the last key's load, taken off again below.
    const std::size_t namesLength = snapshot.names.size();
    snapshot.names.append(16, '\0');
    const char* names = snapshot.names.data();
    // (Grown to its size at once: a large directory's buffers are pages
    // the kernel has to hand over, each touch of a new one a fault.)
    order.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        order.push_back(
            Keyed{nameKey(names, entries[i], 0), nameKey(names, entries[i], 8), static_cast<std::uint32_t>(i)});
    }
    snapshot.names.resize(namesLength);
    std::sort(order.begin(), order.end(), [&snapshot, &entries](const Keyed& a, const Keyed& b) {
        if (a.head != b.head) {
            return a.head < b.head;
        }
        if (a.tail != b.tail) {
            return a.tail < b.tail;
        }
        return nameOf(snapshot, entries[a.index]) < nameOf(snapshot, entries[b.index]);
    });
    if (!snapshot.details.empty()) {
        std::vector<EntryDetail>& details = threadScratch().sortedDetails;
        details.clear();
        details.reserve(entries.size());
        for (const Keyed& k : order) {
            details.push_back(snapshot.details[k.index]);
        }
        snapshot.details.swap(details);
    }
    sorted.clear();
    sorted.reserve(entries.size());
    for (const Keyed& k : order) {
        sorted.push_back(entries[k.index]);
    }
    entries.swap(sorted);
}

bool vanishedOrReplaced(int error) { return error == ENOENT || error == ENOTDIR || error == ELOOP; }

}  // namespace

OpenedDirectory openScanRoot(std::string_view root, SizeKind sizeKind, ScanRules& rules) {
    rules = ScanRules{};
    rules.sizeKind = sizeKind;
    OpenedDirectory opened;
    opened.fd = openPath(root);
    if (opened.fd < 0) {
        opened.error = errno;
        return opened;
    }
    if (!identityOf(opened.fd, rules.root)) {
        opened.error = errno;
        close(opened.fd);
        opened.fd = -1;
        return opened;
    }
    opened.outcome = OpenOutcome::Opened;
    return opened;
}

FileIdentity identityOfOpenFile(int fd) {
    FileIdentity identity;
    return identityOf(fd, identity) ? identity : FileIdentity{};
}

bool describeDirectory(int fd, EntryDetail& detail) {
    struct stat st;
    if (fstat(fd, &st) != 0) {
        return false;
    }
    EntryStat entry;
    fromStat(st, entry);
    detail = detailOf(entry);
    return true;
}

OpenedDirectory openSubdirectory(int parent, std::string_view name, const FileIdentity& expected) {
    OpenedDirectory opened;
    char buffer[NAME_MAX + 1];
    if (name.size() > NAME_MAX) {
        opened.error = ENAMETOOLONG;
        return opened;
    }
    name.copy(buffer, name.size());
    buffer[name.size()] = '\0';
    const int fd = openat(parent, buffer, OpenFlags | O_NOFOLLOW);
    if (fd < 0) {
        opened.error = errno;
        opened.outcome = vanishedOrReplaced(opened.error) ? OpenOutcome::Changed : OpenOutcome::Failed;
        return opened;
    }
    FileIdentity identity;
    if (!identityOf(fd, identity)) {
        opened.error = errno;
        close(fd);
        return opened;
    }
    if (identity != expected) {
        close(fd);
        opened.outcome = OpenOutcome::Changed;
        return opened;
    }
    opened.fd = fd;
    opened.outcome = OpenOutcome::Opened;
    return opened;
}

void closeDirectory(int fd) {
    if (fd >= 0) {
        close(fd);
    }
}

int readDirectoryListing(int fd, const ScanRules& rules, const ListingStop* stop, int& error,
                         const DirectorySnapshot*& listing) {
    // Read into the thread's scratch buffers, which have grown to the
    // largest directory met, and lent out until the thread's next read.
    DirectorySnapshot& scratch = threadScratch().snapshot;
    clearSnapshot(scratch);
    listing = &scratch;
    error = 0;
    const Listing result = listDirectory(fd, scratch, rules, stop, error);
    if (result != Listing::Complete) {
        clearSnapshot(scratch);
        return result == Listing::Interrupted ? ListingInterrupted : ListingFailed;
    }
    sortByName(scratch);
    return ListingOk;
}

void endDirectoryReading() {
    delete listingScratch;
    listingScratch = nullptr;
    forgetLocalYears();
}

int descriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return 1024;
    }
    return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, INT_MAX));
}

bool isDirectory(std::string_view path) {
    struct stat st;
    if (path.size() < PATH_MAX) {
        return !path.empty() && stat(std::string(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    // Too long for one path: a directory opens as one.
    const int fd = openPath(path);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}
