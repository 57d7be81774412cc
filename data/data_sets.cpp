// Placeholder: the data sets are being written.
#include "data/data_sets.h"

DataSets dataSets;

void resetDataSets() { dataSets = DataSets{}; }
void prepareSet(int s, int capacity) { dataSets.slots[s].assign(static_cast<std::size_t>(capacity) + 1, PointRecord{}); }
void freeSets() {
    for (int s = 1; s <= dataSets.setCount; ++s) {
        dataSets.slots[s].clear();
    }
    dataSets.setCount = 0;
}
bool slotHasStorage(int s) { return !dataSets.slots[s].empty(); }
