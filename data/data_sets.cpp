#include "data/data_sets.h"

#include <algorithm>

namespace {

void releaseSlot(DataSets& sets, int s) {
    // clear() alone keeps the block; swapping with an empty vector gives it back.
    std::vector<PointRecord>().swap(sets.slots[static_cast<std::size_t>(s)]);
}

}  // namespace

void resetDataSets(DataSets& sets) {
    for (int s = 1; s <= MaxSets; ++s) {
        releaseSlot(sets, s);
    }
    sets.setCount = 0;
    sets.pointCount = 0;
    sets.names = {};
    sets.x = XValues{};
    sets.firstPointNumber = 1;
}

void prepareSet(DataSets& sets, int s, int capacity) {
    std::vector<PointRecord>& slot = sets.slots[static_cast<std::size_t>(s)];
    std::size_t wanted = static_cast<std::size_t>(capacity) + 1;
    if (slot.size() >= wanted) {
        // Storage from an earlier use is big enough: keep it, only forget its
        // points; the values stay as they are.
        for (PointRecord& point : slot) {
            point.present = false;
        }
        return;
    }
    // Built apart and swapped in, so a failed allocation leaves the slot as it was.
    std::vector<PointRecord> storage(wanted);
    slot.swap(storage);
}

void freeSets(DataSets& sets) {
    for (int s = 1; s <= sets.setCount; ++s) {
        releaseSlot(sets, s);
    }
    sets.setCount = 0;
    sets.names = {};
    sets.x = XValues{};
}

bool slotHasStorage(const DataSets& sets, int s) { return !sets.slots[static_cast<std::size_t>(s)].empty(); }

bool hasNegativeValue(const DataSets& sets) {
    for (int s = 1; s <= sets.setCount; ++s) {
        const std::vector<PointRecord>& slot = sets.slots[static_cast<std::size_t>(s)];
        for (int p = 1; p <= sets.pointCount; ++p) {
            const PointRecord& point = slot[static_cast<std::size_t>(p)];
            if (point.present && point.value < 0.0) {
                return true;
            }
        }
    }
    return false;
}

namespace {

// Drops entries 1..count of a vector kept at the points' indexes (entry 0
// unused), when it has them.
template <typename T>
void dropLeadingEntries(std::vector<T>& entries, int count) {
    if (entries.size() <= 1) {
        return;
    }
    const auto last = std::min(entries.size(), static_cast<std::size_t>(count) + 1);
    entries.erase(entries.begin() + 1, entries.begin() + static_cast<std::ptrdiff_t>(last));
}

// Keeps entries 0..pointCount of such a vector.
template <typename T>
void keepEntriesUpTo(std::vector<T>& entries, int pointCount) {
    if (entries.size() > static_cast<std::size_t>(pointCount) + 1) {
        entries.resize(static_cast<std::size_t>(pointCount) + 1);
    }
}

}  // namespace

void dropOldestPoints(DataSets& sets, int count) {
    count = std::clamp(count, 0, sets.pointCount);
    if (count == 0) {
        return;
    }
    const int kept = sets.pointCount - count;
    // Every slot with storage: while a file is read, setCount is not known yet.
    for (int s = 1; s <= MaxSets; ++s) {
        std::vector<PointRecord>& slot = sets.slots[static_cast<std::size_t>(s)];
        if (slot.empty()) {
            continue;
        }
        const auto from = slot.begin() + 1 + count;
        std::move(from, from + kept, slot.begin() + 1);
        std::fill(slot.begin() + 1 + kept, slot.begin() + 1 + sets.pointCount, PointRecord{});
    }
    dropLeadingEntries(sets.x.positions, count);
    dropLeadingEntries(sets.x.labels, count);
    sets.pointCount = kept;
    sets.firstPointNumber += count;
}

void dropNewestPoint(DataSets& sets) {
    if (sets.pointCount == 0) {
        return;
    }
    for (int s = 1; s <= MaxSets; ++s) {
        std::vector<PointRecord>& slot = sets.slots[static_cast<std::size_t>(s)];
        if (static_cast<int>(slot.size()) > sets.pointCount) {
            slot[static_cast<std::size_t>(sets.pointCount)] = PointRecord{};
        }
    }
    --sets.pointCount;
    keepEntriesUpTo(sets.x.positions, sets.pointCount);
    keepEntriesUpTo(sets.x.labels, sets.pointCount);
}
