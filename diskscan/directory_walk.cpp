#include "diskscan/directory_walk.h"

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/key_loop.h"
#include "diskscan/usage_tables.h"
#include "platform/keyboard.h"

namespace {

constexpr std::uint8_t EscKey = 27;
constexpr std::uint8_t ReadOnlyDirectory = AttributeDirectory | AttributeReadOnly;

struct WalkLevel {
    // The level's path is the walk's path up to this length; its files are
    // recorded under it.
    std::size_t pathLength = 0;
    SearchRecord search;   // belongs to the level: children search while it is open
    PassKind pass = PassKind::FilePass;
    bool passStarted = false;
};

struct LinkKey {
    std::uint64_t device;
    std::uint64_t inode;
    bool operator==(const LinkKey&) const = default;
};

struct LinkKeyHash {
    std::size_t operator()(const LinkKey& key) const {
        return std::hash<std::uint64_t>{}(key.inode * 0x9E3779B97F4A7C15ULL ^ key.device);
    }
};

struct WalkRecord {
    // The path of the level on top, the root as it was passed in first.  The
    // path of every level below is the start of it, so each name is held
    // once and the walk's memory grows with the depth, not with its square.
    std::string path;
    std::vector<WalkLevel> levels;  // the walk's stack, root first
    // Regular files with several links that were already counted.
    std::unordered_set<LinkKey, LinkKeyHash> countedLinks;
};

WalkRecord walk;

// Clears the walk's own state however the walk ends (a key read during it
// may end the program).
struct WalkScope {
    explicit WalkScope(const std::string& root) {
        walk = WalkRecord{};
        walk.path = root;
        setScanRootDevice(root);
    }
    ~WalkScope() {
        endDirectoryScan();
        walk = WalkRecord{};
    }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
};

// Adds a name to the walk's path as the level below the top one: after the
// top's search path (its path with "/" appended unless it ends with one).
void appendToPath(std::string_view name) {
    if (walk.path.empty() || walk.path.back() != '/') {
        walk.path.push_back('/');
    }
    walk.path.append(name);
}

bool isWalkedDirectory(std::uint8_t attribute) {
    return attribute == AttributeDirectory || attribute == ReadOnlyDirectory;
}

// A key typed during the walk is read and dropped; Esc stops the walk.
// While --keys keys are left, waitKey would hand out one of those instead
// of the typed key, so the typed key is read here directly: the script is
// only for the waits between screens.
void pollForEsc() {
    if (!keyWaiting()) {
        return;
    }
    std::uint8_t code = 0;
    if (scriptedKeysLeft() && !quitRequested()) {
        code = readKey();
        if (code == 0) {
            code = readKey();
        }
    } else {
        code = waitKey();
    }
    if (code == EscKey) {
        usage.scanAborted = true;
    }
}

void countFile(const FoundEntry& entry, const std::string& levelPath) {
    std::int64_t size = entry.size;
    if (entry.severalLinks && !walk.countedLinks.insert(LinkKey{entry.device, entry.inode}).second) {
        size = 0;
    }
    if (entry.year >= FirstYear && entry.year < FirstYear + YearCount) {
        yearEntry(entry.year - FirstYear + 1).bytes += size;
    }
    addExtension(extensionOf(entry.name), size);
    addDirectory(levelPath, size);
}

bool lacksResources(int error) { return error == EMFILE || error == ENFILE || error == ENOMEM; }

// Records that the top level's directory could not be read, or only in part.
void recordUnreadable(int error) {
    bool root = walk.levels.size() == 1;
    // A directory removed, or replaced by a file or a link, since its parent
    // was read is simply no longer part of the tree.
    if (!root && (error == ENOENT || error == ENOTDIR || error == ELOOP)) {
        return;
    }
    UnreadableDirectories& unreadable = usage.unreadable;
    if (unreadable.count == 0) {
        unreadable.firstPath = walk.path;
        unreadable.firstError = error;
        unreadable.rootUnreadable = root;
    }
    ++unreadable.count;
    if (lacksResources(error) && unreadable.resourceError == 0) {
        unreadable.resourcePath = walk.path;
        unreadable.resourceError = error;
    }
}

// The first-match search over every entry of the top level's directory: its
// search path followed by "*.*", put on the end of the walk's path for the
// call.
int searchTopDirectory(WalkLevel& level, bool interruptible) {
    std::size_t length = walk.path.size();
    appendToPath("*.*");
    int error = interruptible ? findFirstInterruptible(walk.path, AttributeMaskAll, level.search)
                              : findFirst(walk.path, AttributeMaskAll, level.search);
    walk.path.resize(length);
    return error;
}

// The first search of the file pass.  A key typed while a large directory
// was read cut the read short, so that Esc is seen at once; any other key
// reads it again, whole.
int startFilePass(WalkLevel& level) {
    int error = searchTopDirectory(level, true);
    pollForEsc();
    if (error == SearchInterrupted && !usage.scanAborted) {
        error = searchTopDirectory(level, false);
        pollForEsc();
    }
    if (error != SearchInterrupted && level.search.systemError != 0) {
        recordUnreadable(level.search.systemError);
    }
    return error;
}

// The whole file pass of the top level.
void runFilePass(WalkLevel& level) {
    level.passStarted = false;
    while (!usage.scanAborted) {
        int error = SearchOk;
        if (level.passStarted) {
            error = findNext(level.search);
            pollForEsc();
        } else {
            error = startFilePass(level);
        }
        if (error != SearchOk) {
            break;
        }
        level.passStarted = true;
        if (level.search.found.attribute != AttributeDirectory) {
            countFile(level.search.found, walk.path);
        }
    }
}

// One step of the directory pass of the top level.  Puts the next
// subdirectory to walk on the walk's path, or returns false when the pass
// is over.  The pass reads the snapshot that the file pass took of the same
// directory.
bool stepDirectoryPass(WalkLevel& level) {
    if (usage.scanAborted) {
        return false;
    }
    int error = SearchOk;
    if (level.passStarted) {
        error = findNextDirectory(level.search);
    } else {
        // The directory pass steps through the file pass's snapshot of the
        // same directory instead of reading it again.
        error = findFirstAgain(AttributeDirectory, level.search);
        if (error == SearchOk && !isWalkedDirectory(level.search.found.attribute)) {
            error = findNextDirectory(level.search);
        }
    }
    pollForEsc();
    if (error != SearchOk) {
        return false;
    }
    level.passStarted = true;
    appendToPath(level.search.found.name);
    return true;
}

}  // namespace

