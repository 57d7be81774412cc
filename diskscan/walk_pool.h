// The directories of a walk and the threads that read them ahead of it.
//
// Each directory is a node.  Reading a node (opening the directory, listing
// it, looking up every entry, summarising it) makes nodes for the
// subdirectories it holds, which wait as tasks; the pool's threads always
// take the task that comes first in the walk's depth-first order, so they
// read just ahead of the walk.  The walk itself takes the nodes in its
// order and reads a node itself when no thread has taken it yet, so it
// never waits on a node nobody reads.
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

struct WalkNode {
    std::uint64_t id = newNodeId();
    // The root's path as it was passed in, or the subdirectory's name: the
    // path is the parent's path, a "/" unless it ends in one, and the name.
    std::string name;
    DirectorySummary summary;  // after a complete read
    int status = SearchOk;  // of readDirectorySnapshot
    int error = 0;          // its errno
    std::vector<std::unique_ptr<WalkNode>> children;  // the subdirectories, in order
    // Where the node stands in the tree, for the order of the tasks.  The
    // parent of a node not yet fed is always there.
    WalkNode* parent = nullptr;
    std::uint32_t indexInParent = 0;
    std::uint32_t depth = 0;
    // Guarded by the pool's lock; read is also set with release order after
    // everything above, so the walk may look at it without the lock.
    bool claimed = false;
    std::atomic<bool> read{false};
    std::size_t readAhead = 0;  // what it adds to the pool's read-ahead
};

struct WalkPool {
    std::string root;
    SizeKind sizeKind = SizeKind::Apparent;
    std::mutex lock;
    std::condition_variable workWaiting;  // tasks came, or the walk ends
    std::condition_variable nodeRead;     // the node the walk waits for was read
    std::vector<WalkNode*> tasks;         // nodes nobody has claimed: a heap, the first in walk order on top
    WalkNode* awaited = nullptr;
    std::size_t idleThreads = 0;  // waiting for a task
    // About the bytes of the nodes read but not yet fed into the tables; the
    // threads stop reading ahead while there are this many, so memory stays
    // bounded when the tables are fed more slowly than the disk is read.
    std::atomic<std::size_t> bufferedBytes{0};
    std::size_t bufferLimit = std::size_t{32} << 20;
    bool finished = false;
    std::atomic<bool> stopping{false};  // reads under way give up
    std::vector<std::thread> threads;
};

// Starts count reading threads (none for count 0: the walk reads alone).
void startWalkPool(WalkPool& pool, int count);
// Stops the threads and waits for them: reads under way give up.
void stopWalkPool(WalkPool& pool);

// Makes node read, by the caller when no thread has claimed it (with stop
// asked now and then during a long read) or else by waiting for the thread
// that has, asking wait every few milliseconds meanwhile.  False when stop
// or wait said to stop first.
bool takeNode(WalkPool& pool, WalkNode& node, const ListingStop& stop, const ListingStop& wait);
// The node was fed into the tables: its listing is dropped and no longer
// counts as read ahead.
void releaseNode(WalkPool& pool, WalkNode& node);

// Adds a level to a path as above (the root's name is the path itself).
void appendToWalkPath(std::string& path, std::string_view name, bool root);

// Frees a tree of nodes of any depth without deep recursion.
void freeNodes(std::unique_ptr<WalkNode> node);
