// The data sets: up to six series of points that every chart is drawn from.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/x_values.h"

inline constexpr int MaxSets = 6;
inline constexpr int MaxPoints = 6428;
// The most points --max-points lets a data file have.
inline constexpr int MaxPointsLimit = 100'000'000;

// A point is its value, 8 bytes: an absent point holds AbsentValue, a NaN,
// which no value read from a file or counted on a disk can be.  So a set of
// ten million points takes 80 MB.
inline constexpr double AbsentValue = std::numeric_limits<double>::quiet_NaN();
inline bool isPresentValue(double v) { return v == v; }

// One slot's storage: the value of point p at index p (index 0 unused).
// A reader of a long file may point a slot of its own at a part of
// another's storage (values without owned).
struct SetStorage {
    double* values = nullptr;
    std::size_t size = 0;  // entries, index 0 included
    std::unique_ptr<double[]> owned;

    SetStorage() = default;
    // A copy owns its points (a test keeps the sets a run ended with).
    SetStorage(const SetStorage& other) { *this = other; }
    SetStorage& operator=(const SetStorage& other);
    SetStorage(SetStorage&& other) noexcept { *this = std::move(other); }
    SetStorage& operator=(SetStorage&& other) noexcept {
        values = std::exchange(other.values, nullptr);
        size = std::exchange(other.size, 0);
        owned = std::move(other.owned);
        return *this;
    }
};

struct DataSets {
    // Slots 1..MaxSets (index 0 unused).  A slot without values has no
    // storage; one with storage holds points 1..capacity.  Read and written
    // through the functions below.
    std::array<SetStorage, MaxSets + 1> slots;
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
// file; the disk usage sets and long files may need more) and marks every
// point absent.  A failed allocation throws std::bad_alloc and leaves the
// slot as it was.
void prepareSet(DataSets& sets, int s, int capacity = MaxPoints);
// Gives every slot with storage room for at least `capacity` points,
// keeping its points; the new ones are absent.  A failed allocation throws
// std::bad_alloc; the slots grown before it keep their new room.
void growSets(DataSets& sets, int capacity);
// Room in the slots with storage, whose room is `capacity` points, for
// point sets.pointCount + 1: the slots grow by doubling, up to maxPoints.
// False when they hold maxPoints points already.  A failed allocation
// throws std::bad_alloc.
bool growForNextPoint(DataSets& sets, int& capacity, int maxPoints);
inline bool roomForNextPoint(DataSets& sets, int& capacity, int maxPoints) {
    return sets.pointCount < capacity || growForNextPoint(sets, capacity, maxPoints);
}
// Gives slot s storage for `capacity` points whose values are not set yet:
// whoever asks for it writes every point 1..capacity (a value or
// AbsentValue) before the slot is read.  For a reader that fills the parts
// of a slot in several threads at once.
void prepareUnfilledSet(DataSets& sets, int s, int capacity);
// Marks every point of slot s absent; the slot keeps its storage.
void clearSet(DataSets& sets, int s);
// Releases the storage of slots 1..setCount and forgets every name and the
// x values; setCount becomes 0.
void freeSets(DataSets& sets);
bool slotHasStorage(const DataSets& sets, int s);
// The points slot s has room for: 0 without storage.
int slotCapacity(const DataSets& sets, int s);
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

// Point p of set s (1-based); the slot must have storage for p.  Setting a
// NaN makes the point absent.
inline bool pointPresent(const DataSets& sets, int s, int p) { return isPresentValue(sets.slots[s].values[p]); }
inline double pointValue(const DataSets& sets, int s, int p) { return sets.slots[s].values[p]; }
inline void setPoint(DataSets& sets, int s, int p, double v) { sets.slots[s].values[p] = v; }
inline void clearPoint(DataSets& sets, int s, int p) { sets.slots[s].values[p] = AbsentValue; }
// The values of set s, point p at index p (AbsentValue for an absent
// point), for the loops that run over every point of a set: the charts,
// the value range, a reader's store.
inline const double* setValues(const DataSets& sets, int s) { return sets.slots[s].values; }
inline double* setValues(DataSets& sets, int s) { return sets.slots[s].values; }
