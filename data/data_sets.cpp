/*
 * Allocates, grows, shifts and releases the arrays behind the data sets, and keeps the point
 * count, x values and labels in step when points are dropped. Point p lies at index p, so an array
 * for n points has n + 1 entries, and a size of 0 marks a slot without storage. Places without a
 * value hold a NaN, so new or vacated entries are filled with it before they can be read. A reader
 * prepares slots, makes room before each point it adds, and may then drop points from either end.
 */
#include "data/data_sets.h"

#include <algorithm>
#include <cstring>

namespace {

void releaseSlot(DataSets& sets, int s) { sets.slots[static_cast<std::size_t>(s)] = SetStorage{}; }

// Entry 0 is set here because callers write only points 1..capacity, while copies and growth take
// the whole array, entry 0 included.
SetStorage unfilledStorage(int capacity) {
    SetStorage storage;
    storage.size = static_cast<std::size_t>(capacity) + 1;
    // Left unset: a long file's values are written once, by the reader.
    storage.owned = std::make_unique_for_overwrite<double[]>(storage.size);
    storage.values = storage.owned.get();
    storage.values[0] = AbsentValue;
    return storage;
}

}  // namespace

// The new array is filled before the old one is let go, so a failed allocation leaves this slot
// unchanged. Copying from `values`, not `owned`, also serves a source that merely points into
// another slot's storage.
SetStorage& SetStorage::operator=(const SetStorage& other) {
    if (this == &other) {
        return *this;
    }
    std::unique_ptr<double[]> copy;
    if (other.size != 0) {
        copy = std::make_unique_for_overwrite<double[]>(other.size);
        std::memcpy(copy.get(), other.values, other.size * sizeof(double));
    }
    owned = std::move(copy);
    values = owned.get();
    size = other.size;
    return *this;
}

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
    SetStorage& slot = sets.slots[static_cast<std::size_t>(s)];
    const std::size_t wanted = static_cast<std::size_t>(capacity) + 1;
    if (slot.size < wanted) {
        // Built apart and moved in, so a failed allocation leaves the slot
        // as it was.
        slot = unfilledStorage(capacity);
    }
    // Covers the slot's whole size, not just `capacity`: a reused larger slot would otherwise show
    // old values once more points are read.
    std::fill_n(slot.values, slot.size, AbsentValue);
}

void growSets(DataSets& sets, int capacity) {
    const std::size_t wanted = static_cast<std::size_t>(capacity) + 1;
    for (int s = 1; s <= MaxSets; ++s) {
        SetStorage& slot = sets.slots[static_cast<std::size_t>(s)];
        if (slot.size == 0 || slot.size >= wanted) {
            continue;
        }
        SetStorage grown = unfilledStorage(capacity);
        std::memcpy(grown.values, slot.values, slot.size * sizeof(double));
        std::fill(grown.values + slot.size, grown.values + grown.size, AbsentValue);
        slot = std::move(grown);
    }
}

bool growForNextPoint(DataSets& sets, int& capacity, int maxPoints) {
    if (sets.pointCount < capacity) {
        return true;
    }
    if (capacity >= maxPoints) {
        return false;
    }
    // With room for 6428 points and a limit of 10000, the next capacity is 10000, not 12856. A
    // capacity of 0 would stay 0, so callers start with at least 1.
    capacity = static_cast<int>(std::min<long>(maxPoints, 2L * capacity));
    growSets(sets, capacity);
    return true;
}

void prepareUnfilledSet(DataSets& sets, int s, int capacity) {
    sets.slots[static_cast<std::size_t>(s)] = unfilledStorage(capacity);
}

void clearSet(DataSets& sets, int s) {
    SetStorage& slot = sets.slots[static_cast<std::size_t>(s)];
    std::fill_n(slot.values, slot.size, AbsentValue);
}

// Slots above setCount keep their storage, and pointCount and firstPointNumber stay as they are;
// resetDataSets clears those too.
void freeSets(DataSets& sets) {
    for (int s = 1; s <= sets.setCount; ++s) {
        releaseSlot(sets, s);
    }
    sets.setCount = 0;
    sets.names = {};
    sets.x = XValues{};
}

bool slotHasStorage(const DataSets& sets, int s) { return sets.slots[static_cast<std::size_t>(s)].size != 0; }

int slotCapacity(const DataSets& sets, int s) {
    const std::size_t size = sets.slots[static_cast<std::size_t>(s)].size;
    return size == 0 ? 0 : static_cast<int>(size - 1);
}

bool hasNegativeValue(const DataSets& sets) {
    for (int s = 1; s <= sets.setCount; ++s) {
        const double* values = setValues(sets, s);
        // A NaN (an absent point) is never below 0.
        bool below = false;
        // Runs to the end of the set without an early exit, so each slot in 1..setCount must have
        // room for pointCount points.
        for (int p = 1; p <= sets.pointCount; ++p) {
            below |= values[p] < 0.0;
        }
        if (below) {
            return true;
        }
    }
    return false;
}

namespace {

// Drops entries 1..count of the x positions, kept at the points' indexes
// (entry 0 unused), when there are any.
void dropLeadingPositions(XPositions& positions, int count) {
    if (positions.size() <= 1) {
        return;
    }
    // Dropping 2 from positions of size 5 gives last = 3, so entries 1 and 2 go and entry 3
    // becomes entry 1. The minimum keeps the erase inside a list shorter than the points.
    const auto last = std::min(positions.size(), static_cast<std::size_t>(count) + 1);
    positions.erase(positions.begin() + 1, positions.begin() + static_cast<std::ptrdiff_t>(last));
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
        SetStorage& slot = sets.slots[static_cast<std::size_t>(s)];
        if (slot.size == 0) {
            continue;
        }
        // A slot may have less room than pointCount, so only the points it can hold are moved.
        // With 10 held and 4 dropped, values 5..10 move to 1..6 and 7..10 become absent.
        const std::size_t held = std::min(slot.size - 1, static_cast<std::size_t>(sets.pointCount));
        const std::size_t moved = held > static_cast<std::size_t>(count) ? held - count : 0;
        // Source and target overlap whenever more points stay than go, which memcpy does not
        // allow.
        std::memmove(slot.values + 1, slot.values + 1 + count, moved * sizeof(double));
        std::fill(slot.values + 1 + moved, slot.values + 1 + held, AbsentValue);
    }
    dropLeadingPositions(sets.x.positions, count);
    sets.x.labels.dropLeading(static_cast<std::size_t>(count));
    sets.pointCount = kept;
    sets.firstPointNumber += count;
}

void dropNewestPoint(DataSets& sets) {
    if (sets.pointCount == 0) {
        return;
    }
    for (int s = 1; s <= MaxSets; ++s) {
        SetStorage& slot = sets.slots[static_cast<std::size_t>(s)];
        if (slot.size > static_cast<std::size_t>(sets.pointCount)) {
            slot.values[sets.pointCount] = AbsentValue;
        }
    }
    // Lowered only after the loop above, which needs the old count as the index of the point to
    // clear; the entries kept below follow from the new one.
    --sets.pointCount;
    const std::size_t keptEntries = static_cast<std::size_t>(sets.pointCount) + 1;
    if (sets.x.positions.size() > keptEntries) {
        sets.x.positions.resize(keptEntries);
    }
    sets.x.labels.keepFirst(keptEntries);
}
