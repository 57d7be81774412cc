// The directories of a walk and the threads that read them ahead of it.
//
// Each directory is a node.  Reading a node (opening the directory, listing
// it, looking up every entry, summarising it) makes nodes for the
// subdirectories it holds, which wait as tasks; the pool's threads always
// take the task that comes first in the walk's depth-first order, so they
// read just ahead of the walk.  The walk itself takes the nodes in its
// order and reads a node itself when no thread has taken it yet, so it
// never waits on a node nobody reads.
//
// Every directory is opened from an open directory above it, name by name
// with the identity its parent's listing saw (platform/dir_search.h).  A
// directory read stays open until its last subdirectory has been opened
// from it, so that each directory costs one open; past a budget of such
// descriptors it is closed at once, and its subdirectories are opened from
// the nearest directory above that is still open (the root stays open for
// the whole walk), name by name.  Out of descriptors, the pool keeps none
// beyond the root's, a reader gives its directory back and ends, and at last
// the walk alone reads on with two descriptors beside the root's.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "diskscan/directory_summary.h"
#include "platform/dir_search.h"

// Numbers no two nodes of a process share.
inline std::uint64_t newNodeId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

enum class NodeOutcome : std::uint8_t {
    Read,         // summary and children are there
    Unreadable,   // error says why
    Interrupted,  // the stop request came during the read
    Changed,      // no longer the directory its parent listed
};

struct WalkNode {
    std::uint64_t id = newNodeId();
    // The root's path as it was passed in, or the subdirectory's name: the
    // path is the parent's path, a "/" unless it ends in one, and the name.
    std::string name;
    FileIdentity identity;     // as the parent's listing saw it (the root: as opened)
    EntryDetail detail;        // likewise, for a saved scan (ScanRules::keepDetails)
    DirectorySummary summary;  // after a complete read
    NodeOutcome outcome = NodeOutcome::Read;
    int error = 0;             // the errno of an unreadable node
    // Subdirectories left out because each is a directory on its own path
    // (a file system loop).
    std::int32_t loops = 0;
    // Subdirectories that are the root of another mount of the file system.
    std::uint32_t mountPoints = 0;
    std::vector<std::unique_ptr<WalkNode>> children;  // the subdirectories, in order
    // Where the node stands in the tree, for the order of the tasks.  The
    // parent of a node not yet fed is always there.
    WalkNode* parent = nullptr;
    // The node above it 63 levels below the root, for a node deeper than
    // that (for telling a file system loop quickly); the anchor itself keeps
    // the identities of the nodes from the root down to it, sorted.
    const WalkNode* anchor = nullptr;
    std::unique_ptr<std::vector<FileIdentity>> topIdentities;
    std::uint32_t indexInParent = 0;
    std::uint32_t depth = 0;
    // Its place in the walk's order as a number, when it has one: the root
    // holds all numbers, each node the first of its range, and its
    // subdirectories share the rest of the range in their order, so two
    // nodes that both have one are in the order of their numbers (a tree
    // that divides its range down to nothing has nodes without one).
    std::uint64_t orderFrom = 0;
    std::uint64_t orderTo = UINT64_MAX;  // one past the last of its range
    bool ordered = true;
    // Guarded by the pool's lock; read is also set with release order after
    // everything above, so the walk may look at it without the lock.
    bool claimed = false;
    bool queued = false;  // among the pool's tasks (with the lock held)
    std::atomic<bool> read{false};
    std::size_t readAhead = 0;  // what it adds to the pool's read-ahead
    // Open after the read for the subdirectories to be opened from, while
    // users (the subdirectories not yet opened, and the ways down through it
    // in use) is above 0; the last user closes it.
    bool keptOpen = false;
    int fd = -1;
    std::atomic<std::uint32_t> users{0};
};

// Nodes by identity, several to one identity: an open table of slots (a
// power of two of them, at most half taken) rather than a node-based map, so
// that a deep walk looking up and forgetting each of its directories finds
// one in a slot or two of one block of memory.
struct NodesByIdentity {
    struct Slot {
        FileIdentity identity;
        WalkNode* node = nullptr;  // none: a free slot
    };
    std::vector<Slot> slots;
    std::size_t used = 0;

