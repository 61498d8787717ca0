/*
 * Checks the shared random generator through its draws: replay from a seed, the closed integer
 * range, unusual bounds and the half-open unit interval. The generator's state is common to all
 * tests, so they reseed it before drawing in a loop, which makes their outcome repeatable.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

TEST(SharedRandom, ReseedingReplaysTheSameSequence) {
    eng::reseedRandom(1234);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) {
        first.push_back(eng::randomInt(0, 1000));
    }
    eng::reseedRandom(1234);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(eng::randomInt(0, 1000), first[i]) << "draw " << i;
    }
}

TEST(SharedRandom, IntegersCoverTheClosedRangeAndNothingElse) {
    eng::reseedRandom(7);
    std::map<int, int> seen;
    for (int i = 0; i < 6000; ++i) {
        ++seen[eng::randomInt(1, 6)];
    }
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 6);
    for (auto [value, count] : seen) {
        // 6000 draws over six values average 1000 each, so these bounds allow a deviation of 200
        // either way.
        EXPECT_GT(count, 800) << value;
        EXPECT_LT(count, 1200) << value;
    }
}

TEST(SharedRandom, DegenerateAndExtremeRanges) {
    EXPECT_EQ(eng::randomInt(5, 5), 5);
    // With the bounds reversed, the first argument comes back.
    EXPECT_EQ(eng::randomInt(9, 3), 9);
    eng::reseedRandom(3);
    for (int i = 0; i < 1000; ++i) {
        int v = eng::randomInt(-2147483647 - 1, 2147483647);
        (void)v;
        int w = eng::randomInt(-3, -1);
        EXPECT_GE(w, -3);
        EXPECT_LE(w, -1);
    }
}

TEST(SharedRandom, RealsStayInTheHalfOpenUnitInterval) {
    eng::reseedRandom(99);
    float low = 1, high = 0;
    for (int i = 0; i < 100000; ++i) {
        float r = eng::random01();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        low = std::min(low, r);
        high = std::max(high, r);
    }
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
}

}  // namespace
