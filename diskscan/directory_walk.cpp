#include "diskscan/directory_walk.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "diskscan/walk_export.h"
#include "diskscan/walk_pool.h"
#include "platform/local_year.h"

namespace {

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

// A directory on the walk's way down, and how many of its subdirectories
// have been started.
struct Level {
    WalkNode* node;
    std::size_t pathLength = 0;  // of the walk's path at this level
    std::size_t nextChild = 0;
    bool fed = false;
    bool entered = false;  // in the tree of the tables
};

struct WalkRecord {
    UsageTables& tables;
    const WalkControl& control;
    WalkResult result;
    // A directory's totals on their way into the tree.
    std::vector<ExtensionBytes> extensionShares;
    std::vector<YearBytes> yearShares;
    std::vector<bool> sharedCounted;  // of the directory fed: which of its files of several links count
    // Regular files with several links that were already counted.
    std::unordered_set<LinkKey, LinkKeyHash> countedLinks;
    std::string_view currentPath;
    // The path of the level on top; every level below is the start of it,
    // so each name is held once.
    std::string path;
};

// Tells the progress and asks the stop request; a stop is remembered.
bool pollCaller(WalkRecord& walk) {
    if (walk.control.progress) {
        walk.control.progress(WalkProgress{walk.result.files, walk.result.directories, walk.result.bytes,
                                           walk.currentPath});
    }
    if (!walk.result.stopped && walk.control.stopRequested && walk.control.stopRequested()) {
        walk.result.stopped = true;
    }
    return walk.result.stopped;
}

bool lacksDescriptors(int error) { return error == EMFILE || error == ENFILE; }

// Records that a directory could not be read, or only in part.
void recordUnreadable(WalkRecord& walk, const std::string& path, int error, bool root) {
    if (error == ENOMEM) {
        // Whatever the tables hold now is not the tree.
        throw std::bad_alloc();
    }
    UnreadableDirectories& unreadable = walk.result.unreadable;
    if (unreadable.count == 0) {
        unreadable.firstPath = path;
        unreadable.firstError = error;
        unreadable.rootUnreadable = root;
    }
    ++unreadable.count;
    if (lacksDescriptors(error)) {
        if (unreadable.resourceCount == 0) {
            unreadable.resourcePath = path;
            unreadable.resourceError = error;
        }
        ++unreadable.resourceCount;
    }
}

// Counts what the node's read came to, beside its entries.
void recordOutcome(WalkRecord& walk, const WalkNode& node, bool root) {
    switch (node.outcome) {
    case NodeOutcome::Read:
        if (node.error != 0) {
            recordUnreadable(walk, walk.path, node.error, root);
        }
        walk.result.loops += node.loops;
        walk.result.otherMounts += node.mountPoints;
        break;
    case NodeOutcome::Unreadable:
        recordUnreadable(walk, walk.path, node.error, root);
        break;
    case NodeOutcome::Changed:
        ++walk.result.changed;
        break;
    case NodeOutcome::Interrupted:
        break;
    }
}

// Adds one read directory to the tables, as the file pass of a walk that
// counts its entries one after the other would.
void feedDirectory(WalkRecord& walk, WalkNode& node, std::uint32_t number) {
    DirectorySummary& summary = node.summary;
    std::int64_t bytes = summary.bytes;
    walk.sharedCounted.assign(summary.sharedFiles.size(), false);
    for (std::size_t i = 0; i < summary.sharedFiles.size(); ++i) {
        const SharedFile& file = summary.sharedFiles[i];
        if (!walk.countedLinks.insert(LinkKey{file.device, file.inode}).second) {
            continue;
        }
        walk.sharedCounted[i] = true;
        summary.extensions[file.extension].bytes += file.size;
        if (file.year >= 0) {
            summary.years[static_cast<std::size_t>(file.year)].bytes += file.size;
        }
        bytes += file.size;
    }
    DirectoryTree& tree = walk.tables.tree;
    walk.extensionShares.clear();
    for (const ExtensionShare& share : summary.extensions) {
        walk.extensionShares.push_back(ExtensionBytes{extensionNumber(tree, shareName(summary, share)), share.bytes});
    }
    walk.yearShares.clear();
    for (const YearShare& share : summary.years) {
        walk.yearShares.push_back(YearBytes{share.entry, share.bytes});
    }
    // No two directories of a walk share a path.
    setDirectoryTotals(tree, number, walk.extensionShares, walk.yearShares, summary.countedEntries > 0);
    walk.result.files += summary.files;
    walk.result.excluded += summary.excluded;
    for (const LargeFileCandidate& candidate : summary.largest) {
        if (candidate.shared < 0 || walk.sharedCounted[static_cast<std::size_t>(candidate.shared)]) {
            addLargeFile(walk.result.largestFiles, walk.control.largestFiles, candidate.size, walk.path,
                         std::string_view(summary.largestNames).substr(candidate.nameOffset, candidate.nameLength));
        }
    }
    walk.result.bytes += bytes;
}

// The directory's info and the entries it does not enter, once it is fed.
void exportDirectory(const WalkControl& control, const WalkNode& node, bool root) {
    ScanExportWriter& writer = *control.exportTo;
    const bool readError =
        node.outcome == NodeOutcome::Unreadable || (node.outcome == NodeOutcome::Read && node.error != 0);
    const std::string_view name = root && !control.exportRootName.empty() ? control.exportRootName : node.name;
    const ScanEntry info = enteredDirectory(name, node.detail, readError);
    if (root) {
        writeExportRoot(writer, info);
    } else {
        writeExportEnter(writer, info);
    }
    writeExportEntries(writer, node.summary.exportText);
}

void walkTree(WalkRecord& walk, WalkPool& pool, WalkNode& root) {
    const ListingStop stop = [&walk] { return pollCaller(walk); };
    std::vector<Level> levels;
    walk.path = root.name;
    levels.push_back(Level{&root, walk.path.size()});
    while (!levels.empty()) {
        Level& level = levels.back();
        WalkNode& node = *level.node;
        walk.path.resize(level.pathLength);
        if (!level.fed) {
            walk.currentPath = walk.path;
            if (!takeNode(pool, node, stop, stop)) {
                walk.result.stopped = true;
                break;
            }
            recordOutcome(walk, node, levels.size() == 1);
            const std::uint32_t number = enterDirectory(walk.tables.tree, node.name);
            level.entered = true;
            if (walk.control.exportTo != nullptr) {
                exportDirectory(walk.control, node, levels.size() == 1);
            }
            feedDirectory(walk, node, number);
            ++walk.result.directories;
            const bool stopped = pollCaller(walk);
            releaseNode(pool, node);
            walk.currentPath = {};
            level.fed = true;
            if (stopped) {
                break;
            }
        }
        if (level.nextChild < node.children.size()) {
            WalkNode* child = node.children[level.nextChild++].get();
            appendToWalkPath(walk.path, child->name, false);
            levels.push_back(Level{child, walk.path.size()});
            continue;
        }
        if (level.entered) {
            leaveDirectory(walk.tables.tree);
            if (walk.control.exportTo != nullptr) {
                writeExportLeave(*walk.control.exportTo);
            }
        }
        levels.pop_back();
        if (!levels.empty()) {
            Level& parent = levels.back();
            freeNodes(&pool, std::move(parent.node->children[parent.nextChild - 1]));
        }
    }
}

// The pool, with the root open, for as long as the walk runs.
struct WalkScope {
    WalkPool& pool;
    WalkScope(WalkPool& walkPool, WalkNode& root, int rootFd, int threads) : pool(walkPool) {
        pool.rootFd = rootFd;
        startWalkPool(pool, root, threads > 1 ? threads : 0);
    }
    ~WalkScope() {
        stopWalkPool(pool);
        closeDirectory(pool.rootFd);
    }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
};

struct NodesScope {
    std::unique_ptr<WalkNode> root = std::make_unique<WalkNode>();
    NodesScope() = default;
    ~NodesScope() { freeNodes(nullptr, std::move(root)); }
    NodesScope(const NodesScope&) = delete;
    NodesScope& operator=(const NodesScope&) = delete;
};

}  // namespace

