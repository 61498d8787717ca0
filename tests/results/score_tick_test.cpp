/*
 * Checks the stepping rule of the running score label without a scene. nextScoreTick() takes the
 * shown number and the score and returns the next number and whether to stop; the helper feeds
 * that number back in until the stop.
 */
#include "results/score_tick.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// What the label shows tick after tick until the ticker stops (at most 100 ticks).
std::vector<int> ticksUntilStopped(int displayed, int score) {
    std::vector<int> shown;
    // The limit ends a ticker that never finishes; its 100 entries then fail the comparison.
    for (int tick = 0; tick < 100; ++tick) {
        ScoreTick next = nextScoreTick(displayed, score);
        shown.push_back(next.displayed);
        displayed = next.displayed;
        // Tested after the number is stored, so the stopping tick is listed too and the final
        // score appears twice after a climb.
        if (next.finished) {
            break;
        }
    }
    return shown;
}

TEST(ScoreTicker, ClimbsByElevenThenByOneAndStopsAfterReachingTheScore) {
    const struct {
        const char* name;
        int displayed, score;
        std::vector<int> shown;
    } cases[] = {
        {"100 to 130", 100, 130, {111, 122, 123, 124, 125, 126, 127, 128, 129, 130, 130}},
        {"a gain of 1 shows at once and stops next tick", 5, 6, {6, 6}},
        {"exactly 11 behind climbs by 1", 0, 11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11}},
        {"12 behind climbs by 11 once", 0, 12, {11, 12, 12}},
        {"already there stops at the first tick", 50, 50, {50}},
        {"a label ahead of the score drops to it", 40, 0, {0}},
        {"at the cap",
         99999990,
         99999999,
         {99999991, 99999992, 99999993, 99999994, 99999995, 99999996, 99999997, 99999998, 99999999,
          99999999}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ticksUntilStopped(c.displayed, c.score), c.shown);
    }
}

TEST(ScoreTicker, ExtremeValuesDoNotOverflow) {
    // The distance between these two does not fit in an int, yet the step must still be 11.
    EXPECT_EQ(nextScoreTick(INT_MIN, INT_MAX), (ScoreTick{INT_MIN + 11, false}));
    EXPECT_EQ(nextScoreTick(INT_MAX, INT_MAX), (ScoreTick{INT_MAX, true}));
}

}  // namespace
