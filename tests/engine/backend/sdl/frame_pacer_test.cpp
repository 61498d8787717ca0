#include "engine/backend/sdl/frame_pacer.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

constexpr double INTERVAL = 1.0 / 60;

// Each row: when a frame begins, the frame time it gets, and how long the loop then sleeps if
// the frame took no time at all.
struct Step {
    double begins;
    double frameTime;
    double wait;
};

void play(const char* name, std::initializer_list<Step> steps) {
    FramePacer pacer;
    int index = 0;
    for (const Step& step : steps) {
        EXPECT_NEAR(pacer.beginFrame(step.begins, INTERVAL), step.frameTime, 1e-6)
            << name << ", frame " << index;
        EXPECT_NEAR(pacer.waitBeforeNextFrame(step.begins), step.wait, 1e-6)
            << name << ", frame " << index;
        ++index;
    }
}

TEST(FramePacer, KeepsTheIntervalAndHandsOnTheTimeThatPassed) {
    const double i = INTERVAL;
    play("on time", {{10, i, i}, {10 + i, i, i}, {10 + 2 * i, i, i}});
    // Waking a little early or late keeps the schedule, so the rate holds on average.
    play("early and late", {{10, i, i},
                            {10 + i - 0.001, i - 0.001, 0.001 + i},
                            {10 + 2 * i + 0.002, i + 0.003, i - 0.002}});
    // More than an interval late: the schedule starts afresh instead of rushing to catch up.
    play("a stall", {{10, i, i}, {10.05, 0.05, i}, {10.05 + i, i, i}});
    play("a long stall is capped", {{10, i, i}, {12, FramePacer::MAX_FRAME_TIME, i}});
}

}  // namespace
}  // namespace eng
