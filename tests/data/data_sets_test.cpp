/*
 * Checks what becomes of a slot's storage when the slot is prepared again, asked for more points
 * or freed. Each test gets a fresh DataSets from the fixture and prepares a slot before writing to
 * it. It then asks for the block's address, its capacity or the presence of a point. Slots and
 * points both count from 1, so MaxPoints is itself a valid point.
 */
#include <gtest/gtest.h>

#include "data/data_sets.h"

namespace {

class DataSetsTest : public ::testing::Test {
protected:
    DataSets sets;
};

TEST_F(DataSetsTest, PreparingASlotAgainKeepsItsStorageAndForgetsItsPoints) {
    prepareSet(sets, 2);
    setPoint(sets, 2, 1, 4.5);
    setPoint(sets, 2, MaxPoints, -1.0);
    // Taken before the second prepareSet, so that an equal address afterwards shows the block was
    // reused.
    const double* block = setValues(sets, 2);
    prepareSet(sets, 2);
    EXPECT_EQ(setValues(sets, 2), block);
    for (int p = 1; p <= MaxPoints; ++p) {
        ASSERT_FALSE(pointPresent(sets, 2, p)) << p;
    }
}

TEST_F(DataSetsTest, ASlotCanHoldMorePointsThanADataFile) {
    const int many = 3 * MaxPoints;
    prepareSet(sets, 1, many);
    setPoint(sets, 1, many, 9.0);
    EXPECT_TRUE(pointPresent(sets, 1, many));
    // A later data-file-sized request keeps the larger block, all absent.
    prepareSet(sets, 1);
    EXPECT_GE(slotCapacity(sets, 1), many);
    EXPECT_FALSE(pointPresent(sets, 1, many));
    // And a small block grows when more points are asked for.
    prepareSet(sets, 3);
    prepareSet(sets, 3, many);
    setPoint(sets, 3, many, 1.0);
    EXPECT_TRUE(pointPresent(sets, 3, many));
    EXPECT_FALSE(pointPresent(sets, 3, 1));
}

TEST_F(DataSetsTest, FreeingReleasesOnlyTheSetsInUse) {
    prepareSet(sets, 1);
    prepareSet(sets, 2);
    prepareSet(sets, 3);
    sets.setCount = 2;
    // The value has no points behind it; it only has to come through freeSets unchanged.
    sets.pointCount = 17;
    freeSets(sets);
    EXPECT_EQ(sets.setCount, 0);
    EXPECT_EQ(sets.pointCount, 17);
    EXPECT_FALSE(slotHasStorage(sets, 1));
    EXPECT_FALSE(slotHasStorage(sets, 2));
    EXPECT_TRUE(slotHasStorage(sets, 3));
    EXPECT_EQ(slotCapacity(sets, 1), 0);

    // With setCount now 0 no slot counts as in use, so a second call leaves slot 3 alone too.
    freeSets(sets);
    EXPECT_EQ(sets.setCount, 0);
    EXPECT_TRUE(slotHasStorage(sets, 3));
}

}  // namespace