std::string extensionOf(const std::string& name) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return "   ";
    }
    return name.substr(dot + 1);
}

int findFirstDirectory(std::string_view pattern, SearchRecord& record) {
    int error = findFirst(pattern, AttributeDirectory, record);
    while (error == SearchOk && !isWalkedDirectory(record.found.attribute)) {
        error = findNext(record);
    }
    return error;
}

int findNextDirectory(SearchRecord& record) {
    return findNextWithAttribute(record, AttributeDirectory, ReadOnlyDirectory);
}

void walkDirectory(const std::string& path) {
    WalkScope scope(path);
    rebuildUsageIndexes();
    usage.unreadable = UnreadableDirectories{};
    walk.levels.push_back(WalkLevel{walk.path.size(), {}, PassKind::FilePass, false});
    while (!walk.levels.empty()) {
        WalkLevel& level = walk.levels.back();
        walk.path.resize(level.pathLength);
        if (level.pass == PassKind::FilePass) {
            runFilePass(level);
            if (usage.scanAborted) {
                walk.levels.pop_back();
                continue;
            }
            level.pass = PassKind::DirectoryPass;
            level.passStarted = false;
            continue;
        }
        if (stepDirectoryPass(level)) {
            walk.levels.push_back(WalkLevel{walk.path.size(), {}, PassKind::FilePass, false});
        } else {
            walk.levels.pop_back();
        }
    }
}
