/*
 * The tests work on one global, dataSets: they prepare slots, set points in them and free them.
 * Since that state outlives a test, the fixture starts a fresh run both before and after each one.
 */
#include <gtest/gtest.h>

#include "app/program.h"
#include "app/run_state.h"
#include "data/data_sets.h"

namespace {

class DataSetsTest : public ::testing::Test {
protected:
    void SetUp() override { startFreshRun(); }
    void TearDown() override { startFreshRun(); }
};

TEST_F(DataSetsTest, PreparingASlotAgainKeepsItsStorageAndForgetsItsPoints) {
    prepareSet(2);
    setPoint(2, 1, 4.5);
    setPoint(2, MaxPoints, -1.0);
    // The block's address is kept so that the second prepareSet can be seen to reuse the
    // allocation.
    const PointRecord* block = dataSets.slots[2].data();
    prepareSet(2);
    EXPECT_EQ(dataSets.slots[2].data(), block);
    for (int p = 1; p <= MaxPoints; ++p) {
        ASSERT_FALSE(pointPresent(2, p)) << p;
    }
}

TEST_F(DataSetsTest, ASlotCanHoldMorePointsThanADataFile) {
    const int many = 3 * MaxPoints;
    prepareSet(1, many);
    setPoint(1, many, 9.0);
    EXPECT_TRUE(pointPresent(1, many));
    // A later data-file-sized request keeps the larger block, all absent.
    prepareSet(1);
    // Points count from 1, so holding point many takes many + 1 elements.
    EXPECT_GE(static_cast<int>(dataSets.slots[1].size()), many + 1);
    EXPECT_FALSE(pointPresent(1, many));
    // And a small block grows when more points are asked for.
    prepareSet(3);
    prepareSet(3, many);
    setPoint(3, many, 1.0);
    EXPECT_TRUE(pointPresent(3, many));
    EXPECT_FALSE(pointPresent(3, 1));
}

TEST_F(DataSetsTest, FreeingReleasesOnlyTheSetsInUse) {
    prepareSet(1);
    prepareSet(2);
    prepareSet(3);
    // The count is set by hand to 2 with slot 3 also prepared, so freeSets must go by setCount.
    dataSets.setCount = 2;
    dataSets.pointCount = 17;
    freeSets();
    EXPECT_EQ(dataSets.setCount, 0);
    EXPECT_EQ(dataSets.pointCount, 17);
    EXPECT_FALSE(slotHasStorage(1));
    EXPECT_FALSE(slotHasStorage(2));
    EXPECT_TRUE(slotHasStorage(3));
    // Capacity is checked because a cleared vector would still hold its memory.
    EXPECT_EQ(dataSets.slots[1].capacity(), 0u);

    freeSets();
    EXPECT_EQ(dataSets.setCount, 0);
    EXPECT_TRUE(slotHasStorage(3));
}

}  // namespace
