// A thread's buffers for summaries stay sound when an allocation fails
// halfway through a directory: the walk reports the lack of memory for that
// directory, while the same thread may already summarise the next one.
// Every allocation of a summary is made to fail in turn, and the thread's
// next summary must be the one it gives with memory to spare.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "diskscan/directory_summary.h"
#include "diskscan/usage_tables.h"

namespace {

// -1: allocations never fail; n >= 0: the n + 1th allocation of this thread
// from now on throws std::bad_alloc.  The replaced operators below serve
// every test of this program; unarmed they allocate as the library does.
thread_local long allocationsBeforeFailure = -1;

}  // namespace

void* operator new(std::size_t size) {
    if (allocationsBeforeFailure == 0) {
        allocationsBeforeFailure = -1;
        throw std::bad_alloc();
    }
    if (allocationsBeforeFailure > 0) {
        --allocationsBeforeFailure;
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace {

// Forty files of twenty extensions (more than are searched in order) and
// years across the table, a few of them outside it.
DirectorySnapshot manyExtensionsAndYears() {
    DirectorySnapshot snapshot;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "f" + std::to_string(i) + ".e" + std::to_string(i % 20);
        ListedEntry entry{};
        entry.size = 100 + i;
        entry.nameOffset = static_cast<std::uint32_t>(snapshot.names.size());
        entry.nameLength = static_cast<std::uint16_t>(name.size());
        entry.year = FirstYear - 2 + (i * 7) % (YearCount + 4);
        entry.attribute = 0;
        snapshot.names += name;
        snapshot.entries.push_back(entry);
    }
    return snapshot;
}

std::string summaryText(const DirectorySummary& summary) {
    std::string text = std::to_string(summary.bytes) + " " + std::to_string(summary.files) + " " +
                       std::to_string(summary.countedEntries) + " |";
    for (const ExtensionShare& share : summary.extensions) {
        text += " " + std::string(shareName(summary, share)) + "=" + std::to_string(share.bytes);
    }
    text += " |";
    for (const YearShare& share : summary.years) {
        text += " " + std::to_string(share.entry) + "=" + std::to_string(share.bytes);
    }
    return text;
}

TEST(DirectorySummary, AFailedAllocationLeavesTheNextSummaryWhole) {
    const DirectorySnapshot snapshot = manyExtensionsAndYears();
    DirectorySummary expected;
    summariseDirectory(snapshot, expected);
    const std::string whole = summaryText(expected);
    ASSERT_NE(expected.years.size(), 0u);
    int failures = 0;
    for (long allowed = 0; allowed < 1000; ++allowed) {
        DirectorySummary summary;
        bool failed = false;
        // From fresh buffers, so that the first allocations are theirs.
        endSummaries();
        allocationsBeforeFailure = allowed;
        try {
            summariseDirectory(snapshot, summary);
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        allocationsBeforeFailure = -1;
        if (!failed) {
            break;
        }
        ++failures;
        DirectorySummary next;
        summariseDirectory(snapshot, next);
        ASSERT_EQ(summaryText(next), whole) << "after the allocation " << allowed + 1 << " failed";
    }
    EXPECT_GT(failures, 0);
    endSummaries();
}

}  // namespace