void addLargeFile(std::vector<LargeFile>& largest, std::size_t keep, std::int64_t bytes, std::string_view directory,
                  std::string_view name) {
    if (bytes <= 0 || keep == 0 || (largest.size() == keep && bytes <= largest.back().bytes)) {
        return;
    }
    auto place = std::upper_bound(largest.begin(), largest.end(), bytes,
                                  [](std::int64_t size, const LargeFile& file) { return size > file.bytes; });
    std::string path(directory);
    appendToWalkPath(path, name, false);
    largest.insert(place, LargeFile{std::move(path), bytes});
    if (largest.size() > keep) {
        largest.pop_back();
    }
}

WalkResult walkDirectory(const std::string& root, UsageTables& tables, const WalkControl& control) {
    WalkRecord walk{tables, control, {}, {}, {}, {}, {}, {}, {}};
    clearDirectoryTree(tables.tree);
    // Whatever the threads read ahead of a stopped walk goes only after they
    // are gone, also when the stop request ends the program.
    NodesScope nodes;
    nodes.root->name = root;
    WalkPool pool;
    // Before the first reader starts: the zone's file is opened once, here.
    loadLocalZone();
    const OpenedDirectory opened = openScanRoot(root, control.sizeKind, pool.rules);
    if (opened.outcome != OpenOutcome::Opened) {
        walk.path = root;
        recordUnreadable(walk, root, opened.error, true);
        ++walk.result.directories;
        if (control.exportTo != nullptr) {
            ScanEntry info;
            info.name = control.exportRootName.empty() ? std::string_view(root) : control.exportRootName;
            info.readError = true;
            writeExportRoot(*control.exportTo, info);
        }
        enterDirectory(tables.tree, root);
        leaveAllDirectories(tables.tree);
        fillFolderTables(tables, 0);
        tables.scanAborted = false;
        return walk.result;
    }
    nodes.root->identity = pool.rules.root;
    pool.rules.keepDetails = control.exportTo != nullptr;
    pool.rules.leftOut = control.leftOut;
    pool.exclusions = control.exclusions;
    pool.largestFiles = control.largestFiles;
    if (pool.rules.keepDetails && !describeDirectory(opened.fd, nodes.root->detail)) {
        nodes.root->detail.device = pool.rules.root.device;
    }
    pool.rules.lookUpThreads = std::max(control.threads, 1);
    {
        WalkScope scope(pool, *nodes.root, opened.fd, control.threads);
        walkTree(walk, pool, *nodes.root);
        std::lock_guard<std::mutex> held(pool.lock);
        walk.result.threadsShed = pool.threadsShed;
    }
    leaveAllDirectories(tables.tree);
    fillFolderTables(tables, 0);
    tables.scanAborted = walk.result.stopped;
    return walk.result;
}
