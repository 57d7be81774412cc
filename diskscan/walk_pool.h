// The directories of a walk and the threads that read them ahead of it.
//
// Each directory is a node.  Reading a node (opening the directory, listing
// it, looking up every entry, summarising it) makes nodes for the
// subdirectories it holds, which wait in a stack of tasks; the pool's
// threads take the newest first, so the reading runs along the walk's own
// depth-first order.  The walk itself takes the nodes in its order and
// reads a node itself when no thread has taken it yet, so it never waits on
// a node nobody reads.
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

struct WalkNode {
    std::string path;  // as the walk forms it: the parent's path, "/", the name
    // After a complete read: the names (which the summary's extension shares
    // point into) and the summary; the entries themselves are dropped.
    DirectorySnapshot snapshot;
    DirectorySummary summary;
    int status = SearchOk;  // of readDirectorySnapshot
    int error = 0;          // its errno
    std::vector<std::unique_ptr<WalkNode>> children;  // the subdirectories, in order
    // Guarded by the pool's lock.
    bool claimed = false;
    bool read = false;
    std::size_t readAhead = 0;  // what it adds to the pool's read-ahead
};

struct WalkPool {
    std::string root;
    SizeKind sizeKind = SizeKind::Apparent;
    std::mutex lock;
    std::condition_variable workWaiting;  // tasks came, or the walk ends
    std::condition_variable nodeRead;     // the node the walk waits for was read
    std::vector<WalkNode*> tasks;         // nodes nobody has claimed, newest last
    WalkNode* awaited = nullptr;
    // About the bytes of the nodes read but not yet fed into the tables; the
    // threads stop reading ahead while there are this many, so memory stays
    // bounded when the tables are fed more slowly than the disk is read.
    std::size_t bufferedBytes = 0;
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
// The node was fed into the tables: its listing and its path are dropped
// and no longer count as read ahead.
void releaseNode(WalkPool& pool, WalkNode& node);

// Frees a tree of nodes of any depth without deep recursion.
void freeNodes(std::unique_ptr<WalkNode> node);
