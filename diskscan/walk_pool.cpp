#include "diskscan/walk_pool.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <system_error>
#include <utility>

#include "diskscan/directory_tree.h"
#include "diskscan/walk_export.h"

namespace {

constexpr auto WaitSlice = std::chrono::milliseconds(5);

bool lacksDescriptors(int error) { return error == EMFILE || error == ENFILE; }

// Roughly the bytes a read node holds until it is fed.
std::size_t readAheadSize(const WalkNode& node) {
    constexpr std::size_t PerEntry = 64;
    return node.name.size() + node.summary.extensionNames.size() + node.summary.exportText.size() +
           node.summary.largestNames.size() +
           PerEntry * (static_cast<std::size_t>(node.summary.countedEntries) + node.children.size() + 1);
}

// Closes a descriptor of the walk's, unless it is the root's, which stays
// open until the walk ends.
void letGo(const WalkPool& pool, int fd) {
    if (fd != pool.rootFd) {
        closeDirectory(fd);
    }
}

// Takes a use of the node's kept descriptor; false when it has none (any
// more).
bool acquire(WalkNode& node) {
    if (!node.keptOpen) {
        return false;
    }
    std::uint32_t users = node.users.load(std::memory_order_acquire);
    while (users > 0) {
        if (node.users.compare_exchange_weak(users, users + 1, std::memory_order_acq_rel)) {
            return true;
        }
    }
    return false;
}

// Gives a use back; the last one closes the descriptor.
void release(WalkPool& pool, WalkNode& node) {
    if (node.users.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        letGo(pool, node.fd);
        pool.keptDescriptors.fetch_sub(1, std::memory_order_relaxed);
    }
}

// After the read: the descriptor stays open for the subdirectories when
// there are any and the budget allows.
void keepForChildren(WalkPool& pool, WalkNode& node, int fd) {
    if (node.parent == nullptr) {
        return;  // the root's stays open anyway
    }
    if (!node.children.empty() &&
        pool.keptDescriptors.fetch_add(1, std::memory_order_relaxed) < pool.descriptorBudget.load()) {
        node.fd = fd;
        node.users.store(static_cast<std::uint32_t>(node.children.size()), std::memory_order_release);
        node.keptOpen = true;
        return;
    }
    if (!node.children.empty()) {
        pool.keptDescriptors.fetch_sub(1, std::memory_order_relaxed);
    }
    letGo(pool, fd);
}

// The nodes on the way down to a directory, the deepest first; each thread
// has its own (by pointer, see threadScratch in directory_summary.cpp).
thread_local std::vector<WalkNode*>* threadRoute = nullptr;

// The subdirectories of the directory a thread has just summarised; each
// thread has its own, likewise.
thread_local std::vector<std::uint32_t>* threadSubdirectories = nullptr;

// Lets go of everything the calling thread kept for reading directories.
void endReading() {
    delete threadRoute;
    threadRoute = nullptr;
    delete threadSubdirectories;
    threadSubdirectories = nullptr;
    endSummaries();
    endDirectoryReading();
}

// Opens the node's directory: from its parent's descriptor when the parent
// kept it, else name by name from the nearest directory above that did.
// Every step is checked against the identity the listing above it saw.
OpenedDirectory openNode(WalkPool& pool, WalkNode& target) {
    if (target.parent == nullptr) {
        // The root, read through its own descriptor (nothing else reads
        // from it; the others only open from it).
        return OpenedDirectory{pool.rootFd, OpenOutcome::Opened, 0};
    }
    if (threadRoute == nullptr) {
        threadRoute = new std::vector<WalkNode*>;
    }
    std::vector<WalkNode*>& route = *threadRoute;
    route.clear();
    route.push_back(&target);
    WalkNode* base = target.parent;
    while (base->parent != nullptr && !acquire(*base)) {
        route.push_back(base);
        base = base->parent;
    }
    int current = base->fd;
    OpenedDirectory opened{current, OpenOutcome::Opened, 0};
    for (auto it = route.rbegin(); it != route.rend(); ++it) {
        const WalkNode& next = **it;
        opened = openSubdirectory(current, next.name, next.identity);
        if (it == route.rbegin()) {
            if (base->parent != nullptr) {
                release(pool, *base);
            }
        } else {
            closeDirectory(current);
        }
        if (opened.outcome != OpenOutcome::Opened) {
            // A directory above the target that is not what it was leaves
            // the target out of the tree.
            return opened;
        }
        current = opened.fd;
    }
    return opened;
}

// A directory is looked for among the nodes above it when it lies fewer
// than this many levels below the root.  Deeper, it is looked for among the
// identities of the top levels (the sorted ones its anchor keeps) and then
// by identity among the nodes that deep, each of which is indexed.  So a
// tree of ordinary depth takes no lock for it, and a deep one no walk along
// its path for each directory.
constexpr std::uint32_t NearLevels = 64;

bool indexedByIdentity(const WalkNode& node) { return node.depth >= NearLevels; }

bool identityBefore(const FileIdentity& a, const FileIdentity& b) {
    return a.device != b.device ? a.device < b.device : a.inode < b.inode;
}

// The identities of the anchor and of every node above it, sorted.
std::unique_ptr<std::vector<FileIdentity>> topIdentities(const WalkNode& anchor) {
    auto identities = std::make_unique<std::vector<FileIdentity>>();
    identities->reserve(NearLevels);
    for (const WalkNode* at = &anchor; at != nullptr; at = at->parent) {
        identities->push_back(at->identity);
    }
    std::sort(identities->begin(), identities->end(), identityBefore);
    return identities;
}

// A subdirectory of node with this identity would be a directory on its own
// path.  For a node that deep (indexedByIdentity), with the identities lock
// held.
bool onOwnPath(WalkPool& pool, const WalkNode& node, const FileIdentity& identity) {
    if (!indexedByIdentity(node)) {
        for (const WalkNode* at = &node; at != nullptr; at = at->parent) {
            if (at->identity == identity) {
                return true;
            }
        }
        return false;
    }
    const std::vector<FileIdentity>& top = *node.anchor->topIdentities;
    if (std::binary_search(top.begin(), top.end(), identity, identityBefore)) {
        return true;
    }
    return pool.liveNodes.any(identity, [&node](const WalkNode* same) {
        for (const WalkNode* up = &node; up != nullptr && up->depth >= same->depth; up = up->parent) {
            if (up == same) {
                return true;
            }
        }
        return false;
    });
}

// Makes the nodes of the subdirectories the listing holds, leaving out any
// that is a directory on its own path.
void makeChildren(WalkPool& pool, WalkNode& node, const DirectorySnapshot& listing,
                  const std::vector<std::uint32_t>& subdirectories, std::vector<std::uint32_t>& loops) {
    if (subdirectories.empty()) {
        return;
    }
    node.children.reserve(subdirectories.size());
    // Each subdirectory's share of the node's range of order numbers (none
    // when the node has none, or too narrow a range).
    const std::uint64_t share =
        node.ordered ? (node.orderTo - node.orderFrom - 1) / subdirectories.size() : 0;
    // Children that deep are indexed, and looked for by identity: one lock
    // for them all.
    std::unique_lock<std::mutex> held(pool.identitiesLock, std::defer_lock);
    if (node.depth + 1 >= NearLevels) {
        held.lock();
    }
    for (std::uint32_t index : subdirectories) {
        const ListedEntry& entry = listing.entries[index];
        const FileIdentity& identity = listing.identities[entry.identityNumber - 1];
        if (onOwnPath(pool, node, identity)) {
            ++node.loops;
            loops.push_back(index);
            continue;
        }
        auto child = std::make_unique<WalkNode>();
        child->name = std::string_view(listing.names).substr(entry.nameOffset, entry.nameLength);
        child->identity = identity;
        if (!listing.details.empty()) {
            child->detail = listing.details[index];
        }
        child->parent = &node;
        child->indexInParent = static_cast<std::uint32_t>(node.children.size());
        if (share > 0) {
            child->orderFrom = node.orderFrom + 1 + share * child->indexInParent;
            child->orderTo = child->orderFrom + share;
        } else {
            child->ordered = false;
        }
        child->depth = node.depth + 1;
        if (child->depth + 1 == NearLevels) {
            child->anchor = child.get();
            child->topIdentities = topIdentities(*child);
        } else {
            child->anchor = node.anchor;
        }
        if (indexedByIdentity(*child)) {
            pool.liveNodes.add(identity, child.get());
        }
        node.children.push_back(std::move(child));
    }
}

// With the identities lock held.
void forgetNode(WalkPool& pool, const WalkNode& node) {
    if (!indexedByIdentity(node)) {
        return;
    }
    pool.liveNodes.remove(node.identity, &node);
}

// The node's path as the walk forms it, from the names above it (which are
// all there while it is not fed).
std::string pathOf(const WalkNode& node) {
    std::vector<const WalkNode*> way;
    for (const WalkNode* at = &node; at != nullptr; at = at->parent) {
        way.push_back(at);
    }
    std::string path;
    for (auto it = way.rbegin(); it != way.rend(); ++it) {
        appendToWalkPath(path, (*it)->name, it == way.rbegin());
    }
    return path;
}

enum class ReadResult { Done, NeedsDescriptors };

// Reads the node's directory and makes the nodes of its subdirectories.
// Runs without the pool's lock: nobody else touches a claimed node until it
// is marked read.  Out of descriptors, the pool keeps no more of them, and
// the open is tried once more before the read gives up.
ReadResult readNode(WalkPool& pool, WalkNode& node, const ListingStop* stop) {
    OpenedDirectory opened;
    try {
        opened = openNode(pool, node);
        if (opened.outcome == OpenOutcome::Failed && lacksDescriptors(opened.error)) {
            pool.descriptorBudget.store(0);
            opened = openNode(pool, node);
            if (opened.outcome == OpenOutcome::Failed && lacksDescriptors(opened.error)) {
                return ReadResult::NeedsDescriptors;
            }
        }
    } catch (const std::bad_alloc&) {
        opened = OpenedDirectory{-1, OpenOutcome::Failed, ENOMEM};
    }
    // Opened or not, the parent has one subdirectory fewer to open.
    if (node.parent != nullptr && node.parent->parent != nullptr && node.parent->keptOpen) {
        release(pool, *node.parent);
    }
    switch (opened.outcome) {
    case OpenOutcome::Opened:
        break;
    case OpenOutcome::Changed:
        node.outcome = NodeOutcome::Changed;
        return ReadResult::Done;
    case OpenOutcome::Failed:
        node.outcome = NodeOutcome::Unreadable;
        node.error = opened.error;
        return ReadResult::Done;
    }
    try {
        const DirectorySnapshot* listing = nullptr;
        const int status = readDirectoryListing(opened.fd, pool.rules, stop, node.error, listing);
        if (status == ListingInterrupted) {
            node.outcome = NodeOutcome::Interrupted;
        } else if (status == ListingFailed) {
            node.outcome = NodeOutcome::Unreadable;
        } else {
            node.outcome = NodeOutcome::Read;
            std::vector<std::uint8_t> excluded;
            if (pool.exclusions != nullptr && !pool.exclusions->patterns.empty()) {
                findExcluded(*listing, *pool.exclusions, pathOf(node), excluded);
            }
            if (threadSubdirectories == nullptr) {
                threadSubdirectories = new std::vector<std::uint32_t>;
            }
            summariseDirectory(*listing, node.summary,
                               SummaryOptions{&excluded, pool.largestFiles, threadSubdirectories});
            node.mountPoints = listing->mountRoots;
            std::vector<std::uint32_t> loops;
            makeChildren(pool, node, *listing, *threadSubdirectories, loops);
            if (pool.rules.keepDetails) {
                formatExportEntries(*listing, node.identity.device, loops, excluded, node.summary.exportText);
            }
        }
    } catch (const std::bad_alloc&) {
        // The walk ends with the lack of memory once it comes to this node.
        {
            std::lock_guard<std::mutex> held(pool.identitiesLock);
            for (const auto& child : node.children) {
                forgetNode(pool, *child);
            }
        }
        node.children.clear();
        node.summary = DirectorySummary{};
        node.outcome = NodeOutcome::Unreadable;
        node.error = ENOMEM;
    }
    keepForChildren(pool, node, opened.fd);
    return ReadResult::Done;
}

// True when a comes before b in the walk's depth-first order.  Neither may
// have been fed, so that every node above them is still there.
bool walkedBefore(const WalkNode* a, const WalkNode* b) {
    if (a->ordered && b->ordered) {
        return a->orderFrom < b->orderFrom;
    }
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

// The heap's order: the task the walk meets first is on top.  Tasks whose
// nodes both have order numbers are told apart by them.
bool walkedLater(const WalkPool::Task& a, const WalkPool::Task& b) {
    if (a.order != UINT64_MAX && b.order != UINT64_MAX) {
        return b.order < a.order;
    }
    return walkedBefore(b.node, a.node);
}

WalkNode* takeFirstTask(WalkPool& pool) {
    std::pop_heap(pool.tasks.begin(), pool.tasks.end(), walkedLater);
    WalkNode* node = pool.tasks.back().node;
    pool.tasks.pop_back();
    node->queued = false;
    return node;
}

void pushTask(WalkPool& pool, WalkNode& node) {
    node.queued = true;
    pool.tasks.push_back(WalkPool::Task{node.ordered ? node.orderFrom : UINT64_MAX, &node});
    std::push_heap(pool.tasks.begin(), pool.tasks.end(), walkedLater);
}

// With the lock held: a claimed node goes back among the tasks.
void giveBack(WalkPool& pool, WalkNode& node) {
    node.claimed = false;
    pushTask(pool, node);
    if (pool.awaited == &node) {
        pool.nodeRead.notify_one();
    }
}

// The walk asleep on a node that has been read is woken after this many
// more are.
constexpr std::size_t WakeAfter = 32;

void wakeWalk(WalkPool& pool) {
    pool.awaitedRead = false;
    pool.nodeRead.notify_one();
}

// Who read a node, for what becomes of its subdirectories.
enum class ReadBy { Reader, Walk };

// With the lock held: the node is read; its subdirectories become tasks.
// A reading thread keeps the first of them for itself (it comes next in the
// walk's order, and opens below the directory the thread has just read)
// unless the read-ahead is full; it is returned claimed.  The only
// subdirectory of a node the walk reads itself, or waits for, is left to
// the walk: down a chain of single directories, handing each over from
// thread to thread costs more than reading it.
WalkNode* publish(WalkPool& pool, WalkNode& node, ReadBy readBy) {
    node.readAhead = readAheadSize(node);
    pool.bufferedBytes += node.readAhead;
    WalkNode* kept = nullptr;
    // With no thread left to read ahead, the walk reads every node itself
    // and needs no tasks.
    const bool readers = pool.liveThreads > 0;
    const bool leftToWalk = node.children.size() == 1 &&
                            (readBy == ReadBy::Walk || pool.wanted.load(std::memory_order_relaxed) == &node);
    std::size_t added = 0;
    for (const auto& child : node.children) {
        if (!readers || leftToWalk) {
            break;
        }
        if (readBy == ReadBy::Reader && kept == nullptr && pool.bufferedBytes < pool.bufferLimit) {
            kept = child.get();
            kept->claimed = true;
            continue;
        }
        pushTask(pool, *child);
        ++added;
    }
    // One idle thread woken a new task, so that they do not all rush at the
    // lock for one.
    for (std::size_t i = 0; i < std::min(added, pool.idleThreads); ++i) {
        pool.workWaiting.notify_one();
    }
    const bool awaited = pool.awaited == &node;
    // Last: once it is marked read the walk may feed the node and free it
    // without the lock, so nothing here touches it after this.
    node.read.store(true, std::memory_order_release);
    // The walk asleep on this node is woken once a few more are read, or
    // when this thread has nothing more to go on with: it then feeds them
    // in one go instead of being woken for each.
    if (awaited) {
        pool.awaitedRead = true;
        pool.readSinceAwaited = 0;
    } else if (pool.awaitedRead) {
        ++pool.readSinceAwaited;
    }
    const bool goesIdle = kept == nullptr && (pool.tasks.empty() || pool.bufferedBytes >= pool.bufferLimit);
    if (pool.awaitedRead && (readBy == ReadBy::Walk || goesIdle || pool.readSinceAwaited >= WakeAfter)) {
        wakeWalk(pool);
    }
    return kept;
}

// With the lock held: the thread ends, giving back the node it kept.
void endReader(WalkPool& pool, WalkNode* kept, bool shed) {
    if (kept != nullptr) {
        giveBack(pool, *kept);
        pool.workWaiting.notify_one();
    }
    --pool.liveThreads;
    if (pool.awaitedRead) {
        wakeWalk(pool);
    }
    if (pool.liveThreads == 0) {
        pool.leaveRequests = 0;
    }
    if (shed) {
        ++pool.threadsShed;
    }
    pool.threadEnded.notify_all();
}

template <typename Leave>
void readTasks(WalkPool& pool, std::unique_lock<std::mutex>& held, WalkNode*& next, const ListingStop& stop,
               Leave& leave);

void runReader(WalkPool& pool) {
    const ListingStop stop = [&pool] { return pool.stopping.load(std::memory_order_relaxed); };
    std::unique_lock<std::mutex> held(pool.lock);
    auto leave = [&pool](WalkNode* kept, bool shed) { endReader(pool, kept, shed); };
    WalkNode* next = nullptr;
    try {
        readTasks(pool, held, next, stop, leave);
    } catch (const std::bad_alloc&) {
        // Memory ran out where no node can carry it: the walk ends with it.
        if (!held.owns_lock()) {
            held.lock();
        }
        pool.outOfMemory = true;
        pool.nodeRead.notify_all();
        leave(nullptr, false);
    }
    held.unlock();
    endReading();
}

// A reading thread's round: takes tasks (or keeps the first subdirectory of
// what it read) and reads them until it is to end.  With the lock held on
// the way in and out.
template <typename Leave>
void readTasks(WalkPool& pool, std::unique_lock<std::mutex>& held, WalkNode*& next, const ListingStop& stop,
               Leave& leave) {
    for (;;) {
        if (pool.leaveRequests > 0 && !pool.finished) {
            --pool.leaveRequests;
            leave(next, true);
            break;
        }
        if (next == nullptr) {
            ++pool.idleThreads;
            pool.workWaiting.wait(held, [&pool] {
                return pool.finished || pool.leaveRequests > 0 ||
                       (!pool.tasks.empty() && pool.bufferedBytes < pool.bufferLimit);
            });
            --pool.idleThreads;
            if (pool.finished) {
                leave(nullptr, false);
                break;
            }
            if (pool.leaveRequests > 0) {
                continue;
            }
            next = takeFirstTask(pool);
            next->claimed = true;
        } else if (pool.finished) {
            leave(nullptr, false);
            break;
        }
        WalkNode* node = next;
        held.unlock();
        const ReadResult result = readNode(pool, *node, &stop);
        held.lock();
        if (result == ReadResult::NeedsDescriptors) {
            // Another thread, or the walk, reads it with the descriptors this
            // one lets go of.
            leave(node, true);
            break;
        }
        next = publish(pool, *node, ReadBy::Reader);
    }
}

// With the lock held: asks one reading thread to end and waits until one
// has, asking wait meanwhile.  False when no thread is left to end, or wait
// said to stop.
bool shedReader(WalkPool& pool, std::unique_lock<std::mutex>& held, const ListingStop& wait) {
    if (pool.liveThreads <= 0) {
        return false;
    }
    const int before = pool.liveThreads;
    // (A thread may end on its own meanwhile, leaving a request behind: no
    // more requests than threads.)
    if (pool.leaveRequests < pool.liveThreads) {
        ++pool.leaveRequests;
    }
    pool.workWaiting.notify_all();
    while (pool.liveThreads >= before) {
        if (pool.threadEnded.wait_for(held, WaitSlice) == std::cv_status::timeout) {
            held.unlock();
            const bool stopped = wait();
            held.lock();
            if (stopped) {
                return false;
            }
        }
    }
    return true;
}

// With no reading thread left: closes every descriptor kept for
// subdirectories (their subdirectories then open from the root); how many.
int closeKeptDescriptors(WalkPool& pool) {
    int closed = 0;
    std::vector<WalkNode*> pending = {pool.rootNode};
    while (!pending.empty()) {
        WalkNode* node = pending.back();
        pending.pop_back();
        if (node->keptOpen && node->parent != nullptr && node->users.load() > 0) {
            closeDirectory(node->fd);
            node->keptOpen = false;
            node->users.store(0);
            pool.keptDescriptors.fetch_sub(1);
            ++closed;
        }
        for (const auto& child : node->children) {
            if (child != nullptr) {
                pending.push_back(child.get());
            }
        }
    }
    return closed;
}

// With the lock held: the walk reads the node itself, making room among the
// threads' descriptors when it has none.
bool readItself(WalkPool& pool, std::unique_lock<std::mutex>& held, WalkNode& node, const ListingStop& stop,
                const ListingStop& wait) {
    node.claimed = true;
    for (;;) {
        held.unlock();
        const ReadResult result = readNode(pool, node, &stop);
        held.lock();
        if (result == ReadResult::Done) {
            break;
        }
        if (!shedReader(pool, held, wait)) {
            if (pool.stopping || wait()) {
                return false;
            }
            if (pool.liveThreads == 0 && closeKeptDescriptors(pool) > 0) {
                continue;
            }
            // Even one reader alone finds no descriptors.
            node.outcome = NodeOutcome::Unreadable;
            if (!lacksDescriptors(node.error)) {
                node.error = EMFILE;
            }
            break;
        }
    }
    publish(pool, node, ReadBy::Walk);
    return node.outcome != NodeOutcome::Interrupted;
}

void removeTask(WalkPool& pool, WalkNode& node) {
    if (!node.queued) {
        return;
    }
    node.queued = false;
    // Every node before it in the walk's order has been fed, so a node
    // nobody has claimed is the first task.
    if (!pool.tasks.empty() && pool.tasks.front().node == &node) {
        takeFirstTask(pool);
    } else if (auto it = std::find_if(pool.tasks.begin(), pool.tasks.end(),
                                      [&node](const WalkPool::Task& task) { return task.node == &node; });
               it != pool.tasks.end()) {
        pool.tasks.erase(it);
        std::make_heap(pool.tasks.begin(), pool.tasks.end(), walkedLater);
    }
}

}  // namespace

void NodesByIdentity::add(const FileIdentity& identity, WalkNode* node) {
    if (2 * (used + 1) > slots.size()) {
        std::vector<Slot> previous(std::max<std::size_t>(64, slots.size() * 2));
        previous.swap(slots);  // slots is now the larger table, empty
        used = 0;
        for (const Slot& slot : previous) {
            if (slot.node != nullptr) {
                add(slot.identity, slot.node);
            }
        }
    }
    const std::size_t mask = slots.size() - 1;
    std::size_t at = home(identity);
    while (slots[at].node != nullptr) {
        at = (at + 1) & mask;
    }
    slots[at] = Slot{identity, node};
    ++used;
}

void NodesByIdentity::remove(const FileIdentity& identity, const WalkNode* node) {
    if (slots.empty()) {
        return;
    }
    const std::size_t mask = slots.size() - 1;
    std::size_t at = home(identity);
    while (slots[at].node != nullptr && (slots[at].node != node || !(slots[at].identity == identity))) {
        at = (at + 1) & mask;
    }
    if (slots[at].node == nullptr) {
        return;
    }
    // The slots after it that would no longer be found past the gap move
    // back into it, so that no search stops short of its node.
    std::size_t gap = at;
    for (std::size_t next = (gap + 1) & mask; slots[next].node != nullptr; next = (next + 1) & mask) {
        const std::size_t wanted = home(slots[next].identity);
        // The slot stays when its home lies after the gap, up to itself.
        const bool stays = gap <= next ? (gap < wanted && wanted <= next) : (gap < wanted || wanted <= next);
        if (!stays) {
            slots[gap] = slots[next];
            gap = next;
        }
    }
    slots[gap] = Slot{};
    --used;
}

void startWalkPool(WalkPool& pool, WalkNode& root, int count) {
    // Each thread needs two descriptors of its own at most; the rest of what
    // the process may open (a good part of it) can be kept for
    // subdirectories.
    constexpr int MostKept = 4096;
    const int spare = (descriptorLimit() - 16) / 2 - 2 * (count + 1);
    pool.descriptorBudget = std::clamp(spare, 0, MostKept);
    pool.rootNode = &root;
    root.fd = pool.rootFd;
    pool.threads.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        try {
            {
                std::lock_guard<std::mutex> held(pool.lock);
                ++pool.liveThreads;
            }
            pool.threads.emplace_back(runReader, std::ref(pool));
        } catch (const std::system_error&) {
            // Fewer threads read ahead; the walk reads what they do not.
            std::lock_guard<std::mutex> held(pool.lock);
            --pool.liveThreads;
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
    endReading();
    std::lock_guard<std::mutex> held(pool.identitiesLock);
    pool.liveNodes.clear();
}

bool takeNode(WalkPool& pool, WalkNode& node, const ListingStop& stop, const ListingStop& wait) {
    // Mostly a thread has read the node already: no lock is needed then.
    pool.wanted.store(&node, std::memory_order_relaxed);
    if (node.read.load(std::memory_order_acquire)) {
        return node.outcome != NodeOutcome::Interrupted;
    }
    std::unique_lock<std::mutex> held(pool.lock);
    while (!node.read) {
        if (pool.outOfMemory) {
            throw std::bad_alloc();
        }
        if (!node.claimed) {
            removeTask(pool, node);
            pool.awaited = nullptr;
            return readItself(pool, held, node, stop, wait);
        }
        if (pool.awaited != &node) {
            pool.awaited = &node;
            pool.awaitedRead = false;
        }
        pool.nodeRead.wait_for(held, WaitSlice);
        if (node.read) {
            break;
        }
        held.unlock();
        const bool stopped = wait();
        held.lock();
        if (stopped) {
            pool.awaited = nullptr;
            return false;
        }
    }
    pool.awaited = nullptr;
    return node.outcome != NodeOutcome::Interrupted;
}

void releaseNode(WalkPool& pool, WalkNode& node) {
    const std::size_t size = node.readAhead;
    // (A string assigned an empty one keeps its buffer.)
    std::string().swap(node.summary.exportText);
    std::string().swap(node.summary.largestNames);
    node.summary = DirectorySummary{};
    const std::size_t before = pool.bufferedBytes.fetch_sub(size);
    if (before >= pool.bufferLimit && before - size < pool.bufferLimit) {
        // The threads that stopped for a full read-ahead go on; the lock
        // makes sure none is between its look at the size and its wait.
        std::lock_guard<std::mutex> held(pool.lock);
        pool.workWaiting.notify_all();
    }
}

void freeNodes(WalkPool* pool, std::unique_ptr<WalkNode> node) {
    if (node == nullptr) {
        return;
    }
    // Mostly the walk frees a node whose subdirectories it has freed one by
    // one already: no list of nodes to go through, and no lock unless the
    // node is indexed.
    if (std::all_of(node->children.begin(), node->children.end(), [](const auto& child) { return !child; })) {
        if (pool != nullptr && indexedByIdentity(*node)) {
            std::lock_guard<std::mutex> held(pool->identitiesLock);
            forgetNode(*pool, *node);
        }
        if (node->keptOpen && node->parent != nullptr && node->users.load() > 0) {
            closeDirectory(node->fd);
        }
        return;
    }
    std::unique_lock<std::mutex> held;
    if (pool != nullptr) {
        held = std::unique_lock<std::mutex>(pool->identitiesLock);
    }
    std::vector<std::unique_ptr<WalkNode>> pending;
    pending.push_back(std::move(node));
    while (!pending.empty()) {
        std::unique_ptr<WalkNode> next = std::move(pending.back());
        pending.pop_back();
        if (next == nullptr) {
            continue;
        }
        if (pool != nullptr) {
            forgetNode(*pool, *next);
        }
        if (next->keptOpen && next->parent != nullptr && next->users.load() > 0) {
            closeDirectory(next->fd);
        }
        for (auto& child : next->children) {
            pending.push_back(std::move(child));
        }
    }
}
