#include "data/data_sets.h"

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
