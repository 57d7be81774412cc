#include "diskscan/walk_pool.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <system_error>
#include <utility>

namespace {

constexpr auto WaitSlice = std::chrono::milliseconds(5);

// Roughly the bytes a read node holds until it is fed.
std::size_t readAheadSize(const WalkNode& node) {
    constexpr std::size_t PerEntry = 64;
    return node.name.size() + node.summary.extensionNames.size() +
           PerEntry * (static_cast<std::size_t>(node.summary.countedEntries) + node.children.size() + 1);
}

// Puts the node's path together from the names above it, in a buffer each
// thread keeps: nodes hold only their names, so a deep tree costs no copy
// of the path at every level.  A thread mostly reads a child or a sibling
// of the directory it read last, whose path only grows or changes its last
// name; any other node's path is put together from the root.  Nodes are
// told apart by number, not by address, since a freed node's address may
// come back.
struct PathBuffer {
    std::string path;
    std::uint64_t lastId = 0;        // the node whose path it holds
    std::uint64_t lastParentId = 0;  // and its parent
    std::size_t parentLength = 0;    // the length of the parent's path
    std::vector<const WalkNode*> chain;
};

const std::string& pathOf(const WalkNode& node) {
    thread_local PathBuffer buffer;
    const WalkNode* parent = node.parent;
    if (parent != nullptr && (parent->id == buffer.lastId || parent->id == buffer.lastParentId)) {
        if (parent->id == buffer.lastParentId) {
            buffer.path.resize(buffer.parentLength);
        }
        buffer.parentLength = buffer.path.size();
    } else {
        buffer.chain.clear();
        for (const WalkNode* at = parent; at != nullptr; at = at->parent) {
            buffer.chain.push_back(at);
        }
        buffer.path.clear();
        for (auto it = buffer.chain.rbegin(); it != buffer.chain.rend(); ++it) {
            appendToWalkPath(buffer.path, (*it)->name, it == buffer.chain.rbegin());
        }
        buffer.parentLength = buffer.path.size();
    }
    appendToWalkPath(buffer.path, node.name, parent == nullptr);
    buffer.lastId = node.id;
    buffer.lastParentId = parent != nullptr ? parent->id : 0;
    return buffer.path;
}

// Reads the node's directory and makes the nodes of its subdirectories.
// Runs without the lock: nobody else touches a claimed node until it is
// marked read.
void readNode(WalkNode& node, const ListingStop* stop) {
    try {
        const DirectorySnapshot* listing = nullptr;
        node.status = readDirectoryListing(pathOf(node), stop, node.error, listing);
        if (node.status != SearchOk) {
            return;
        }
        summariseDirectory(*listing, node.summary);
        node.children.reserve(node.summary.subdirectories.size());
        for (std::uint32_t index : node.summary.subdirectories) {
            const ListedEntry& entry = listing->entries[index];
            auto child = std::make_unique<WalkNode>();
            child->name = std::string_view(listing->names).substr(entry.nameOffset, entry.nameLength);
            child->parent = &node;
            child->indexInParent = static_cast<std::uint32_t>(node.children.size());
            child->depth = node.depth + 1;
            node.children.push_back(std::move(child));
        }
        std::vector<std::uint32_t>().swap(node.summary.subdirectories);
    } catch (const std::bad_alloc&) {
        // The directory is then one that could not be read for want of memory.
        node.children.clear();
        node.summary = DirectorySummary{};
        node.status = SearchNoMoreEntries;
        node.error = ENOMEM;
    }
}

// True when a comes before b in the walk's depth-first order.  Neither may
// have been fed, so that every node above them is still there.
bool walkedBefore(const WalkNode* a, const WalkNode* b) {
    const WalkNode* x = a;
    const WalkNode* y = b;
    while (x->depth > y->depth) {
        x = x->parent;
    }
    while (y->depth > x->depth) {
        y = y->parent;
    }
    if (x == y) {
        return a->depth < b->depth;
    }
    while (x->parent != y->parent) {
        x = x->parent;
        y = y->parent;
    }
    return x->indexInParent < y->indexInParent;
}

// The heap's order: the task the walk meets first is on top.
bool walkedLater(const WalkNode* a, const WalkNode* b) { return walkedBefore(b, a); }

WalkNode* takeFirstTask(WalkPool& pool) {
    std::pop_heap(pool.tasks.begin(), pool.tasks.end(), walkedLater);
    WalkNode* node = pool.tasks.back();
    pool.tasks.pop_back();
    return node;
}

// With the lock held: the node is read; its subdirectories become tasks.
// A reading thread keeps the first of them for itself (it comes next in the
// walk's order, and opens below the directory the thread has just read)
// unless the read-ahead is full; it is returned claimed.
WalkNode* publish(WalkPool& pool, WalkNode& node, bool keepFirst) {
    node.readAhead = readAheadSize(node);
    pool.bufferedBytes += node.readAhead;
    WalkNode* kept = nullptr;
    for (const auto& child : node.children) {
        if (keepFirst && kept == nullptr && pool.bufferedBytes < pool.bufferLimit) {
            kept = child.get();
            kept->claimed = true;
            continue;
        }
        pool.tasks.push_back(child.get());
        std::push_heap(pool.tasks.begin(), pool.tasks.end(), walkedLater);
    }
    // One idle thread woken a new task, so that they do not all rush at the
    // lock for one.
    const std::size_t added = node.children.size() - (kept != nullptr ? 1 : 0);
    for (std::size_t i = 0; i < std::min(added, pool.idleThreads); ++i) {
        pool.workWaiting.notify_one();
    }
    const bool awaited = pool.awaited == &node;
    // Last: once it is marked read the walk may feed the node and free it
    // without the lock, so nothing here touches it after this.
    node.read.store(true, std::memory_order_release);
    if (awaited) {
        pool.nodeRead.notify_one();
    }
    return kept;
}

void runReader(WalkPool& pool) {
    setScanRootDevice(pool.root, pool.sizeKind);
    const ListingStop stop = [&pool] { return pool.stopping.load(std::memory_order_relaxed); };
    std::unique_lock<std::mutex> held(pool.lock);
    WalkNode* next = nullptr;
    for (;;) {
        if (next == nullptr) {
            ++pool.idleThreads;
            pool.workWaiting.wait(held, [&pool] {
                return pool.finished || (!pool.tasks.empty() && pool.bufferedBytes < pool.bufferLimit);
            });
            --pool.idleThreads;
            if (pool.finished) {
                break;
            }
            next = takeFirstTask(pool);
            next->claimed = true;
        } else if (pool.finished) {
            break;
        }
        WalkNode* node = next;
        held.unlock();
        readNode(*node, &stop);
        held.lock();
        next = publish(pool, *node, true);
    }
    held.unlock();
    endDirectoryScan();
}

}  // namespace

