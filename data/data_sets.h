// The data sets: up to six series of points that every chart is drawn from.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/x_values.h"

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
    // The points' x values and labels, when the file has them.
    XValues x;
    // The number of point 1 among the points read from the file: 1, or
    // more once the oldest points were dropped (a followed file keeps only
    // its last points).  Point p is the file's point firstPointNumber + p - 1.
    int firstPointNumber = 1;
};

// Releases every slot's storage; no sets, no points, no x values.
void resetDataSets(DataSets& sets);
// Gives slot s storage for at least `capacity` points (MaxPoints for a data
// file; the disk usage sets may need more) and marks every point absent.
// A failed allocation throws std::bad_alloc and leaves the slot as it was.
void prepareSet(DataSets& sets, int s, int capacity = MaxPoints);
// Releases the storage of slots 1..setCount and forgets every name and the
// x values; setCount becomes 0.
void freeSets(DataSets& sets);
bool slotHasStorage(const DataSets& sets, int s);
// Whether some present value of sets 1..setCount, points 1..pointCount is
// below 0.  Worked out when the data is loaded; a chart only reads it.
bool hasNegativeValue(const DataSets& sets);
// Drops the oldest `count` points (at most pointCount) of every slot with
// storage and of the x values: point count + 1 becomes point 1, the places
// left at the end are absent, and firstPointNumber grows by count.
void dropOldestPoints(DataSets& sets, int count);
// Forgets point pointCount (a line that turned out bad after some of its
// fields were stored): absent in every slot, its x value and label gone,
// pointCount one less.
void dropNewestPoint(DataSets& sets);

// Point p of set s (1-based); the slot must have storage for p.
inline bool pointPresent(const DataSets& sets, int s, int p) { return sets.slots[s][p].present; }
inline double pointValue(const DataSets& sets, int s, int p) { return sets.slots[s][p].value; }
inline void setPoint(DataSets& sets, int s, int p, double v) { sets.slots[s][p] = PointRecord{true, v}; }

