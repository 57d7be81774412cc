#include "diskscan/directory_walk.h"

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/dir_search.h"

namespace {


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
    UsageTables& tables;
    const WalkControl& control;
    WalkResult result;
};

// Ends the directory search's scan however the walk ends (the stop request
// may end the program).
struct ScanScope {
    explicit ScanScope(const std::string& root) { setScanRootDevice(root); }
    ~ScanScope() { endDirectoryScan(); }
    ScanScope(const ScanScope&) = delete;
    ScanScope& operator=(const ScanScope&) = delete;
};

// Adds a name to the walk's path as the level below the top one: after the
// top's search path (its path with "/" appended unless it ends with one).
void appendToPath(WalkRecord& walk, std::string_view name) {
    if (walk.path.empty() || walk.path.back() != '/') {
        walk.path.push_back('/');
    }
    walk.path.append(name);
}

// Asks the stop request once; a stop is remembered for the rest of the walk.
void pollForStop(WalkRecord& walk) {
    if (!walk.result.stopped && walk.control.stopRequested && walk.control.stopRequested()) {
        walk.result.stopped = true;
    }
}

void countFile(WalkRecord& walk, const FoundEntry& entry, const std::string& levelPath) {
    std::int64_t size = entry.size;
    if (entry.severalLinks && !walk.countedLinks.insert(LinkKey{entry.device, entry.inode}).second) {
        size = 0;
    }
    if (entry.year >= FirstYear && entry.year < FirstYear + YearCount) {
        yearEntry(walk.tables, entry.year - FirstYear + 1).bytes += size;
    }
    addExtension(walk.tables, extensionOf(entry.name), size);
    addDirectory(walk.tables, levelPath, size);
}

bool lacksResources(int error) { return error == EMFILE || error == ENFILE || error == ENOMEM; }

// Records that the top level's directory could not be read, or only in part.
void recordUnreadable(WalkRecord& walk, int error) {
    bool root = walk.levels.size() == 1;
    // A directory removed, or replaced by a file or a link, since its parent
    // was read is simply no longer part of the tree.
    if (!root && (error == ENOENT || error == ENOTDIR || error == ELOOP)) {
        return;
    }
    UnreadableDirectories& unreadable = walk.result.unreadable;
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
int searchTopDirectory(WalkRecord& walk, WalkLevel& level, bool interruptible) {
    std::size_t length = walk.path.size();
    appendToPath(walk, "*.*");
    int error = interruptible ? findFirstInterruptible(walk.path, AttributeMaskAll, level.search)
                              : findFirst(walk.path, AttributeMaskAll, level.search);
    walk.path.resize(length);
    return error;
}

// The first search of the file pass.  A key typed while a large directory
// was read cut the read short, so that the stop request is asked at once;
// when it does not stop the walk, the directory is read again, whole.
int startFilePass(WalkRecord& walk, WalkLevel& level) {
    int error = searchTopDirectory(walk, level, true);
    pollForStop(walk);
    if (error == SearchInterrupted && !walk.result.stopped) {
        error = searchTopDirectory(walk, level, false);
        pollForStop(walk);
    }
    if (error != SearchInterrupted && level.search.systemError != 0) {
        recordUnreadable(walk, level.search.systemError);
    }
    return error;
}

// The whole file pass of the top level.
void runFilePass(WalkRecord& walk, WalkLevel& level) {
    level.passStarted = false;
    while (!walk.result.stopped) {
        int error = SearchOk;
        if (level.passStarted) {
            error = findNext(level.search);
            pollForStop(walk);
        } else {
            error = startFilePass(walk, level);
        }
        if (error != SearchOk) {
            break;
        }
        level.passStarted = true;
        if (level.search.found.attribute != AttributeDirectory) {
            countFile(walk, level.search.found, walk.path);
        }
    }
}

// One step of the directory pass of the top level.  Puts the next
// subdirectory to walk on the walk's path, or returns false when the pass
// is over.  The pass reads the snapshot that the file pass took of the same
// directory.
bool stepDirectoryPass(WalkRecord& walk, WalkLevel& level) {
    if (walk.result.stopped) {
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
    pollForStop(walk);
    if (error != SearchOk) {
        return false;
    }
    level.passStarted = true;
    appendToPath(walk, level.search.found.name);
    return true;
}

}  // namespace

std::string_view extensionOf(std::string_view name) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return "   ";
    }
    return name.substr(dot + 1);
}

WalkResult walkDirectory(const std::string& root, UsageTables& tables, const WalkControl& control) {
    ScanScope scope(root);
    WalkRecord walk{root, {}, {}, tables, control, {}};
    rebuildUsageIndexes(tables);
    walk.levels.push_back(WalkLevel{walk.path.size(), {}, PassKind::FilePass, false});
    while (!walk.levels.empty()) {
        WalkLevel& level = walk.levels.back();
        walk.path.resize(level.pathLength);
        if (level.pass == PassKind::FilePass) {
            runFilePass(walk, level);
            if (walk.result.stopped) {
                walk.levels.pop_back();
                continue;
            }
            level.pass = PassKind::DirectoryPass;
            level.passStarted = false;
            continue;
        }
        if (stepDirectoryPass(walk, level)) {
            walk.levels.push_back(WalkLevel{walk.path.size(), {}, PassKind::FilePass, false});
        } else {
            walk.levels.pop_back();
        }
    }
    tables.scanAborted = walk.result.stopped;
    return walk.result;
}