void appendToWalkPath(std::string& path, std::string_view name, bool root) {
    if (!root && (path.empty() || path.back() != '/')) {
        path.push_back('/');
    }
    path.append(name);
}

void startWalkPool(WalkPool& pool, int count) {
    pool.threads.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        try {
            pool.threads.emplace_back(runReader, std::ref(pool));
        } catch (const std::system_error&) {
            // Fewer threads read ahead; the walk reads what they do not.
            break;
        }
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
    // Mostly a thread has read the node already: no lock is needed then.
    if (node.read.load(std::memory_order_acquire)) {
        return node.status != SearchInterrupted;
    }
    std::unique_lock<std::mutex> held(pool.lock);
    if (!node.claimed) {
        // Every node before it in the walk's order has been fed, so a node
        // nobody has claimed is the first task.
        if (!pool.tasks.empty() && pool.tasks.front() == &node) {
            takeFirstTask(pool);
        } else if (auto it = std::find(pool.tasks.begin(), pool.tasks.end(), &node); it != pool.tasks.end()) {
            pool.tasks.erase(it);
            std::make_heap(pool.tasks.begin(), pool.tasks.end(), walkedLater);
        }
        node.claimed = true;
        held.unlock();
        readNode(node, &stop);
        held.lock();
        publish(pool, node, false);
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
    // (A string assigned an empty one keeps its buffer.)
    std::string().swap(node.summary.extensionNames);
    node.summary = DirectorySummary{};
    const std::size_t before = pool.bufferedBytes.fetch_sub(size);
    if (before >= pool.bufferLimit && before - size < pool.bufferLimit) {
        // The threads that stopped for a full read-ahead go on; the lock
        // makes sure none is between its look at the size and its wait.
        std::lock_guard<std::mutex> held(pool.lock);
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
