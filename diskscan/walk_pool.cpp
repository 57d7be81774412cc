#include "diskscan/walk_pool.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <utility>

namespace {

constexpr auto WaitSlice = std::chrono::milliseconds(5);

// Roughly the bytes a read node holds until it is fed.
std::size_t readAheadSize(const WalkNode& node) {
    constexpr std::size_t PerEntry = 64;
    return node.path.size() + node.snapshot.names.size() +
           PerEntry * (static_cast<std::size_t>(node.summary.countedEntries) + node.children.size() + 1);
}

std::string childPath(const std::string& parent, std::string_view name) {
    std::string path;
    path.reserve(parent.size() + 1 + name.size());
    path = parent;
    if (path.empty() || path.back() != '/') {
        path.push_back('/');
    }
    path.append(name);
    return path;
}

// Reads the node's directory and makes the nodes of its subdirectories.
// Runs without the lock: nobody else touches a claimed node until it is
// marked read.
void readNode(WalkNode& node, const ListingStop* stop) {
    try {
        node.status = readDirectorySnapshot(node.path, node.snapshot, stop, node.error);
        if (node.status != SearchOk) {
            return;
        }
        summariseDirectory(node.snapshot, node.summary);
        node.children.reserve(node.summary.subdirectories.size());
        for (std::uint32_t index : node.summary.subdirectories) {
            const ListedEntry& entry = node.snapshot.entries[index];
            auto child = std::make_unique<WalkNode>();
            child->path = childPath(node.path, std::string_view(node.snapshot.names).substr(entry.nameOffset, entry.nameLength));
            node.children.push_back(std::move(child));
        }
        // The entries are done with; only the names stay for the feed.
        std::vector<std::uint32_t>().swap(node.summary.subdirectories);
        std::vector<ListedEntry>().swap(node.snapshot.entries);
        std::vector<FileIdentity>().swap(node.snapshot.links);
    } catch (const std::bad_alloc&) {
        // The directory is then one that could not be read for want of memory.
        node.children.clear();
        node.summary = DirectorySummary{};
        DirectorySnapshot().swap(node.snapshot);
        node.status = SearchNoMoreEntries;
        node.error = ENOMEM;
    }
}

// With the lock held: the node is read; its subdirectories become tasks,
// the first of them on top.
void publish(WalkPool& pool, WalkNode& node) {
    node.read = true;
    node.readAhead = readAheadSize(node);
    pool.bufferedBytes += node.readAhead;
    for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) {
        pool.tasks.push_back(it->get());
    }
    // One thread woken a new task, so that idle threads do not all rush at
    // the lock for one.
    const std::size_t wake = std::min(node.children.size(), pool.threads.size());
    for (std::size_t i = 0; i < wake; ++i) {
        pool.workWaiting.notify_one();
    }
    if (pool.awaited == &node) {
        pool.nodeRead.notify_one();
    }
}

void runReader(WalkPool& pool) {
    setScanRootDevice(pool.root, pool.sizeKind);
    const ListingStop stop = [&pool] { return pool.stopping.load(std::memory_order_relaxed); };
    std::unique_lock<std::mutex> held(pool.lock);
    for (;;) {
        pool.workWaiting.wait(held, [&pool] {
            return pool.finished || (!pool.tasks.empty() && pool.bufferedBytes < pool.bufferLimit);
        });
        if (pool.finished) {
            break;
        }
        WalkNode* node = pool.tasks.back();
        pool.tasks.pop_back();
        node->claimed = true;
        held.unlock();
        readNode(*node, &stop);
        held.lock();
        publish(pool, *node);
    }
    held.unlock();
    endDirectoryScan();
}

}  // namespace

void startWalkPool(WalkPool& pool, int count) {
    pool.threads.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        pool.threads.emplace_back(runReader, std::ref(pool));
    }
}

void stopWalkPool(WalkPool& pool) {
    {
        std::lock_guard<std::mutex> held(pool.lock);
        pool.finished = true;
        pool.stopping.store(true, std::memory_order_relaxed);
    }
    pool.workWaiting.notify_all();
    for (std::thread& thread : pool.threads) {
        thread.join();
    }
    pool.threads.clear();
}

bool takeNode(WalkPool& pool, WalkNode& node, const ListingStop& stop, const ListingStop& wait) {
    std::unique_lock<std::mutex> held(pool.lock);
    if (!node.claimed) {
        // The walk's next node is nearly always the newest task.
        auto it = std::find(pool.tasks.rbegin(), pool.tasks.rend(), &node);
        if (it != pool.tasks.rend()) {
            pool.tasks.erase(std::next(it).base());
        }
        node.claimed = true;
        held.unlock();
        readNode(node, &stop);
        held.lock();
        publish(pool, node);
        return node.status != SearchInterrupted;
    }
    while (!node.read) {
        pool.awaited = &node;
        pool.nodeRead.wait_for(held, WaitSlice);
        if (node.read) {
            break;
        }
        held.unlock();
        bool stopped = wait();
        held.lock();
        if (stopped) {
            pool.awaited = nullptr;
            return false;
        }
    }
    pool.awaited = nullptr;
    return node.status != SearchInterrupted;
}

void releaseNode(WalkPool& pool, WalkNode& node) {
    const std::size_t size = node.readAhead;
    // Its children have their own paths; nothing needs it after the feed.
    // (Swapped with empty ones: a string assigned an empty one keeps its
    // buffer.)
    std::string().swap(node.path);
    DirectorySnapshot().swap(node.snapshot);
    node.summary = DirectorySummary{};
    std::lock_guard<std::mutex> held(pool.lock);
    const bool wasFull = pool.bufferedBytes >= pool.bufferLimit;
    pool.bufferedBytes -= std::min(size, pool.bufferedBytes);
    if (wasFull && pool.bufferedBytes < pool.bufferLimit) {
        pool.workWaiting.notify_all();
    }
}

void freeNodes(std::unique_ptr<WalkNode> node) {
    std::vector<std::unique_ptr<WalkNode>> pending;
    pending.push_back(std::move(node));
    while (!pending.empty()) {
        std::unique_ptr<WalkNode> next = std::move(pending.back());
        pending.pop_back();
        if (next == nullptr) {
            continue;
        }
        for (auto& child : next->children) {
            pending.push_back(std::move(child));
        }
    }
}
