// The data sets: up to six series of points that every chart is drawn from.
#pragma once

#include <array>
#include <string>
#include <vector>

inline constexpr int MaxSets = 6;
inline constexpr int MaxPoints = 6428;

struct PointRecord {
    bool present = false;
    double value = 0.0;
};

struct DataSets {
    // Slots 1..MaxSets (index 0 unused).  An empty vector is a slot without
    // storage; a slot with storage holds points 1..capacity at the same index
    // (element 0 unused).
    std::array<std::vector<PointRecord>, MaxSets + 1> slots;
    int setCount = 0;
    int pointCount = 0;
    // The sets' names from a header line (index 0 unused); an empty name
    // shows the set's number.
    std::array<std::string, MaxSets + 1> names;
};

extern DataSets dataSets;

void resetDataSets();
// Gives slot s storage for at least `capacity` points (MaxPoints for a data
// file; the disk usage sets may need more) and marks every point absent.
// A failed allocation ends the program through outOfMemory.
void prepareSet(int s, int capacity = MaxPoints);
// Releases the storage of slots 1..setCount and forgets every name;
// setCount becomes 0.
void freeSets();
bool slotHasStorage(int s);

// Point p of set s (1-based); the slot must have storage for p.
inline PointRecord& pointAt(int s, int p) { return dataSets.slots[s][p]; }
inline bool pointPresent(int s, int p) { return dataSets.slots[s][p].present; }
inline double pointValue(int s, int p) { return dataSets.slots[s][p].value; }
inline void setPoint(int s, int p, double v) { dataSets.slots[s][p] = PointRecord{true, v}; }
