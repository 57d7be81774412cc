#include "diskscan/directory_walk.h"

#include <cstdint>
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
    std::string path;      // as the level was entered; its files are recorded under it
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
        setScanRootDevice(root);
    }
    ~WalkScope() {
        endDirectoryScan();
        walk = WalkRecord{};
    }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
};

std::string searchPathOf(const std::string& path) {
    if (!path.empty() && path.back() == '/') {
        return path;
    }
    return path + "/";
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
    if (entry.regularFile && entry.linkCount > 1 &&
        !walk.countedLinks.insert(LinkKey{entry.device, entry.inode}).second) {
        size = 0;
    }
    if (entry.year >= FirstYear && entry.year < FirstYear + YearCount) {
        yearEntry(entry.year - FirstYear + 1).bytes += size;
    }
    addExtension(extensionOf(entry.name), size);
    addDirectory(levelPath, size);
}

// The whole file pass of the top level.
void runFilePass(WalkLevel& level) {
    std::string pattern = searchPathOf(level.path) + "*.*";
    level.passStarted = false;
    while (!usage.scanAborted) {
        int error = level.passStarted ? findNext(level.search)
                                      : findFirstInterruptible(pattern, AttributeMaskAll, level.search);
        pollForEsc();
        // A key typed while a large directory was read cut the read short,
        // so that Esc is seen at once; any other key reads it again, whole.
        if (error == SearchInterrupted && !usage.scanAborted) {
            error = findFirst(pattern, AttributeMaskAll, level.search);
            pollForEsc();
        }
        if (error != SearchOk) {
            break;
        }
        level.passStarted = true;
        if (level.search.found.attribute != AttributeDirectory) {
            countFile(level.search.found, level.path);
        }
    }
}

// One step of the directory pass of the top level.  Returns the path of the
// next subdirectory to walk, or false when the pass is over.  The pass reads
// the snapshot that the file pass took of the same directory.
bool stepDirectoryPass(WalkLevel& level, std::string& child) {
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
    child = searchPathOf(level.path) + level.search.found.name;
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

int findFirstDirectory(const std::string& pattern, SearchRecord& record) {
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
    walk.levels.push_back(WalkLevel{path, {}, PassKind::FilePass, false});
    std::string child;
    while (!walk.levels.empty()) {
        WalkLevel& level = walk.levels.back();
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
        if (stepDirectoryPass(level, child)) {
            walk.levels.push_back(WalkLevel{std::move(child), {}, PassKind::FilePass, false});
        } else {
            walk.levels.pop_back();
        }
    }
}