    void add(const FileIdentity& identity, WalkNode* node);
    void remove(const FileIdentity& identity, const WalkNode* node);
    // True when found(node) is for one of the nodes of this identity.
    template <typename Found>
    bool any(const FileIdentity& identity, Found found) const {
        if (slots.empty()) {
            return false;
        }
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = home(identity); slots[at].node != nullptr; at = (at + 1) & mask) {
            if (slots[at].identity == identity && found(slots[at].node)) {
                return true;
            }
        }
        return false;
    }
    void clear() {
        slots.clear();
        used = 0;
    }
    std::size_t home(const FileIdentity& identity) const {
        std::uint64_t h = (identity.inode ^ (identity.device * 0x9E3779B97F4A7C15ULL)) * 0xC2B2AE3D27D4EB4FULL;
        return static_cast<std::size_t>(h ^ (h >> 31)) & (slots.size() - 1);
    }
};

struct WalkPool {
    ScanRules rules;
    const ExclusionPatterns* exclusions = nullptr;  // entries neither counted nor walked; may be null
    std::size_t largestFiles = 0;  // how many of each directory's largest files its summary keeps
    int rootFd = -1;  // the root, open for the whole walk
    WalkNode* rootNode = nullptr;
    // Descriptors of read directories kept open for their subdirectories,
    // and how many may be.
    std::atomic<int> keptDescriptors{0};
    std::atomic<int> descriptorBudget{0};
    std::mutex lock;
    std::condition_variable workWaiting;  // tasks came, a thread is to end, or the walk ends
    std::condition_variable nodeRead;     // the node the walk waits for was read, or given back
    std::condition_variable threadEnded;
    // Nodes nobody has claimed: a heap, the first in walk order on top, each
    // with its order number beside it (so that most comparisons need not
    // look at the nodes).
    struct Task {
        std::uint64_t order;  // the node's orderFrom, or UINT64_MAX for a node without one
        WalkNode* node;
    };
    std::vector<Task> tasks;
    WalkNode* awaited = nullptr;          // the node the walk sleeps on
    bool awaitedRead = false;             // read, the walk not woken yet
    std::size_t readSinceAwaited = 0;     // nodes read since
    std::atomic<const WalkNode*> wanted{nullptr};  // the node the walk is taking
    std::size_t idleThreads = 0;  // waiting for a task
    int liveThreads = 0;          // reading threads that have not ended
    int leaveRequests = 0;        // threads asked to end, to free their descriptors
    int threadsShed = 0;          // threads that ended for want of descriptors
    // About the bytes of the nodes read but not yet fed into the tables; the
    // threads stop reading ahead while there are this many, so memory stays
    // bounded when the tables are fed more slowly than the disk is read.
    std::atomic<std::size_t> bufferedBytes{0};
    std::size_t bufferLimit = std::size_t{32} << 20;
    bool finished = false;
    bool outOfMemory = false;           // a reading thread ran out where no node could say so
    std::atomic<bool> stopping{false};  // reads under way give up
    std::vector<std::thread> threads;
    // The nodes 64 levels deep or more not yet freed, by identity, for
    // telling a directory met again on its own path (a file system loop).
    std::mutex identitiesLock;
    NodesByIdentity liveNodes;
};

// Starts count reading threads (none for count 0: the walk reads alone),
// with the root open as rootFd and its node, which the walk reads first.
void startWalkPool(WalkPool& pool, WalkNode& root, int count);
// Stops the threads and waits for them (reads under way give up), and
// closes every descriptor of the walk but the root's.
void stopWalkPool(WalkPool& pool);

// Makes node read, by the caller when no thread has claimed it (with stop
// asked now and then during a long read) or else by waiting for the thread
// that has, asking wait every few milliseconds meanwhile.  False when stop
// or wait said to stop first.
bool takeNode(WalkPool& pool, WalkNode& node, const ListingStop& stop, const ListingStop& wait);
// The node was fed into the tables: its listing is dropped and no longer
// counts as read ahead.
void releaseNode(WalkPool& pool, WalkNode& node);

// Frees a tree of nodes of any depth without deep recursion; pool (when not
// null) forgets them first.
void freeNodes(WalkPool* pool, std::unique_ptr<WalkNode> node);
