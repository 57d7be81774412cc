#include "data/data_sets.h"

#include <new>

#include "app/program.h"

DataSets dataSets;

namespace {

void releaseSlot(int s) {
    // clear() alone keeps the block; swapping with an empty vector gives it back.
    std::vector<PointRecord>().swap(dataSets.slots[static_cast<std::size_t>(s)]);
}

}  // namespace

void resetDataSets() {
    for (int s = 1; s <= MaxSets; ++s) {
        releaseSlot(s);
    }
    dataSets.setCount = 0;
    dataSets.pointCount = 0;
    dataSets.names = {};
}

void prepareSet(int s, int capacity) {
    std::vector<PointRecord>& slot = dataSets.slots[static_cast<std::size_t>(s)];
    std::size_t wanted = static_cast<std::size_t>(capacity) + 1;
    if (slot.size() >= wanted) {
        // Storage from an earlier use is big enough: keep it, only forget its
        // points; the values stay as they are.
        for (PointRecord& point : slot) {
            point.present = false;
        }
        return;
    }
    try {
        std::vector<PointRecord> storage(wanted);
        slot.swap(storage);
    } catch (const std::bad_alloc&) {
        outOfMemory();
    }
}

void freeSets() {
    for (int s = 1; s <= dataSets.setCount; ++s) {
        releaseSlot(s);
    }
    dataSets.setCount = 0;
    dataSets.names = {};
}

bool slotHasStorage(int s) { return !dataSets.slots[static_cast<std::size_t>(s)].empty(); }
